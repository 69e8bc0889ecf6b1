#pragma once

#include <memory>
#include <type_traits>

#include "engine/scene/Fields.h"
#include "engine/scene/TypeInfo.h"

namespace engine {

/// A class describes itself once, in a public `static void Describe(TypeBuilder<Itself>& type)`:
///
///     type.Base<Graphic>().Field("sprite", &Image::_sprite).Message<&Image::SetNativeSize>("SetNativeSize");
///
/// A class that adds nothing to its base needs no `Describe` of its own. Fields.h lists what a field can be.
/// Define `Describe` in the .cpp file, so that the header stays cheap to include.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : _type(type) {}

    /// Takes over the fields and messages of a base class.
    template <class B>
    TypeBuilder& Base() {
        _type.base = &TypeOf<B>();
        _type.toBase = [](void* derived) -> void* { return static_cast<B*>(static_cast<T*>(derived)); };
        return *this;
    }

    template <class M, class Holder>
    TypeBuilder& Field(std::string_view name, M Holder::*member) {
        _type.fields.push_back(std::make_unique<MemberField<M>>(member));
        _type.fields.back()->name = name;
        return *this;
    }

    /// Lets `Node::SendMessage` and wired listeners call a member function of at most one parameter by name.
    template <auto Method>
    TypeBuilder& Message(std::string_view name) {
        const auto receive = [](void* receiver, const Value& argument) {
            Deliver(*static_cast<T*>(receiver), Method, argument);
        };
        _type.messages.push_back({name, receive});
        return *this;
    }

private:
    template <class M>
    struct MemberField final : TypeInfo::Field {
        explicit MemberField(M T::*pointer) : member(pointer) {}
        void Read(void* owner, const Value& json, FieldReader& reader) const override {
            ReadField(static_cast<T*>(owner)->*member, json, reader);
        }
        void Copy(void* to, const void* from, const Twins& twins) const override {
            CopyField(static_cast<T*>(to)->*member, static_cast<const T*>(from)->*member, twins);
        }

        M T::*member;
    };

    template <class R, class Holder>
    static void Deliver(T& receiver, R (Holder::*method)(), const Value&) {
        (receiver.*method)();
    }
    template <class R, class Holder, class Parameter>
    static void Deliver(T& receiver, R (Holder::*method)(Parameter), const Value& argument) {
        (receiver.*method)(FromValue<std::remove_cvref_t<Parameter>>(argument));
    }

    TypeInfo& _type;
};

class Component;

namespace detail {

template <class Described>
Described* DescribedBy(void (*)(TypeBuilder<Described>&));

/// A hook counts as overridden when naming it in `T` does not lead to `Component`'s own.
template <class T>
void FindHooks(TypeInfo& type) {
    using Inherited = void (Component::*)();
    type.starts = !requires {
        requires std::same_as<decltype(&T::OnStart), Inherited>;
    };
    type.ticks[0] = !requires {
        requires std::same_as<decltype(&T::OnFixedUpdate), Inherited>;
    };
    type.ticks[1] = !requires {
        requires std::same_as<decltype(&T::OnUpdate), Inherited>;
    };
    type.ticks[2] = !requires {
        requires std::same_as<decltype(&T::OnLateUpdate), Inherited>;
    };
}

template <class T>
TypeInfo BuildTypeInfo() {
    TypeInfo type;
    type.name = ClassName(typeid(T));
    if constexpr (std::derived_from<T, Instance>) {
        type.matches = [](const Instance& instance) { return dynamic_cast<const T*>(&instance) != nullptr; };
        if constexpr (std::is_default_constructible_v<T>)
            type.create = []() -> Instance* { return new T(); };
    }
    if constexpr (std::derived_from<T, Component>) {
        type.isComponent = true;
        FindHooks<T>(type);
    }
    TypeBuilder<T> builder(type);
    if constexpr (requires { T::Describe(builder); })
        T::Describe(builder);
    else if constexpr (requires { DescribedBy(&T::Describe); })
        builder.template Base<std::remove_pointer_t<decltype(DescribedBy(&T::Describe))>>();
    return type;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo type = detail::BuildTypeInfo<T>();
    return type;
}

}  // namespace engine
