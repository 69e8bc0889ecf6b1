/*
 * Keeps the tables and metatables through which one Lua state sees native classes. Declaring a
 * class makes its member tables, and the Define methods then fill them with closures. PushInstance
 * wraps a native object in a userdata that carries the metatable of the class ClassOf picks.
 * Tables and metatables are held by integer slots in the Lua registry, while the C++ containers
 * hold overloads and type lookups. A base has to be declared before a class derives from it.
 */
#include "binding/ClassRegistry.h"

#include <algorithm>

#include "binding/Stack.h"

namespace binding {

using namespace engine;

namespace {

// The pointer is moved out before it is dropped, so the userdata already holds null while the
// object's destructor runs, and a second call releases nothing.
int Release(lua_State* L) {
    if (detail::Userdata* data = detail::ToUserdata(L, 1))
        std::exchange(data->shared, nullptr).reset();
    return 0;
}

int ToText(lua_State* L) {
    const Value value = Get<Value>(L, 1);
    Push(L, value.IsNull() ? std::string("null") : value.ToText());
    return 1;
}

// Upvalue 2 is the address of the overload list that Define keeps. Overloads are tried in the
// order of definition, and a misfit of 0 means that the arguments fit.
int CallFirstThatFits(lua_State* L) {
    const auto& overloads = *static_cast<std::vector<ClassRegistry::Overload>*>(lua_touserdata(L, lua_upvalueindex(2)));
    for (const ClassRegistry::Overload& overload : overloads)
        if (overload.misfit(L) == 0)
            return overload.call(L);
    detail::PushFailure(L, BadArgument("no overload takes these arguments"));
    return lua_error(L);
}

}  // namespace

ClassRegistry::ClassRegistry(lua_State* state) : L(state) {
    // The values are weak, so this table does not keep a userdata alive after the scripts have
    // dropped it.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    _instances = luaL_ref(L, LUA_REGISTRYINDEX);

    // The scripts give these their operations.
    for (const char* name : {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Rect"}) {
        // The global and the registry's metatable of that name are one table, so whatever a script
        // adds to the global acts on the values too.
        luaL_newmetatable(L, name);
        lua_setglobal(L, name);
    }
    // The first class has no members, and serves the objects that fit no other.
    Declare("Binding.Opaque", nullptr, nullptr, nullptr);
}

void ClassRegistry::PushMembers(const Class& owner, MemberKind kind) const {
    lua_rawgeti(L, LUA_REGISTRYINDEX, owner.members[static_cast<int>(kind)]);
}

ClassRegistry::Class& ClassRegistry::Declare(const std::string& name, const std::type_info* held,
                                             bool (*matches)(const Instance&), const TypeInfo* type) {
    // A known name returns the class as first declared and ignores the other arguments, which lets
    // a class be opened again.
    if (const auto known = std::ranges::find(_classes, name, &Class::name); known != _classes.end())
        return *known;

    // A deque keeps its elements in place when it grows at the end; the maps and the callers hold
    // pointers and references to them.
    Class& made = _classes.emplace_back(Class{name, matches, type});
    for (int& members : made.members) {
        lua_newtable(L);
        members = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    MakeMetatables(made);
    if (held)
        _declared[*held] = &made;
    // The new class may be a nearer match for types whose answer is already cached.
    _nearest.clear();

    LuaState::Of(L).PushPrelude(L, "publish");
    Push(L, name);
    PushMembers(made, MemberKind::Function);
    // The registry slot keeps this table alive, so its address stays a valid key.
    _typeOfTable[lua_topointer(L, -1)] = type;
    lua_call(L, 2, 0);
    return made;
}

void ClassRegistry::MakeMetatables(Class& owner) {
    // The prelude function returns the reader and then the writer, so the writer is on top and is
    // stored first. The name in __metatable is what getmetatable gives the scripts, and it stops
    // setmetatable from replacing the table.
    const auto pushMetatable = [&](const char* access, std::initializer_list<MemberKind> kinds) {
        lua_newtable(L);
        LuaState::Of(L).PushPrelude(L, access);
        Push(L, owner.name);
        for (const MemberKind kind : kinds)
            PushMembers(owner, kind);
        lua_call(L, static_cast<int>(kinds.size()) + 1, 2);
        lua_setfield(L, -3, "__newindex");
        lua_setfield(L, -2, "__index");
        Push(L, owner.name);
        lua_setfield(L, -2, "__metatable");
    };

    pushMetatable("instanceAccess", {MemberKind::Method, MemberKind::Getter, MemberKind::Setter});
    lua_pushcfunction(L, Release);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, ToText);
    lua_setfield(L, -2, "__tostring");
    owner.metatable = luaL_ref(L, LUA_REGISTRYINDEX);

    // The function table itself gets the static metatable: a function or constant is found
    // directly, and a missing key goes on to the static getters.
    PushMembers(owner, MemberKind::Function);
    pushMetatable("staticAccess", {MemberKind::StaticGetter, MemberKind::StaticSetter});
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

// Each member table falls back on the base's table through __index, so members added to the base
// later are inherited too. Static members and functions are not chained.
void ClassRegistry::Derive(Class& derived, const std::type_info& base) {
    const auto found = _declared.find(base);
    if (found == _declared.end())
        throw Error("{} is bound before its base {}", derived.name, ClassName(base));
    derived.base = found->second;
    derived.depth = found->second->depth + 1;
    for (const MemberKind kind : {MemberKind::Method, MemberKind::Getter, MemberKind::Setter}) {
        PushMembers(derived, kind);
        lua_newtable(L);
        PushMembers(*found->second, kind);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
}

void ClassRegistry::Define(Class& owner, MemberKind kind, const char* name, Overload overload) {
    // The closure keeps the address of this vector, which a std::map does not move when other
    // names are added.
    std::vector<Overload>& overloads = owner.overloads[{kind, name}];
    overloads.push_back(overload);

    PushMembers(owner, kind);
    lua_pushstring(L, name);
    Push(L, owner.name + "." + name);
    lua_pushlightuserdata(L, &overloads);
    // A single overload is called directly. The second definition overwrites that entry with the
    // dispatcher, which then sees both through the shared list.
    lua_pushcclosure(L, overloads.size() == 1 ? overload.call : CallFirstThatFits, 2);
    // A raw write keeps the static metatable's __newindex from taking the value for a script's
    // assignment.
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void ClassRegistry::DefinePlainGetter(Class& owner, const char* name, int (*read)(void*, double*), bool isFlag) {
    PushMembers(owner, MemberKind::Getter);
    lua_pushstring(L, name);
    LuaState::Of(L).PushPrelude(L, "plainGetter");
    lua_pushlightuserdata(L, reinterpret_cast<void*>(read));
    lua_pushboolean(L, isFlag);
    lua_pushstring(L, name);
    // Index -6 is the getter table, below the name, the function, the address, the flag and the
    // key. The read is raw, so the getter must already be defined on this very class.
    lua_rawget(L, -6);
    lua_call(L, 3, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void ClassRegistry::DefineConstant(Class& owner, std::string_view name, const Value& value) {
    PushMembers(owner, MemberKind::Function);
    Push(L, name);
    Push(L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

const ClassRegistry::Class& ClassRegistry::ClassOf(const Instance& instance) {
    if (const auto known = _nearest.find(typeid(instance)); known != _nearest.end())
        return *known->second;
    const Class* nearest = &_classes.front();
    // The deepest match wins, and of equally deep ones the last declared: matches of depth 0, 1
    // and 0 give the second. The comparison admits equal depth so that a class of depth 0 can
    // replace the fallback.
    for (const Class& each : _classes)
        if (each.matches && each.matches(instance) && each.depth >= nearest->depth)
            nearest = &each;
    return *(_nearest[typeid(instance)] = nearest);
}

void ClassRegistry::PushInstance(lua_State* caller, Instance* instance, Ref<Object> object,
                                 std::shared_ptr<Shared> shared) {
    if (!instance)
        return lua_pushnil(caller);
    // Four slots are the peak: the instance table, the userdata, the address and a copy of the
    // userdata.
    luaL_checkstack(caller, 4, "an object");
    lua_rawgeti(caller, LUA_REGISTRYINDEX, _instances);
    lua_pushlightuserdata(caller, instance);
    lua_rawget(caller, -2);
    // The address may be one that a destroyed object had.
    if (const detail::Userdata* known = detail::ToUserdata(caller, -1); !known || known->Held() != instance) {
        lua_pop(caller, 1);
        const int metatable = ClassOf(*instance).metatable;
        new (lua_newuserdata(caller, sizeof(detail::Userdata)))
            detail::Userdata{.type = &typeid(*instance), .object = object, .shared = std::move(shared)};
        lua_rawgeti(caller, LUA_REGISTRYINDEX, metatable);
        lua_setmetatable(caller, -2);
        lua_pushlightuserdata(caller, instance);
        lua_pushvalue(caller, -2);
        lua_rawset(caller, -4);
    }
    // Both paths leave the instance table just below the userdata, so removing it leaves one
    // value.
    lua_remove(caller, -2);
}

// Null means either an unknown table or a class declared without a type.
const TypeInfo* ClassRegistry::TypeOfTable(const void* classTable) const {
    const auto found = _typeOfTable.find(classTable);
    return found == _typeOfTable.end() ? nullptr : found->second;
}

}  // namespace binding
