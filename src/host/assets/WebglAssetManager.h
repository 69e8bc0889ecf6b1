#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Bundle.h"
#include "engine/scene/Component.h"

namespace host {

/// The web build's asset manager. It fetches the manifest, the asset map and every bundle from the content's address,
/// and hands assets out once their bundle and its dependencies have arrived. It needs its component in a scene.
class WebglAssetManager final : public engine::Component {
public:
    using Callback = std::function<void(std::shared_ptr<engine::Asset> asset)>;

    /// The callback comes once, when every bundle of scripts has arrived.
    static void SetGameModule(std::function<void()> callback);
    /// Throws for a path that the map does not have.
    static void GetAsset(const std::string& url, const engine::TypeInfo* type, Callback callback);
    /// Null until it has arrived.
    static std::shared_ptr<engine::Bundle> GetLuaBundle(const std::string& path);
    static void CheckComplete();

    void OnWake() override;
    void OnUpdate() override { CheckComplete(); }
    /// Every frame while a request waits for its bundles.
    double SecondsToNextUpdate() const override;
};

}  // namespace host
