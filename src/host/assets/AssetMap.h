#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr const char* AssetMapFile = "AssetRelateData.txt";

struct AssetHome {
    std::string assetPath;
    std::string bundleName;
};

/// Reads lines of comma-separated asset paths, "|" and a bundle's name, in their order. Empty lines are skipped;
/// malformed lines, names that lead out of their folder and repeated paths are skipped with a warning.
std::vector<AssetHome> ParseAssetMap(std::string_view text);

}  // namespace host
