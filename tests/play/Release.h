#pragma once

#include <string>
#include <vector>

#include "pack/steps/Bundles.h"

namespace support {

/// The packed content taken apart, so that a test can change it and publish it again without baking the art anew.
class Release {
public:
    Release();

    /// A new name adds a resource.
    pack::BundlePlan& Bundle(const std::string& name);
    /// Adds or replaces a module such as "Game/Main".
    Release& PutScript(const std::string& module, std::string code);
    void Publish(const std::string& folder, int version = 1) const;

    std::vector<pack::BundlePlan> bundles;
};

}  // namespace support
