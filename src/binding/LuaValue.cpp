/*
 * Script values are pinned in Lua's registry under a slot number, so the collector cannot take
 * them while native code holds a reference. Function and table handles wrap such a reference and
 * check that its state is still there before they use it. A handle that has outlived its state
 * does nothing and gives an empty result.
 */
#include "binding/LuaValue.h"

#include "binding/Stack.h"

namespace binding {

using engine::Value;
using engine::ValueList;

LuaReference::LuaReference(lua_State* L, int index)
    : _state(LuaState::Of(L).weak_from_this()), _identity(lua_topointer(L, index)), _type(lua_type(L, index)) {
    // luaL_ref pops the value it stores, so pushing a copy first leaves the caller's stack as it
    // was.
    lua_pushvalue(L, index);
    _slot = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaReference::~LuaReference() {
    if (const auto state = State())
        luaL_unref(state->Raw(), LUA_REGISTRYINDEX, _slot);
}

void LuaReference::Push(lua_State* L) const {
    // A slot number means something only in the registry that issued it, so another state gets
    // nil.
    if (State().get() == &LuaState::Of(L))
        lua_rawgeti(L, LUA_REGISTRYINDEX, _slot);
    else
        lua_pushnil(L);
}

bool LuaReference::IsTable() const {
    return _type == LUA_TTABLE;
}

bool LuaReference::IsFunction() const {
    return _type == LUA_TFUNCTION;
}

LuaFunction::LuaFunction(const Value& value) {
    if (auto reference = value.AsShared<LuaReference>(); reference && reference->IsFunction())
        _reference = std::move(reference);
}

ValueList LuaFunction::Call(const ValueList& arguments) const {
    if (!*this)
        return {};
    ScriptCall call(_reference->State(), static_cast<int>(arguments.size()));
    // The function goes below its arguments, the order in which Lua's call expects them.
    _reference->Push(call.L);
    for (const Value& argument : arguments)
        Push(call.L, argument);
    call.Run();
    return call.Results();
}

LuaTable::LuaTable(const Value& value) {
    if (auto reference = value.AsShared<LuaReference>(); reference && reference->IsTable())
        _reference = std::move(reference);
}

Value LuaTable::Get(std::string_view key) const {
    return *this ? _reference->State()->CallPrelude("get", {*this, key}) : Value();
}

void LuaTable::Set(std::string_view key, const Value& value) const {
    if (*this)
        _reference->State()->CallPrelude("set", {*this, key, value});
}

void LuaTable::Append(const Value& value) const {
    if (*this)
        _reference->State()->CallPrelude("append", {*this, value});
}

Value ToData(const Value& value) {
    const LuaTable table(value);
    if (!table)
        return value;
    const ScriptCall scope(table.Reference()->State(), 0);
    Push(scope.L, value);
    return detail::ReadData(scope.L, lua_gettop(scope.L));
}

}  // namespace binding
