#pragma once

#include "binding/ClassRegistry.h"
#include "binding/ScriptEvent.h"
#include "binding/Stack.h"
#include "engine/core/Engine.h"

namespace binding {
namespace detail {

/// A member or function pointer as a type that can be called.
template <auto Pointer>
struct Direct {
    template <class... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const {
        return std::invoke(Pointer, std::forward<Arguments>(arguments)...);
    }
};

/// The `Invoker` for a pointer; a member is called on a `Self`.
template <class Self, class R, class... P>
Invoker<R, P...> InvokerOf(R (*)(P...));
template <class Self, class R, class C, class... P>
Invoker<R, Self&, P...> InvokerOf(R (C::*)(P...));
template <class Self, class R, class C, class... P>
Invoker<R, Self&, P...> InvokerOf(R (C::*)(P...) const);

template <class R, class C, class... P>
Invoker<R, P...> InvokerOfLambda(R (C::*)(P...) const);

template <class Invoker, class F>
ClassRegistry::Overload MakeOverload() {
    static_assert(std::is_empty_v<F>, "a bound lambda captures nothing");
    return {[](lua_State* L) { return Invoker::Call(L, F{}); }, Invoker::Misfit};
}

/// Reads a getter's number or flag without the Lua API, so that the scripts' compiler can call it inside their loops.
/// It answers 1, and leaves the usual path to say why, when the object is not one that it reads or the getter throws.
template <class Invoker, class F>
struct PlainReader;

template <class R, class Self, class F>
struct PlainReader<Invoker<R, Self&>, F> {
    using Result = std::remove_cvref_t<R>;
    static_assert((std::is_arithmetic_v<Result> || std::is_enum_v<Result>)&&(sizeof(Result) <= 4 ||
                                                                             std::is_floating_point_v<Result>),
                  "a plain property is a flag, a number or an enum, and fits into a double");
    static constexpr bool IsFlag = std::same_as<Result, bool>;

    static int Read(void* payload, double* out) noexcept {
        using Held = HeldAs<std::remove_cv_t<Self>>;
        const auto* data = static_cast<const Userdata*>(payload);
        if (data->mark != &Userdata::Mark)
            return 1;
        Held* held = InstanceIn<Held>(*data);
        if (!held)
            return 1;
        try {
            Self* self = nullptr;
            if constexpr (std::same_as<Held, std::remove_cv_t<Self>>)
                self = held;
            else
                self = &held->value;
            if constexpr (std::is_enum_v<Result>)
                *out = static_cast<int>(F{}(*self));
            else
                *out = static_cast<double>(F{}(*self));
            return 0;
        } catch (...) {
            return 1;
        }
    }
};

}  // namespace detail

/// Shows a class to the scripts, a line a member:
///
///     Class<GameRandom>(lua, "GameRandom")
///         .Constructor<std::uint32_t>()
///         .Method<&GameRandom::Random100>("Random100")
///         .Method("Roll", [](GameRandom& self, int sides) { return self.Random100() % sides; });
///
/// Members that share a name are overloads, tried in the order given. A name with dots lies under that path, and a
/// class may be opened again to add members. `Class<>` has only static members. Stack.h lists the types that cross.
template <class T = void>
class Class {
public:
    Class(LuaState& lua, const std::string& name) : _registry(lua.Classes()), _class(Declare(name)) {}

    /// Inherits the methods and properties of a class that is already bound.
    template <class B>
    Class& Base() {
        _registry.Derive(_class, typeid(detail::HeldAs<B>));
        return *this;
    }

    /// `X.New(...)`.
    template <class... Parameters>
    Class& Constructor() {
        return Function("New", [](Parameters... arguments) {
            if constexpr (std::derived_from<T, engine::Shared>)
                return std::make_shared<T>(std::move(arguments)...);
            else
                return T(std::move(arguments)...);
        });
    }

    /// `x:Name(...)`: a member function, or a function that takes the object first.
    template <auto Pointer>
    Class& Method(const char* name) {
        return Define<Pointer>(MemberKind::Method, name);
    }
    template <class Lambda>
    Class& Method(const char* name, Lambda) {
        return Define<Lambda>(MemberKind::Method, name);
    }

    /// `X.Name(...)`.
    template <auto Pointer>
    Class& Function(const char* name) {
        return Define<Pointer>(MemberKind::Function, name);
    }
    template <class Lambda>
    Class& Function(const char* name, Lambda) {
        return Define<Lambda>(MemberKind::Function, name);
    }

    /// `x.name`, read through a getter and, when there is one, written through a setter.
    template <auto Getter, auto... Setter>
    Class& Property(const char* name) {
        (Define<Setter>(MemberKind::Setter, name), ...);
        return Define<Getter>(MemberKind::Getter, name);
    }
    template <class Getter, class... Setter>
    Class& Property(const char* name, Getter, Setter...) {
        (Define<Setter>(MemberKind::Setter, name), ...);
        return Define<Getter>(MemberKind::Getter, name);
    }

    /// A property whose getter only reads a flag or a number of the object: it neither logs, throws nor reaches the
    /// scripts. Reading it costs a script about what a field of a table does.
    template <auto Getter, auto... Setter>
    Class& PlainProperty(const char* name) {
        Property<Getter, Setter...>(name);
        using Reader = detail::PlainReader<decltype(detail::InvokerOf<T>(Getter)), detail::Direct<Getter>>;
        _registry.DefinePlainGetter(_class, name, Reader::Read, Reader::IsFlag);
        return *this;
    }

    /// `X.name`.
    template <auto Getter, auto... Setter>
    Class& StaticProperty(const char* name) {
        (Define<Setter>(MemberKind::StaticSetter, name), ...);
        return Define<Getter>(MemberKind::StaticGetter, name);
    }
    template <class Getter, class... Setter>
    Class& StaticProperty(const char* name, Getter, Setter...) {
        (Define<Setter>(MemberKind::StaticSetter, name), ...);
        return Define<Getter>(MemberKind::StaticGetter, name);
    }

    /// A data member that the scripts can only read.
    template <auto Member, class Self = T>
    Class& ReadOnly(const char* name) {
        return Property(
            name, [](Self & self) -> const auto& { return self.*Member; });
    }

    template <auto Member, class Self = T>
    Class& Field(const char* name) {
        using Type = std::remove_cvref_t<decltype(std::declval<Self&>().*Member)>;
        const auto set = [](Self& self, Type value) { self.*Member = std::move(value); };
        return ReadOnly<Member>(name).template Define<decltype(set)>(MemberKind::Setter, name);
    }

    /// `X.name` for a member of the record that holds a class's class-wide state (see `engine::The`).
    template <class State, auto Member>
    Class& StaticField(const char* name) {
        using Type = std::remove_cvref_t<decltype(std::declval<State&>().*Member)>;
        return StaticProperty(
            name, []() -> const Type& { return engine::The<State>().*Member; },
            [](Type value) { engine::The<State>().*Member = std::move(value); });
    }

    /// `x.name:AddListener(f)`, with `RemoveListener`, `RemoveAllListeners` and `Invoke`.
    template <auto Member, class Self = T>
    Class& Event(const char* name) {
        const auto get = [](lua_State* L) {
            return detail::Invoker<std::shared_ptr<ScriptEvent>, Self&>::Call(
                L, [L](Self& self) { return ScriptEvent::For(self.*Member, Get<engine::Value>(L, 1)); });
        };
        _registry.Define(_class, MemberKind::Getter, name, {get, detail::Invoker<void, Self&>::Misfit});
        return *this;
    }

    Class& Constant(std::string_view name, const engine::Value& value) {
        _registry.DefineConstant(_class, name, value);
        return *this;
    }

private:
    ClassRegistry::Class& Declare(const std::string& name) {
        if constexpr (std::is_void_v<T>) {
            return _registry.Declare(name, nullptr, nullptr, nullptr);
        } else {
            const engine::TypeInfo& type = engine::TypeOf<detail::HeldAs<T>>();
            return _registry.Declare(name, &typeid(detail::HeldAs<T>), type.matches, &type);
        }
    }

    template <auto Pointer>
    Class& Define(MemberKind kind, const char* name) {
        using Invoker = decltype(detail::InvokerOf<T>(Pointer));
        _registry.Define(_class, kind, name, detail::MakeOverload<Invoker, detail::Direct<Pointer>>());
        return *this;
    }

    template <class Lambda>
    Class& Define(MemberKind kind, const char* name) {
        using Invoker = decltype(detail::InvokerOfLambda(&Lambda::operator()));
        _registry.Define(_class, kind, name, detail::MakeOverload<Invoker, Lambda>());
        return *this;
    }

    ClassRegistry& _registry;
    ClassRegistry::Class& _class;
};

/// Shows an enum as a table of its numbers.
template <engine::NamedEnum E>
void Enum(LuaState& lua, const std::string& name) {
    Class<> table(lua, name);
    for (const auto& [key, number] : engine::SplitEnumNames(EnumNames(E{})))
        table.Constant(key, number);
}

}  // namespace binding
