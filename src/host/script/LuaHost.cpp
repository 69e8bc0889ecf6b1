#include "host/script/LuaHost.h"

#include "binding/Looper.h"
#include "binding/Protobuf.h"
#include "binding/ScriptRoutines.h"
#include "engine/scene/Node.h"

namespace host {

using namespace binding;
using namespace engine;

std::shared_ptr<LuaState> LuaHost::GetLuaState() const {
    if (!m_LuaState)
        throw Error("There is no script state");
    return m_LuaState;
}

ValueList LuaHost::CallFunction(std::string_view name, const ValueList& arguments) const {
    return LuaFunction(GetLuaState()->Global(name)).Call(arguments);
}

LuaTable LuaHost::GetLuaTable(std::string_view path) const {
    LuaTable table(GetLuaState()->Global(path));
    if (!table)
        LogWarning("The scripts have no table {}", path);
    return table;
}

void LuaHost::Close() {
    const std::shared_ptr<LuaState> closing = GetLuaState();
    m_LuaState.reset();
}

void LuaHost::Open(LuaState::Reader reader, Component& routineHost) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    state->SetReader(std::move(reader));
    OpenProtobuf(*state);
    state->OpenJson();
    for (const auto bind : The<ScriptSurface>().modules)
        bind(*state);
    OpenRoutines(*state, routineHost);
    m_LuaState = state;
}

void LuaHost::Run(Node& node) {
    const std::shared_ptr<LuaState> state = GetLuaState();
    StartRuntime(*state);
    if (!m_LuaLooper)
        m_LuaLooper = node.Add<Looper>();
    m_LuaLooper->Attach(*state);
}

}  // namespace host
