#pragma once

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <lua.hpp>

#include "binding/LuaState.h"
#include "engine/scene/TypeBuilder.h"

/// How native values cross to the scripts and back.
///
/// | native                                   | script                                                              |
/// | ---------------------------------------- | ------------------------------------------------------------------- |
/// | bool, numbers, enums                     | the same; a fraction is cut off for an integer                      |
/// | 64-bit integers                          | a number while exact, else an `LL` value; a decimal string is taken |
/// | strings, which also carry bytes          | a string                                                            |
/// | vectors, `Quat`, `Color`, `Rect`, `Ray`  | a table with the members' names                                     |
/// | `T&`                                     | a living object                                                     |
/// | `Ref<T>`, `shared_ptr<T>`                | a living object or nil                                              |
/// | `OrGone<T>`                              | the same, and a destroyed object counts as nil                      |
/// | any other class                          | an object that holds a copy                                         |
/// | `vector`, `array`, `map`, `ValueMap`     | a table, copied                                                     |
/// | `optional<T>`                            | `T` or nil; trailing ones may be left out                           |
/// | `function`, `LuaFunction`, `LuaTable`    | a function (or table) or nil                                        |
/// | `Value`                                  | anything; tables are held, not copied                               |
/// | `const TypeInfo*`                        | a class, the name of a registered one, or nil                       |
/// | `tuple`, `pair` (results only)           | several results                                                     |
namespace binding {

template <class T>
struct OrGone : engine::Ref<T> {};

/// Thrown for a script value that does not fit.
struct BadArgument : engine::Error {
    using Error::Error;
};

namespace detail {

/// The type of LuaJIT's 64-bit integers.
inline constexpr int CDataType = 10;

/// The body of every native object that a script holds.
struct Userdata {
    static inline const char Mark = 0;

    const void* mark = &Mark;
    const std::type_info* type = nullptr;
    engine::Ref<engine::Object> object;
    std::shared_ptr<engine::Shared> shared;

    engine::Instance* Held() const { return shared ? static_cast<engine::Instance*>(shared.get()) : object.Get(); }
};

inline Userdata* ToUserdata(lua_State* L, int index) {
    auto* data = static_cast<Userdata*>(lua_touserdata(L, index));
    return data && lua_objlen(L, index) == sizeof(Userdata) && data->mark == &Userdata::Mark ? data : nullptr;
}

/// The object that the body holds, if it is a `T`.
template <class T>
T* InstanceIn(const Userdata& data) {
    return data.type == &typeid(T) ? static_cast<T*>(data.Held()) : dynamic_cast<T*>(data.Held());
}

template <class T>
T* ToInstance(lua_State* L, int index) {
    const Userdata* data = ToUserdata(L, index);
    return data ? InstanceIn<T>(*data) : nullptr;
}

[[noreturn]] void Refuse(lua_State* L, int index, const char* expected);
[[noreturn]] void Refuse(lua_State* L, int index, const std::type_info& expected);
void PushObject(lua_State* L, engine::Object* object);
void PushShared(lua_State* L, std::shared_ptr<engine::Shared> shared);
std::optional<std::uint64_t> ToWideInteger(lua_State* L, int index);
void PushWideInteger(lua_State* L, const std::string& literal);
/// A copy of a value with all the tables in it.
engine::Value ReadData(lua_State* L, int index);

/// A table of numbers such as {x = 1, y = 2}.
struct NumberTable {
    const char* className;
    std::array<const char*, 4> keys;
    int count;
    int required;

    bool Is(lua_State* L, int index) const;
    void Read(lua_State* L, int index, float* out) const;
    void Push(lua_State* L, const float* numbers) const;
};

template <class T>
inline constexpr NumberTable LayoutOf{};
template <>
inline constexpr NumberTable LayoutOf<engine::Vec2>{"Vector2", {"x", "y"}, 2, 2};
template <>
inline constexpr NumberTable LayoutOf<engine::Vec3>{"Vector3", {"x", "y", "z"}, 3, 2};
template <>
inline constexpr NumberTable LayoutOf<engine::Vec4>{"Vector4", {"x", "y", "z", "w"}, 4, 4};
template <>
inline constexpr NumberTable LayoutOf<engine::Quat>{"Quaternion", {"x", "y", "z", "w"}, 4, 4};
template <>
inline constexpr NumberTable LayoutOf<engine::Color>{"Color", {"r", "g", "b", "a"}, 4, 3};
template <>
inline constexpr NumberTable LayoutOf<engine::Rect>{"Rect", {"x", "y", "width", "height"}, 4, 4};

/// How a bound class is held: itself, or boxed when it is a plain one.
template <class T>
using HeldAs = std::conditional_t<std::derived_from<T, engine::Instance>, T, engine::Boxed<T>>;

}  // namespace detail

/// `Is` tells whether a script value fits, `Get` converts it or throws, `Push` goes the other way. This general form
/// serves the bound classes.
template <class T>
struct Stack {
    static_assert(std::is_class_v<T>, "this type cannot cross to the scripts; see the top of Stack.h");
    using Held = detail::HeldAs<T>;

    static bool Is(lua_State* L, int index) { return detail::ToInstance<Held>(L, index) != nullptr; }

    static T& Get(lua_State* L, int index) {
        Held* held = detail::ToInstance<Held>(L, index);
        if (!held) [[unlikely]]
            detail::Refuse(L, index, typeid(T));
        if constexpr (std::same_as<Held, T>)
            return *held;
        else
            return held->value;
    }

    static void Push(lua_State* L, const T& value) {
        if constexpr (std::derived_from<T, engine::Object>)
            detail::PushObject(L, engine::Ref<T>(const_cast<T&>(value)).Get());
        else
            detail::PushShared(L, std::make_shared<Held>(value));
    }
};

template <class T>
decltype(auto) Get(lua_State* L, int index) {
    return Stack<T>::Get(L, index);
}

template <class T>
void Push(lua_State* L, const T& value) {
    Stack<T>::Push(L, value);
}

template <>
struct Stack<bool> {
    static bool Is(lua_State* L, int index) { return lua_isboolean(L, index); }
    static bool Get(lua_State* L, int index) {
        if (!Is(L, index))
            detail::Refuse(L, index, "a boolean");
        return lua_toboolean(L, index);
    }
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

template <std::floating_point T>
struct Stack<T> {
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) {
        if (!Is(L, index))
            detail::Refuse(L, index, "a number");
        return static_cast<T>(lua_tonumber(L, index));
    }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, value); }
};

/// Any number that fits the width, signed or not, is taken by its bits: scripts have no other way to write a mask.
template <std::integral T>
struct Stack<T> {
    static bool Is(lua_State* L, int index) {
        if constexpr (sizeof(T) == 8)
            return detail::ToWideInteger(L, index).has_value();
        else
            return lua_type(L, index) == LUA_TNUMBER;
    }

    static T Get(lua_State* L, int index) {
        if constexpr (sizeof(T) == 8) {
            if (const auto bits = detail::ToWideInteger(L, index))
                return static_cast<T>(*bits);
        } else if (Is(L, index)) [[likely]] {
            const double number = lua_tonumber(L, index);
            if (number > std::numeric_limits<std::make_signed_t<T>>::min() - 1.0 &&
                number < std::numeric_limits<std::make_unsigned_t<T>>::max() + 1.0) [[likely]]
                return static_cast<T>(static_cast<std::int64_t>(number));
        }
        detail::Refuse(L, index, "an integer in range");
    }

    static void Push(lua_State* L, T value) {
        constexpr std::int64_t Exact = std::int64_t{1} << 53;
        if (std::cmp_greater_equal(value, -Exact) && std::cmp_less_equal(value, Exact))
            lua_pushnumber(L, static_cast<double>(value));
        else
            detail::PushWideInteger(L, std::to_string(value) + (std::is_signed_v<T> ? "LL" : "ULL"));
    }
};

template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
    static bool Is(lua_State* L, int index) { return Stack<int>::Is(L, index); }
    static T Get(lua_State* L, int index) {
        const auto value = static_cast<T>(Stack<int>::Get(L, index));
        if constexpr (engine::NamedEnum<T>)
            if (!engine::ParseEnum<T>(engine::NameOf(value)))
                detail::Refuse(L, index, typeid(T));
        return value;
    }
    static void Push(lua_State* L, T value) { Stack<int>::Push(L, static_cast<int>(value)); }
};

template <class T>
requires std::same_as<T, std::string> || std::same_as<T, std::string_view>
struct Stack<T> {
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static T Get(lua_State* L, int index) {
        if (!Is(L, index))
            detail::Refuse(L, index, "a string");
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return {text, length};
    }
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <class T>
requires(detail::LayoutOf<T>.count > 0) struct Stack<T> {
    static_assert(sizeof(T) == detail::LayoutOf<T>.count * sizeof(float));

    static bool Is(lua_State* L, int index) { return detail::LayoutOf<T>.Is(L, index); }
    static T Get(lua_State* L, int index) {
        T value;
        detail::LayoutOf<T>.Read(L, index, reinterpret_cast<float*>(&value));
        return value;
    }
    static void Push(lua_State* L, const T& value) {
        detail::LayoutOf<T>.Push(L, reinterpret_cast<const float*>(&value));
    }
};

template <>
struct Stack<engine::Ray> {
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static engine::Ray Get(lua_State* L, int index);
    static void Push(lua_State* L, const engine::Ray& ray);
};

template <>
struct Stack<engine::Value> {
    static bool Is(lua_State*, int) { return true; }
    static engine::Value Get(lua_State* L, int index);
    static void Push(lua_State* L, const engine::Value& value);
};

template <>
struct Stack<engine::ValueMap> {
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static engine::ValueMap Get(lua_State* L, int index);
    static void Push(lua_State* L, const engine::ValueMap& map);
};

template <>
struct Stack<const engine::TypeInfo*> {
    static bool Is(lua_State* L, int index);
    static const engine::TypeInfo* Get(lua_State* L, int index);
};

template <std::derived_from<LuaHandle> T>
struct Stack<T> {
    static constexpr int Type = std::same_as<T, LuaTable> ? LUA_TTABLE : LUA_TFUNCTION;

    static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || lua_type(L, index) == Type; }
    static T Get(lua_State* L, int index) {
        if (!Is(L, index))
            detail::Refuse(L, index, Type == LUA_TTABLE ? "a table" : "a function");
        return T(Stack<engine::Value>::Get(L, index));
    }
    static void Push(lua_State* L, const T& handle) { Stack<engine::Value>::Push(L, handle); }
};

template <class T>
struct Stack<engine::Ref<T>> {
    static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || Stack<T>::Is(L, index); }
    static engine::Ref<T> Get(lua_State* L, int index) {
        return lua_isnoneornil(L, index) ? nullptr : &Stack<T>::Get(L, index);
    }
    static void Push(lua_State* L, engine::Ref<T> ref) { detail::PushObject(L, ref.Get()); }
};

template <class T>
struct Stack<OrGone<T>> {
    static bool IsGone(lua_State* L, int index) {
        const detail::Userdata* data = detail::ToUserdata(L, index);
        return data && !data->Held();
    }
    static bool Is(lua_State* L, int index) { return IsGone(L, index) || Stack<engine::Ref<T>>::Is(L, index); }
    static OrGone<T> Get(lua_State* L, int index) {
        return {IsGone(L, index) ? nullptr : Stack<engine::Ref<T>>::Get(L, index)};
    }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    static_assert(std::derived_from<T, engine::Shared>, "a class that is shared with the scripts derives from Shared");

    static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || Stack<T>::Is(L, index); }
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index))
            return nullptr;
        T& held = Stack<T>::Get(L, index);
        return {detail::ToUserdata(L, index)->shared, &held};
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& shared) { detail::PushShared(L, shared); }
};

template <class T>
struct Stack<std::optional<T>> {
    static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || Stack<T>::Is(L, index); }
    static std::optional<T> Get(lua_State* L, int index) {
        return lua_isnoneornil(L, index) ? std::optional<T>() : std::optional<T>(Stack<T>::Get(L, index));
    }
    static void Push(lua_State* L, const std::optional<T>& value) {
        value ? Stack<T>::Push(L, *value) : lua_pushnil(L);
    }
};

template <class List>
requires engine::detail::IsA<List, std::vector> || engine::detail::IsArray<List>
struct Stack<List> {
    using Item = typename List::value_type;

    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }

    static List Get(lua_State* L, int index) {
        if (!Is(L, index))
            detail::Refuse(L, index, "a list");
        List list;
        // A table with holes may claim any length, so the list ends at the first nil.
        for (int i = 1; lua_rawgeti(L, index, i), !lua_isnil(L, -1); ++i) {
            list.push_back(Stack<Item>::Get(L, lua_gettop(L)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return list;
    }

    static void Push(lua_State* L, const List& list) {
        luaL_checkstack(L, 4, "a list");
        lua_createtable(L, static_cast<int>(list.size()), 0);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Stack<Item>::Push(L, list[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
};

template <class Key, class Item>
struct Stack<std::map<Key, Item>> {
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }

    static std::map<Key, Item> Get(lua_State* L, int index) {
        if (!Is(L, index))
            detail::Refuse(L, index, "a table");
        std::map<Key, Item> map;
        for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1))
            map.emplace(Stack<Key>::Get(L, lua_gettop(L) - 1), Stack<Item>::Get(L, lua_gettop(L)));
        return map;
    }

    static void Push(lua_State* L, const std::map<Key, Item>& map) {
        lua_createtable(L, 0, static_cast<int>(map.size()));
        for (const auto& [key, item] : map) {
            Stack<Key>::Push(L, key);
            Stack<Item>::Push(L, item);
            lua_rawset(L, -3);
        }
    }
};

namespace detail {

template <class T>
using StackOf = Stack<std::remove_cvref_t<T>>;

/// Turns the exception being handled into the message of a script error that names the running member.
void PushFailure(lua_State* L, const std::exception& error);
[[noreturn]] void RefuseCount(int given, int least, int most);

/// Calls native code with the arguments on the Lua stack, and pushes what it returns.
template <class Result, class... Parameters>
struct Invoker {
    static constexpr int Most = sizeof...(Parameters);
    static constexpr int Least = [] {
        int count = 0;
        int least = 0;
        ((++count, least = engine::detail::IsA<std::remove_cvref_t<Parameters>, std::optional> ? least : count), ...);
        return least;
    }();

    /// The position of the first argument that does not fit: 0 when all do, and -1 when their count is wrong.
    static int Misfit(lua_State* L) {
        if (lua_gettop(L) < Least || lua_gettop(L) > Most)
            return -1;
        int index = 0;
        return (StackOf<Parameters>::Is(L, ++index) && ...) ? 0 : index;
    }

    template <class F>
    static int Call(lua_State* L, const F& function) {
        try {
            if (const int given = lua_gettop(L); given < Least || given > Most) [[unlikely]]
                RefuseCount(given, Least, Most);
            return Apply(L, function, std::index_sequence_for<Parameters...>());
        } catch (const std::exception& error) {
            PushFailure(L, error);
        }
        return lua_error(L);
    }

    template <class F, std::size_t... Index>
    static int Apply([[maybe_unused]] lua_State* L, const F& function, std::index_sequence<Index...>) {
        using Plain = std::remove_cvref_t<Result>;
        const auto run = [&]() -> decltype(auto) { return function(StackOf<Parameters>::Get(L, Index + 1)...); };
        if constexpr (std::is_void_v<Result>) {
            run();
            return 0;
        } else if constexpr (engine::detail::IsA<Plain, std::tuple> || engine::detail::IsA<Plain, std::pair>) {
            std::apply([L](const auto&... results) { (Push(L, results), ...); }, run());
            return std::tuple_size_v<Plain>;
        } else {
            Stack<Plain>::Push(L, function(StackOf<Parameters>::Get(L, Index + 1)...));
            return 1;
        }
    }
};

/// A script function in the shape of a native callback. Once its state is closed it does nothing.
template <class Result, class... Parameters>
struct ScriptCallback {
    Result operator()(Parameters... arguments) const {
        std::shared_ptr<LuaState> state = function->State();
        if (!state)
            return Result();
        ScriptCall call(std::move(state), sizeof...(Parameters));
        function->Push(call.L);
        (Push(call.L, arguments), ...);
        call.Run();  // the script may drop this callback, so no member is touched from here on
        if constexpr (!std::is_void_v<Result>)
            return Stack<Result>::Get(call.L, call.FirstResult());
    }

    std::shared_ptr<LuaReference> function;
};

/// Pushes a script function that runs `call`, which finds `callback` again with `CallbackOfClosure`.
void PushClosure(lua_State* L, std::string_view name, lua_CFunction call, std::shared_ptr<void> callback);
void* CallbackOfClosure(lua_State* L);

}  // namespace detail

template <class Result, class... Parameters>
struct Stack<std::function<Result(Parameters...)>> {
    using Function = std::function<Result(Parameters...)>;
    using Callback = detail::ScriptCallback<Result, Parameters...>;

    static bool Is(lua_State* L, int index) { return Stack<LuaFunction>::Is(L, index); }

    static Function Get(lua_State* L, int index) {
        const LuaFunction function = Stack<LuaFunction>::Get(L, index);
        return function ? Function(Callback{function.Reference()}) : nullptr;
    }

    static void Push(lua_State* L, const Function& function) {
        const auto call = [](lua_State* caller) {
            return detail::Invoker<Result, Parameters...>::Call(
                caller, *static_cast<const Function*>(detail::CallbackOfClosure(caller)));
        };
        if (!function)
            lua_pushnil(L);
        else if (const Callback* script = function.template target<Callback>())
            script->function->Push(L);
        else
            detail::PushClosure(L, "callback", call, std::make_shared<Function>(function));
    }
};

}  // namespace binding
