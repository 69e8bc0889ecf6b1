#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
}

namespace host {

/// Loads assets from the application's own bundles, outside the framework's version lists. A map tells which bundle
/// holds which asset, and a bundle stays open for as long as it has users. An url is an asset's path below "Assets/".
///
/// The component only hosts the routines. Nothing is found before it has woken and `SetGameModule` has finished.
class CAssetManager final : public engine::Component {
public:
    using AssetHandle = std::shared_ptr<engine::Asset>;
    using Callback = std::function<void(AssetHandle asset)>;

    /// Loads the manifest and the asset map.
    static void SetGameModule(std::function<void()> callback);

    /// Makes the url a user of its bundle. Null when there is no such asset.
    static AssetHandle GetAsset(std::string_view url, const engine::TypeInfo* type = nullptr);
    /// With an atlas, `url` is the exact name of one of its sprites.
    static std::shared_ptr<engine::Sprite> GetAssetSprite(std::string_view url, std::string_view atlas = {});
    static std::optional<std::string> GetLuaScript(std::string_view fileName);
    /// From the start-up bundle "UpdateAssets".
    static AssetHandle GetUpdateAsset(std::string_view url, const engine::TypeInfo* type = nullptr);

    /// One load runs at a time, in the order asked.
    static void LoadResAsync(std::string url, Callback callback, bool sprite = false);
    static void GetAssetSpriteAsync(std::string url, std::string atlas, Callback callback);
    /// The queue then waits for `ClearAsyncLoadingTask`.
    static void StopCurAsyncLoading();
    static void ClearAsyncLoadingTask();

    static void UnloadAsset(std::string_view url);
    /// Also forgets the asset map.
    static void ClearAllBundle();
    static bool IsBundleOpen(std::string_view name);

    void OnWake() override;
};

/// Paths of assets by convention.
struct AssetUtility {
    static std::string GetLuaFile(std::string_view file, std::string_view suffix) {
        return fmt::format("Assets/BundleRes/Lua/{0}.{1}", file, suffix);
    }
    static std::string GetLuaFileEditor(std::string_view name) { return fmt::format("Assets/Lua/{0}.lua", name); }
    static std::string GetLoadingAsset() { return "Assets/BundleRes/Global/UILoading.prefab"; }
    static std::string GetSplashAsset() { return "Assets/BundleRes/Global/UISplash.prefab"; }
};

}  // namespace host
