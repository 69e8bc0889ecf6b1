#pragma once

#include <set>
#include <string>
#include <vector>

#include "pack/steps/Pack.h"

namespace pack {

struct BundlePlan {
    std::string name;
    Files files;  ///< by asset path
    /// The other bundles that hold assets which this one's JSON files name.
    std::set<std::string> dependencies;
};

/// Deals the files out as `rules`, the text of bundles.json, says. A file that no rule takes is an error.
std::vector<BundlePlan> PlanBundles(std::string_view rules, Files files);

}  // namespace pack
