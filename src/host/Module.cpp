#include "host/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "host/assets/CAssetManager.h"
#include "host/base/GameEntry.h"
#include "host/base/ProjectSetting.h"
#include "host/script/CButtonSprite.h"
#include "host/script/CLuaTableBehaviour.h"
#include "host/script/LuaComponent.h"

namespace host {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Add<GameEntry, ProjectSetting, CAssetManager>();
    types.Add<LuaComponent, CLuaTableBehaviour, CUIBase, CEffect, CButtonSprite>();
}

void Bind(binding::LuaState& lua) {
    detail::BindFramework(lua);
    detail::BindBase(lua);
    detail::BindUtil(lua);
    detail::BindAssets(lua);
    detail::BindScript(lua);
}

}  // namespace host
