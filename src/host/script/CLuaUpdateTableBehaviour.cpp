/*
 * Tells a script module of waking and starting, in one of two ways. A static module is called by
 * its global name through GameEntry::Lua(), while any other gets a table through LoadTable.
 */
#include "host/script/CLuaUpdateTableBehaviour.h"

#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"

namespace host {

using namespace engine;

void CLuaUpdateTableBehaviour::Describe(TypeBuilder<CLuaUpdateTableBehaviour>& type) {
    type.Base<Component>()
        .Field("m_strLuaPathFileName", &CLuaUpdateTableBehaviour::m_strLuaPathFileName)
        .Field("m_IsStatic", &CLuaUpdateTableBehaviour::m_IsStatic)
        .Message<&CLuaUpdateTableBehaviour::CallFunc>("CallFunc");
}

void CLuaUpdateTableBehaviour::CallFunc(const std::string& function) {
    m_luaTable.Function(function).Call({m_luaTable});
}

void CLuaUpdateTableBehaviour::OnWake() {
    if (m_strLuaPathFileName.empty())
        return;
    if (m_IsStatic) {
        // The name is what follows the last slash: "a/b/Foo" calls "Foo.Awake". Without a slash,
        // rfind gives npos, npos + 1 wraps to 0, and the whole name is used.
        GameEntry::Lua()->CallFunction(ModuleName() + ".Awake", {&Owner()});
        m_luaTable = GameEntry::Lua()->GetLuaTable(ModuleName());
    } else if (LoadTable()) {
        CallTable("Awake", &Owner());
    }
}

void CLuaUpdateTableBehaviour::OnStart() {
    if (m_IsStatic && !m_strLuaPathFileName.empty())
        GameEntry::Lua()->CallFunction(ModuleName() + ".Start");
    else
        CallFunc("Start");
}

}  // namespace host
