#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"

struct lua_State;

namespace binding {

class LuaState;

/// Keeps a script's table, function or other value alive for native code. It is what a `Value` holds for one.
/// It may outlive its state, and is then nil.
class LuaReference final : public engine::Shared {
public:
    LuaReference(lua_State* L, int index);
    ~LuaReference() override;

    std::shared_ptr<LuaState> State() const { return _state.lock(); }
    void Push(lua_State* L) const;
    bool IsTable() const;
    bool IsFunction() const;
    /// The same for all references to one table or function.
    const void* Identity() const { return _identity; }

private:
    std::weak_ptr<LuaState> _state;
    const void* _identity;
    int _type;
    int _slot;
};

/// What `LuaFunction` and `LuaTable` share. Either is false when it holds nothing or its state has been closed.
class LuaHandle {
public:
    explicit operator bool() const { return _reference && _reference->State(); }
    operator engine::Value() const { return _reference; }
    const std::shared_ptr<LuaReference>& Reference() const { return _reference; }

protected:
    std::shared_ptr<LuaReference> _reference;
};

class LuaFunction : public LuaHandle {
public:
    LuaFunction() = default;
    /// Empty unless the value is a script function.
    explicit LuaFunction(const engine::Value& value);

    /// Returns all results; an empty function is skipped. A script error is thrown with its traceback.
    engine::ValueList Call(const engine::ValueList& arguments = {}) const;
};

class LuaTable : public LuaHandle {
public:
    LuaTable() = default;
    /// Empty unless the value is a script table.
    explicit LuaTable(const engine::Value& value);

    /// As a script would read and write it, metatables included.
    engine::Value Get(std::string_view key) const;
    void Set(std::string_view key, const engine::Value& value) const;
    void Append(const engine::Value& value) const;
    LuaFunction Function(std::string_view key) const { return LuaFunction(Get(key)); }
};

/// The value with every script table in it copied into a list (keys 1 to n) or a map.
engine::Value ToData(const engine::Value& value);

}  // namespace binding
