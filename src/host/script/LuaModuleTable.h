#pragma once

#include <optional>
#include <string>
#include <vector>

#include "binding/LuaValue.h"
#include "engine/scene/Node.h"

namespace host {

/// A value that is set in a script table under its name.
template <class T>
struct Injected {
    static void Describe(engine::TypeBuilder<Injected>& type) {
        type.Field("name", &Injected::name).Field("value", &Injected::value);
    }

    std::string name;
    T value{};
};

using Injection = Injected<engine::Ref<engine::Node>>;
using FloatObject = Injected<float>;
using StringObject = Injected<std::string>;
using ArrayStringObject = Injected<std::vector<std::string>>;
using FloatStringObject = Injected<std::vector<float>>;

/// What the components that stand for a script module share. The module defines a global table of its file's name.
/// A static module's table is used as it is; any other makes an instance for each object with its "New".
class LuaModuleTable {
public:
    void SetLuaPath(std::string path) { m_strLuaPathFileName = std::move(path); }
    void SetStatic(bool isStatic) { m_IsStatic = isStatic; }
    const binding::LuaTable& GetLuaTable() const { return m_luaTable; }

    std::vector<Injection> gameObjectParams;
    std::vector<FloatObject> floatParams;
    std::vector<StringObject> stringParams;
    std::vector<ArrayStringObject> arrayStringParams;
    std::vector<FloatStringObject> arrayFloatParams;

protected:
    template <class T>
    static void DescribeModule(engine::TypeBuilder<T>& type) {
        type.Field("m_strLuaPathFileName", &T::m_strLuaPathFileName)
            .Field("m_IsStatic", &T::m_IsStatic)
            .Field("gameObjectParams", &T::gameObjectParams)
            .Field("floatParams", &T::floatParams)
            .Field("stringParams", &T::stringParams)
            .Field("arrayStringParams", &T::arrayStringParams)
            .Field("arrayFloatParams", &T::arrayFloatParams);
    }

    /// Requires the module and makes the script table. False without a path, or when there is no table afterwards.
    bool LoadTable();
    void InjectValues() const;
    /// Calls a function of the table, if it has one: an instance's with the table first. False without a table.
    bool CallTable(std::string_view function, const std::optional<engine::Value>& parameter = {}) const;

    std::string m_strLuaPathFileName;
    std::string m_strLuaFileName;
    bool m_IsStatic = false;
    binding::LuaTable m_luaTable;
};

}  // namespace host
