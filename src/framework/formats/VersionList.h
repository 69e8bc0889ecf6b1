#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/TypeInfo.h"

namespace framework {

/// One bundle of a version list. Bundles are compressed inside, so a resource travels as it is stored.
struct ResourceEntry {
    static void Describe(engine::TypeBuilder<ResourceEntry>& type);

    std::string FileName() const { return name + ".dat"; }
    bool HasContentOf(const ResourceEntry& other) const {
        return length == other.length && hash == other.hash && scrambled == other.scrambled;
    }

    std::string name;
    std::int64_t length = 0;
    int hash = 0;
    /// The file's beginning is scrambled with `hash`, which is that of the plain bundle.
    bool scrambled = false;
    std::string group;
    std::vector<std::string> dependencies;
    std::vector<std::string> assets;
};

/// The resources that make up one version of the game, as JSON.
struct VersionList {
    static constexpr const char* FileName = "GameFrameworkVersion.dat";
    static constexpr const char* CompressedFileName = "GameFrameworkVersionZip.txt";
    static constexpr std::size_t LongestText = std::size_t{64} << 20;

    static void Describe(engine::TypeBuilder<VersionList>& type);
    /// Throws when the text is malformed, or a name is repeated or could lead out of the resource folder.
    static VersionList Parse(std::string_view text);
    std::string Write() const;

    /// Puts each resource's hash code behind its name.
    void AddHashesToNames();

    int version = 0;
    std::vector<ResourceEntry> resources;
};

}  // namespace framework
