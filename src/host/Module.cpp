/*
 * Makes the host known to the rest of the program: one function adds its types to the engine's
 * registry, the other runs the binding steps on a Lua state, the framework's first.
 */
#include "host/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "host/assets/CAssetManager.h"
#include "host/assets/SoundManager.h"
#include "host/assets/WebglAssetManager.h"
#include "host/base/GameEntry.h"
#include "host/base/ProjectSetting.h"
#include "host/script/CButtonSprite.h"
#include "host/script/CLuaTableBehaviour.h"
#include "host/script/CLuaTableEntityBehaviour.h"
#include "host/script/CLuaUpdateTableBehaviour.h"
#include "host/script/LuaComponent.h"
#include "host/script/LuaEntityLogic.h"
#include "host/script/LuaEventTrigger.h"
#include "host/util/UIUtils.h"

namespace host {

void RegisterTypes(engine::TypeRegistry& types) {
    // Add takes a list of types, so a new type joins by being named in one of these calls.
    types.Add<GameEntry, ProjectSetting, CAssetManager>();
    types.Add<LuaComponent, CLuaTableBehaviour, CUIBase, CEffect, CButtonSprite>();
    types.Add<CLuaTableEntityBehaviour, CLuaUpdateTableBehaviour, LuaEntityLogic, LuaEventTrigger>();
    types.Add<CScreenShot, SoundManager, WebglAssetManager>();
}

void Bind(binding::LuaState& lua) {
    // The steps are declared in Module.h. BindAssets, for one, is defined in
    // host/assets/Bindings.cpp.
    detail::BindFramework(lua);
    detail::BindBase(lua);
    detail::BindAssets(lua);
    detail::BindScript(lua);
    detail::BindEntityScripts(lua);
    detail::BindScriptUtilities(lua);
}

}  // namespace host
