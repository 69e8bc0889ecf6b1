#pragma once

#include <string>
#include <vector>

#include "pack/steps/Bundles.h"

namespace support {

/// The packed content taken apart, so that a test can change it and publish it again without baking the art anew.
class Release {
public:
    /// A test's Ed25519 private key in PEM, one for each seed.
    static std::string SigningKey(char seed = 1);
    /// What the setting `updatePublicKey` holds for that key.
    static std::string PublicKey(char seed = 1);

    Release();

    /// A new name adds a resource.
    pack::BundlePlan& Bundle(const std::string& name);
    /// Adds or replaces a module such as "Game/Main".
    Release& PutScript(const std::string& module, std::string code);
    /// Signed with `signingKey`, unless it is empty, and taking the updates signed with it.
    void Publish(const std::string& folder, int version = 1, const std::string& signingKey = SigningKey()) const;

    std::vector<pack::BundlePlan> bundles;
};

}  // namespace support
