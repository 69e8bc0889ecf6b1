#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Content that many objects share: a sprite, a clip, a template, a configuration.
///
/// A data asset is a subclass with a `Describe`, listed in `RegisterTypes`. It is read from a JSON file whose "type"
/// names it, or from a map written in place of its path.
class Asset : public Shared {
public:
    /// Runs when a data asset's fields have been read. An exception refuses the asset.
    virtual void OnLoaded() {}
    /// Keeps another asset loaded for as long as this one is.
    void Keep(std::shared_ptr<Asset> other) { _kept.push_back(std::move(other)); }

    /// The file's name without folder and extension, unless the asset says otherwise.
    std::string name;

private:
    std::vector<std::shared_ptr<Asset>> _kept;
};

/// A file that no loader claims, as it is.
class TextAsset final : public Asset {
public:
    std::string bytes;
};

}  // namespace engine
