#include "host/script/LuaModuleTable.h"

#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"

namespace host {
namespace {

using namespace engine;
using binding::LuaFunction;
using binding::LuaTable;

template <class T>
void Inject(const LuaTable& table, std::vector<Injected<T>> records) {
    for (const auto& [name, value] : records) {
        if constexpr (std::convertible_to<T, Value>)
            table.Set(name, value);
        else
            table.Set(name, ValueList(value.begin(), value.end()));
    }
}

}  // namespace

bool LuaModuleTable::LoadTable() {
    if (m_strLuaPathFileName.empty())
        return false;
    m_strLuaFileName = m_strLuaPathFileName.substr(m_strLuaPathFileName.rfind('/') + 1);
    GameEntry::Lua()->LuaRequire(m_strLuaPathFileName);
    const LuaTable module = GameEntry::Lua()->GetLuaTable(m_strLuaFileName);
    if (m_IsStatic) {
        m_luaTable = module;
    } else if (const LuaFunction make = module ? module.Function("New") : LuaFunction()) {
        const ValueList made = make.Call({module});
        m_luaTable = made.empty() ? LuaTable() : LuaTable(made.front());
    }
    return static_cast<bool>(m_luaTable);
}

void LuaModuleTable::InjectValues() const {
    Inject(m_luaTable, gameObjectParams);
    Inject(m_luaTable, floatParams);
    Inject(m_luaTable, stringParams);
    Inject(m_luaTable, arrayStringParams);
    Inject(m_luaTable, arrayFloatParams);
}

bool LuaModuleTable::CallTable(std::string_view function, const std::optional<Value>& parameter) const {
    if (!m_luaTable)
        return false;
    ValueList arguments;
    if (!m_IsStatic)
        arguments.push_back(m_luaTable);
    if (parameter)
        arguments.push_back(*parameter);
    // Through the table's own state, which outlives the framework's slots during a shutdown.
    const LuaFunction callee =
        m_IsStatic
            ? LuaFunction(m_luaTable.Reference()->State()->Global(fmt::format("{}.{}", m_strLuaFileName, function)))
            : m_luaTable.Function(function);
    callee.Call(arguments);
    return true;
}

}  // namespace host
