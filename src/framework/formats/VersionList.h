#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/TypeInfo.h"

namespace framework {

/// One bundle of a version list. Bundles are compressed inside, so a resource travels as it is stored.
struct ResourceEntry {
    /// The group of the asset manager's files: its manifest, its asset map and its bundles. They keep the names under
    /// which it reads them, where every other file is its resource's name and ".dat"; a list that names none of them
    /// reads and verifies as it always has.
    static constexpr const char* ManagedGroup = "Managed";

    static void Describe(engine::TypeBuilder<ResourceEntry>& type);

    std::string FileName() const { return group == ManagedGroup ? name : name + ".dat"; }
    /// The length as a count of bytes, past which no copy of the file is read.
    std::size_t Size() const { return static_cast<std::size_t>(std::max<std::int64_t>(length, 0)); }
    bool HasContentOf(const ResourceEntry& other) const {
        return length == other.length && hash == other.hash && scrambled == other.scrambled && sha256 == other.sha256;
    }

    std::string name;
    std::int64_t length = 0;
    int hash = 0;
    /// The file's beginning is scrambled with `hash`, which is that of the plain bundle.
    bool scrambled = false;
    std::string group;
    std::vector<std::string> dependencies;
    std::vector<std::string> assets;
    /// Of the file as it travels and is stored, in hexadecimal. Empty in a list from before signing.
    std::string sha256;
};

/// The resources that make up one version of the game, as JSON.
struct VersionList {
    static constexpr const char* FileName = "GameFrameworkVersion.dat";
    static constexpr const char* CompressedFileName = "GameFrameworkVersionZip.txt";
    /// The record of the downloads in the read-write folder.
    static constexpr const char* RecordFileName = "Downloads.json";
    /// A list of thousands of bundles is some hundreds of KiB; what is longer is refused before it is read.
    static constexpr std::size_t LongestText = std::size_t{4} << 20;

    static void Describe(engine::TypeBuilder<VersionList>& type);
    /// Throws when the text is malformed or longer than `LongestText`, or a name or file name is repeated, is one of
    /// the lists' own or could lead out of the resource folder.
    static VersionList Parse(std::string_view text);
    std::string Write() const;
    /// What the signature covers: the list as `Write` gives it, without the signature.
    std::string SignedText() const;
    void Sign(std::string_view privateKeyPem);
    /// Whether the list carries a signature that this 32-byte Ed25519 public key verifies.
    bool IsSignedBy(std::string_view publicKey) const;

    /// Puts each resource's hash code behind its name.
    void AddHashesToNames();

    int version = 0;
    std::vector<ResourceEntry> resources;
    /// Base64 of the maker's Ed25519 signature of `SignedText`; empty when unsigned.
    std::string signature;

private:
    std::string Text(bool withSignature) const;
};

}  // namespace framework
