#pragma once

#include "binding/Class.h"
#include "host/script/LuaModuleTable.h"

namespace host {

/// Opens the script class of a component that is a `LuaModuleTable` and has a `CallFunc`, with what all those show.
template <class T>
binding::Class<T> ModuleTableClass(binding::LuaState& lua, const std::string& name) {
    binding::Class<T> bound(lua, name);
    bound.template Field<&T::gameObjectParams>("gameObjectParams")
        .template Field<&T::floatParams>("floatParams")
        .template Field<&T::stringParams>("stringParams")
        .template Field<&T::arrayStringParams>("arrayStringParams")
        .template Field<&T::arrayFloatParams>("arrayFloatParams")
        .template Method<&T::SetLuaPath>("SetLuaPath")
        .template Method<&T::GetLuaTable>("GetLuaTable")
        .template Method<&T::OnWake>("Awake")
        .template Method<&T::OnStart>("Start")
        .Method("CallFunc", [](T& self, std::string_view function) { self.CallFunc(function); })
        .Method("CallFunc",
                [](T& self, std::string_view function, engine::Value value) { self.CallFunc(function, value); });
    return bound;
}

}  // namespace host
