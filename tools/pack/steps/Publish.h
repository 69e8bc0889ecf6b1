#pragma once

#include <vector>

#include "pack/steps/Bundles.h"

namespace pack {

/// Writes each bundle in the form that its loader takes, the asset manager's map and manifest, the version list and,
/// last of all, the version record, so that a folder that is being served never announces what it does not have yet.
void Publish(const std::vector<BundlePlan>& bundles, const Options& options);

}  // namespace pack
