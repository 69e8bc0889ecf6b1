#pragma once

#include <map>
#include <string>

namespace pack {

/// The bytes of files, by path.
using Files = std::map<std::string, std::string>;

struct Options {
    std::string source;
    std::string out;
    int resourceVersion = 1;
    /// An Ed25519 private key in PEM that signs the version list; empty to leave it unsigned.
    std::string signingKey;
};

/// Turns a content folder into a packed one. The same content gives the same bytes. Throws on any mistake. A packed
/// folder that is signed takes the updates signed with the same key, unless its settings name another.
void Pack(const Options& options);

}  // namespace pack
