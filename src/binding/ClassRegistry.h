#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "engine/scene/TypeInfo.h"

namespace binding {

enum class MemberKind { Method, Getter, Setter, Function, StaticGetter, StaticSetter };

/// The classes that one state's scripts see, and the script objects that stand for native ones.
class ClassRegistry {
public:
    struct Overload {
        lua_CFunction call;
        int (*misfit)(lua_State*);
    };

    struct Class {
        std::string name;
        bool (*matches)(const engine::Instance&) = nullptr;
        const engine::TypeInfo* type = nullptr;
        const Class* base = nullptr;
        int depth = 0;
        /// Registry slots: a table for each `MemberKind` (the class's own table for `Function`), and the metatable.
        std::array<int, 6> members{};
        int metatable = 0;
        std::map<std::pair<MemberKind, std::string>, std::vector<Overload>> overloads;
    };

    explicit ClassRegistry(lua_State* state);

    /// The class of that name, made if need be. `held` is absent for one that has only static members.
    Class& Declare(const std::string& name, const std::type_info* held, bool (*matches)(const engine::Instance&),
                   const engine::TypeInfo* type);
    void Derive(Class& derived, const std::type_info& base);
    void Define(Class& owner, MemberKind kind, const char* name, Overload overload);
    void DefineConstant(Class& owner, std::string_view name, const engine::Value& value);
    /// Puts a direct reading in front of the getter of that name, which is left for the cases that it does not take.
    void DefinePlainGetter(Class& owner, const char* name, int (*read)(void* payload, double* out), bool isFlag);

    /// One native object is always the same script object, of the nearest class that the scripts know.
    void PushInstance(lua_State* caller, engine::Instance* instance, engine::Ref<engine::Object> object,
                      std::shared_ptr<engine::Shared> shared);
    const engine::TypeInfo* TypeOfTable(const void* classTable) const;
    const std::deque<Class>& All() const { return _classes; }

private:
    void PushMembers(const Class& owner, MemberKind kind) const;
    void MakeMetatables(Class& owner);
    const Class& ClassOf(const engine::Instance& instance);

    lua_State* L;
    std::deque<Class> _classes;
    std::unordered_map<std::type_index, Class*> _declared;
    std::unordered_map<std::type_index, const Class*> _nearest;
    std::unordered_map<const void*, const engine::TypeInfo*> _typeOfTable;
    int _instances = 0;
};

}  // namespace binding
