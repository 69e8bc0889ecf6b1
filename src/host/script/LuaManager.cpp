#include "host/script/LuaManager.h"

#include "engine/scene/Scene.h"
#include "host/assets/CAssetManager.h"
#include "host/script/CustomLuaLoader.h"

namespace host {
namespace {

using namespace engine;

struct ManagerState {
    std::optional<LuaManager> instance;
};

}  // namespace

LuaManager& LuaManager::GetInstance() {
    std::optional<LuaManager>& instance = The<ManagerState>().instance;
    if (!instance)
        instance.emplace().Initialization();
    return *instance;
}

bool LuaManager::IsInit() {
    return The<ManagerState>().instance.has_value();
}

void LuaManager::Initialization() {
    const Ref<Node> node = Node::Create("LuaManger");
    node->KeepAcrossScenes();
    Open(ReadScriptFromFolders, *The<Scene>().Find("GameMain")->Get<CAssetManager>());
    Run(*node);
}

ValueList LuaManager::CallFunction(std::string_view name, const ValueList& arguments) const {
    const binding::LuaFunction function(GetLuaState()->Global(name));
    if (!function)
        LogWarning("The scripts have no function {}", name);
    return function.Call(arguments);
}

}  // namespace host
