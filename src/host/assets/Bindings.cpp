/*
 * Gives Lua the static functions of CAssetManager. Functions whose arguments Lua may leave out go
 * through lambdas that fill in the defaults, and the others are bound directly.
 */
#include "binding/Class.h"
#include "engine/render/Sprite.h"
#include "host/Module.h"
#include "host/assets/CAssetManager.h"

namespace host {

using namespace binding;

void detail::BindAssets(LuaState& lua) {
    using Url = const std::string&;
    using Atlas = std::optional<std::string>;
    using Type = std::optional<const engine::TypeInfo*>;
    using Callback = CAssetManager::Callback;

    // All of these are called without an object, so scripts use the class as a plain table of
    // functions. A missing type becomes null, which GetAsset takes as no check of the asset's
    // type.
    Class<>(lua, "CAssetManager")
        .Function<&CAssetManager::SetGameModule>("SetGameModule")
        .Function("GetAsset", [](Url url, Type type) { return CAssetManager::GetAsset(url, type.value_or(nullptr)); })
        .Function("GetAssetSprite",
                  [](Url url, Atlas atlas) { return CAssetManager::GetAssetSprite(url, atlas.value_or("")); })
        .Function("GetAssetSpriteAsync",
                  [](Url url, Atlas atlas, Callback callback) {
                      // Without an atlas, the url itself names what is loaded.
                      CAssetManager::GetAssetSpriteAsync(url, atlas.value_or(""), std::move(callback));
                  })
        .Function("LoadResAsync",
                  [](Url url, Callback callback, std::optional<bool> sprite) {
                      // Without the flag the callback gets the asset as it was found. With it, a
                      // texture arrives as a sprite.
                      CAssetManager::LoadResAsync(url, std::move(callback), sprite.value_or(false));
                  })
        .Function<&CAssetManager::ClearAsyncLoadingTask>("ClearAsyncLoadingTask")
        .Function<&CAssetManager::StopCurAsyncLoading>("StopCurAsyncLoading")
        .Function<&CAssetManager::UnloadAsset>("UnloadAsset")
        .Function<&CAssetManager::ClearAllBundle>("ClearAllBundle")
        .Function<&CAssetManager::GetLuaScript>("GetLuaScript")
        .Function("GetUpdateAsset",
                  [](Url url, Type type) { return CAssetManager::GetUpdateAsset(url, type.value_or(nullptr)); });
}

}  // namespace host
