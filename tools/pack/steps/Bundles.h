#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "pack/steps/Pack.h"

namespace pack {

/// Who loads a bundle: the framework's resource pipeline, its start-up loader, the asset manager, or the application.
enum class BundleKind { Resource, StartUp, Managed, BuiltIn };
constexpr std::string_view EnumNames(BundleKind) {
    return "Resource StartUp Managed BuiltIn";
}

struct BundlePlan {
    std::string name;
    BundleKind kind = BundleKind::Resource;
    std::string group;
    /// A resource whose beginning is scrambled with its hash code.
    bool scrambled = false;
    Files files;  ///< by asset path
    /// The other bundles that hold assets which this one's JSON files name.
    std::set<std::string> dependencies;
};

/// The resource group that is brought up to date before the game starts, and that bundles are in by default.
inline constexpr const char* PreloadGroup = "Base";

/// Deals the files out as `rules`, the text of bundles.json, says. A file that no rule takes is an error.
std::vector<BundlePlan> PlanBundles(std::string_view rules, Files files);

}  // namespace pack
