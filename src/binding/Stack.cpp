/*
 * Converts between C++ and the Lua stack: plain data, 64-bit integers, tables of named numbers,
 * native objects and classes. A Value read from Lua keeps a table or function as a live reference,
 * while ReadData copies tables into lists and maps. The Get functions here throw BadArgument for
 * what does not fit, and PushFailure turns an exception into the message that a script sees.
 */
#include "binding/Stack.h"

#include "binding/Class.h"
#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "engine/scene/TypeRegistry.h"

namespace binding {

using namespace engine;

namespace {

// Visited tables are not tracked, so one that contains itself is followed until this limit or the
// next one stops it.
constexpr int MaxDataDepth = 64;
/// Tables that share their children can spell out more values than memory holds.
constexpr int MaxDataValues = 1'000'000;

// Has to run before anything is pushed, since a negative index counts from the top. With 5 values
// on the stack, -2 becomes 4. The registry and upvalue indexes are no stack positions and stay as
// they are.
int Absolute(lua_State* L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

/// Pushes a field without running a metamethod.
int PushRawField(lua_State* L, int table, const char* key) {
    table = Absolute(L, table);
    lua_pushstring(L, key);
    lua_rawget(L, table);
    return lua_type(L, -1);
}

// A number is shown by its value, so a refused 2.5 reads `got 2.5` and not `got number`.
std::string Describe(lua_State* L, int index) {
    if (const detail::Userdata* data = detail::ToUserdata(L, index))
        return (data->Held() ? "a " : "a destroyed ") + ClassName(*data->type);
    return lua_type(L, index) == LUA_TNUMBER ? fmt::format("{}", lua_tonumber(L, index)) : luaL_typename(L, index);
}

template <class... Types>
bool PushUnboxed(lua_State* L, const Value& value) {
    // The fold over || stops at the first type that matches, so at most one value is pushed.
    return ((value.Unbox<Types>() ? (Push(L, *value.Unbox<Types>()), true) : false) || ...);
}

// `index` must be positive, as the pushes below would shift what a negative one means. `budget` is
// shared by the whole walk, and a child that several tables share is counted each time it is
// reached.
Value ReadData(lua_State* L, int index, int depth, int& budget) {
    if (depth > MaxDataDepth || --budget < 0 || !lua_checkstack(L, 8))
        throw BadArgument("a table is too large, nested too deeply or contains itself");
    if (!lua_istable(L, index))
        return Get<Value>(L, index);

    // A list has only numeric keys from 1 up, and as many of them as Lua reports for its length.
    // {10, 20} is a list; {10, x = 1} has a text key and becomes a map. An empty table becomes an
    // empty map.
    std::size_t count = 0;
    bool numbered = true;
    for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1), ++count)
        numbered = numbered && lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) >= 1;
    if (numbered && count > 0 && count == lua_objlen(L, index)) {
        ValueList list;
        for (std::size_t i = 1; i <= count; ++i, lua_pop(L, 1)) {
            lua_rawgeti(L, index, static_cast<int>(i));
            list.push_back(ReadData(L, lua_gettop(L), depth + 1, budget));
        }
        return list;
    }

    std::map<std::string, Value> sorted;  // a table's own order changes from run to run
    // The key is read as a Value and only then turned into text. Converting a numeric key to a
    // string on the Lua stack would change it in place and confuse lua_next.
    for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1))
        sorted[Get<Value>(L, -2).ToText()] = ReadData(L, lua_gettop(L), depth + 1, budget);
    std::vector<ValueMap::Entry> entries;
    entries.reserve(sorted.size());
    for (auto& [key, value] : sorted)
        entries.emplace_back(key, std::move(value));
    return ValueMap::FromDistinct(std::move(entries));
}

// A class is given by its name or by its class table, which is recognized by address.
const TypeInfo* FindType(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING)
        return The<TypeRegistry>().Find(Get<std::string_view>(L, index));
    return LuaState::Of(L).Classes().TypeOfTable(lua_topointer(L, index));
}

}  // namespace

void detail::Refuse(lua_State* L, int index, const char* expected) {
    throw BadArgument("expected {}, got {}", expected, Describe(L, index));
}

void detail::Refuse(lua_State* L, int index, const std::type_info& expected) {
    Refuse(L, index, ("a " + ClassName(expected)).c_str());
}

// The lower bound is shown only when it differs: 1, 3 and 5 given reads `expected 1 to 3
// arguments, got 5`, while 3 and 3 reads `expected 3 arguments, got 5`.
void detail::RefuseCount(int given, int least, int most) {
    throw BadArgument("expected {}{} arguments, got {}", least < most ? fmt::format("{} to ", least) : "", most, given);
}

void detail::PushFailure(lua_State* L, const std::exception& error) {
    const std::string_view member = lua_tostring(L, lua_upvalueindex(1));
    std::string message = fmt::format("{}: {}", member, error.what());
    if (dynamic_cast<const BadArgument*>(&error))
        message = fmt::format("invalid arguments to {}method: {}", member.ends_with(".New") ? "ctor " : "", message);
    // The text is complete by now, so the arguments can go and the message is all that remains.
    // Level 1 is the caller of the running function, which puts the script's chunk and line in
    // front.
    lua_settop(L, 0);
    luaL_where(L, 1);
    Push(L, message);
    lua_concat(L, 2);
}

void detail::PushObject(lua_State* L, Object* object) {
    LuaState::Of(L).Classes().PushInstance(L, object, object, nullptr);
}

void detail::PushShared(lua_State* L, std::shared_ptr<Shared> shared) {
    // Taken on its own line because the move below may empty `shared` before another argument of
    // the same call is evaluated.
    Shared* const instance = shared.get();
    LuaState::Of(L).Classes().PushInstance(L, instance, nullptr, std::move(shared));
}

// The order of the upvalues is fixed: PushFailure reads the name from the first and
// CallbackOfClosure the callback from the second. The box keeps the callback alive until Lua
// collects the closure.
void detail::PushClosure(lua_State* L, std::string_view name, lua_CFunction call, std::shared_ptr<void> callback) {
    Push(L, name);
    PushShared(L, std::make_shared<Boxed<std::shared_ptr<void>>>(std::move(callback)));
    lua_pushcclosure(L, call, 2);
}

void* detail::CallbackOfClosure(lua_State* L) {
    return Get<Boxed<std::shared_ptr<void>>>(L, lua_upvalueindex(2)).value.get();
}

// Signed and unsigned results share one set of 64 bits, so -1 and 18446744073709551615 come back
// alike, and the caller's cast decides the sign. Text that starts with a minus is parsed as
// signed, other text as unsigned.
std::optional<std::uint64_t> detail::ToWideInteger(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
        const double number = lua_tonumber(L, index);
        // Negating the whole test also refuses NaN, which fails every comparison. The casts below
        // are undefined outside this range; inside it they cut off fractions, so 2.7 gives 2.
        if (!(number >= -0x1p63 && number < 0x1p64))
            return std::nullopt;
        return number < 0 ? static_cast<std::int64_t>(number) : static_cast<std::uint64_t>(number);
    }

    std::string digits;
    if (type == LUA_TSTRING) {
        digits = Get<std::string>(L, index);
    } else if (type == CDataType && luaL_callmeta(L, index, "__tostring")) {
        digits = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        // LuaJIT prints its 64-bit integers with a suffix: `-5LL` becomes `-5` and `7ULL` becomes
        // `7`.
        digits.erase(digits.find_last_not_of("UL") + 1);
        lua_pop(L, 1);
    }
    if (digits.starts_with('-'))
        return ParseNumber<std::int64_t>(digits);
    return ParseNumber<std::uint64_t>(digits);
}

// The number travels as text, because a Lua number is a double and would round beyond 2^53.
void detail::PushWideInteger(lua_State* L, const std::string& literal) {
    LuaState::Of(L).PushPrelude(L, "integer");
    Push(L, literal);
    lua_call(L, 1, 1);
}

Value detail::ReadData(lua_State* L, int index) {
    int budget = MaxDataValues;
    return binding::ReadData(L, index, 0, budget);
}

bool detail::NumberTable::Is(lua_State* L, int index) const {
    bool fits = lua_istable(L, index);
    // The pop is in the loop's step, so it also runs after the field that ends the loop. Only the
    // first `required` keys are checked.
    for (int i = 0; fits && i < required; ++i, lua_pop(L, 1))
        fits = PushRawField(L, index, keys[i]) == LUA_TNUMBER;
    return fits;
}

void detail::NumberTable::Read(lua_State* L, int index, float* out) const {
    if (!Is(L, index))
        Refuse(L, index, className);
    // An optional key that is absent or no number leaves its place in `out` untouched, so the
    // caller sets defaults beforehand.
    for (int i = 0; i < count; ++i, lua_pop(L, 1))
        if (PushRawField(L, index, keys[i]) == LUA_TNUMBER)
            out[i] = static_cast<float>(lua_tonumber(L, -1));
}

void detail::NumberTable::Push(lua_State* L, const float* numbers) const {
    lua_createtable(L, 0, count);
    for (int i = 0; i < count; ++i) {
        lua_pushnumber(L, numbers[i]);
        lua_setfield(L, -2, keys[i]);
    }
    luaL_getmetatable(L, className);
    lua_setmetatable(L, -2);
}

Ray Stack<Ray>::Get(lua_State* L, int index) {
    if (!Is(L, index))
        detail::Refuse(L, index, "Ray");
    PushRawField(L, index, "origin");
    PushRawField(L, index, "direction");
    Ray ray{binding::Get<Vec3>(L, -2), binding::Get<Vec3>(L, -1)};
    lua_pop(L, 2);
    return ray;
}

void Stack<Ray>::Push(lua_State* L, const Ray& ray) {
    // The vectors are boxed in a map, and pushing its values turns them back into vector tables
    // through PushUnboxed.
    binding::Push(L, ValueMap{{"origin", Value::Box(ray.origin)}, {"direction", Value::Box(ray.direction)}});
}

Value Stack<Value>::Get(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return binding::Get<bool>(L, index);
        case LUA_TSTRING: return binding::Get<std::string>(L, index);
        case LUA_TNUMBER: {
            const double number = lua_tonumber(L, index);
            // Up to 2^53 a double holds each integer exactly, so 3.0 becomes the integer 3. 2.5,
            // NaN and infinity stay numbers.
            const bool whole = number == std::trunc(number) && std::abs(number) <= 0x1p53;
            return whole ? Value(static_cast<std::int64_t>(number)) : Value(number);
        }
        case detail::CDataType:
            // The bits are kept as they are, so an unsigned value of 2^63 or more comes out
            // negative.
            if (const auto bits = detail::ToWideInteger(L, index))
                return static_cast<std::int64_t>(*bits);
            break;
        default: break;
    }
    if (const detail::Userdata* data = detail::ToUserdata(L, index))
        return data->shared ? Value(data->shared) : Value(data->object);
    return std::make_shared<LuaReference>(L, index);
}

void Stack<Value>::Push(lua_State* L, const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: return lua_pushnil(L);
        case Value::Kind::Bool: return binding::Push(L, value.AsBool());
        case Value::Kind::Integer: return binding::Push(L, value.AsInteger());
        case Value::Kind::Number: return binding::Push(L, value.AsNumber());
        case Value::Kind::String: return binding::Push(L, value.AsString());
        case Value::Kind::List: return binding::Push(L, value.AsList());
        case Value::Kind::Map: return binding::Push(L, value.AsMap());
        case Value::Kind::Object: return binding::Push(L, value.AsObject());
        case Value::Kind::Shared: break;
    }
    // A script's own table or function goes back as itself, and boxed maths types go as copies.
    // What is left is pushed as a shared native object.
    if (const auto reference = value.AsShared<LuaReference>())
        reference->Push(L);
    else if (!PushUnboxed<Vec2, Vec3, Vec4, Quat, Color, Rect, Ray>(L, value))
        detail::PushShared(L, value.AsShared());
}

ValueMap Stack<ValueMap>::Get(lua_State* L, int index) {
    const Value data = detail::ReadData(L, index);
    // An empty table counts as a map and passes, while a list such as {1, 2} is refused.
    if (!data.IsMap())
        detail::Refuse(L, index, "a table of named values");
    return data.AsMap();
}

void Stack<ValueMap>::Push(lua_State* L, const ValueMap& map) {
    luaL_checkstack(L, 6, "a map");
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
        binding::Push(L, key);
        binding::Push(L, value);
        lua_rawset(L, -3);
    }
}

bool Stack<const TypeInfo*>::Is(lua_State* L, int index) {
    // Nil or a missing argument passes without a lookup.
    return lua_isnoneornil(L, index) || FindType(L, index);
}

const TypeInfo* Stack<const TypeInfo*>::Get(lua_State* L, int index) {
    if (!Is(L, index))
        detail::Refuse(L, index, "a class");
    return FindType(L, index);
}

}  // namespace binding
