/*
 * Sets up the script state, starts the script game and supplies module text from bundles.
 * Initialization has to come before RequireLuaGame, as it opens the state with a loader that leads
 * back to GetScriptContent.
 */
#include "host/script/LuaComponent.h"

#include "engine/core/Strings.h"
#include "framework/resources/Resources.h"
#include "host/base/GameEntry.h"
#include "host/base/LuaEventArgs.h"
#include "host/base/ScriptLog.h"
#include "host/script/CustomLuaLoader.h"

namespace host {
namespace {

using namespace engine;

struct ScriptHome {
    std::string bundle;
    std::string folder;
};

// The bundle name may stand anywhere in the key. "Update/LuaGame.lua.bytes" is sought in "Update"
// as "Assets/encodeLua/lua/Update/LuaGame.lua.bytes", and a key with none of the three names falls
// to "Tolua".
ScriptHome HomeOf(std::string_view key) {
    for (const std::string bundle : {"Update", "Game", "message"})
        if (Contains(key, bundle + "/"))
            return {bundle, "Assets/encodeLua/lua/"};
    return {"Tolua", "Assets/encodeLua/Tolua/"};
}

}  // namespace

void LuaComponent::Initialization() {
    const CustomLuaLoader loader([self = Ref(this)](const std::string& name) { return self->GetScriptContent(name); });
    Open([loader](const std::string& name) { return loader.ReadFile(name); }, *this);
}

void LuaComponent::RequireLuaGame() {
    Run(Owner());
    // The module must be loaded before its Start can be called by name.
    LuaRequire("Update/LuaGame");
    CallFunction("LuaGame.Start");
    luaStart = true;
    LuaEventArgs::Post(this, LuaEventArgs::LuaInitUpdate);
}

std::optional<std::string> LuaComponent::GetScriptContent(const std::string& fileName) {
    const std::string key = fileName + ".bytes";
    if (const auto cached = m_CachedLuaScripts.find(key); cached != m_CachedLuaScripts.end())
        return cached->second;

    const ScriptHome home = HomeOf(key);
    const std::shared_ptr<Bundle> bundle = GameEntry::Resource()->GetUpdateAssetBundle(home.bundle);
    if (!bundle) {
        CLuaFunction::Log("没找到ABABABAABA：{}", key);
        return std::nullopt;
    }
    const std::string path = home.folder + key;
    // Only a script that was found is cached, so a miss is looked up again next time.
    return bundle->Contains(path) ? std::optional(m_CachedLuaScripts[key] = bundle->Bytes(path)) : std::nullopt;
}

}  // namespace host
