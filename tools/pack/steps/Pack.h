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
};

/// Turns a content folder into a packed one. The same content gives the same bytes. Throws on any mistake.
void Pack(const Options& options);

}  // namespace pack
