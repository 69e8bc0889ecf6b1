#pragma once

#include "binding/Class.h"
#include "host/base/MonoSingleton.h"

namespace host {

/// Opens the script class of a `MonoSingleton`, with `instance`, `Create` and `Init`.
template <class T>
binding::Class<T> SingletonClass(binding::LuaState& lua, const std::string& name) {
    binding::Class<T> bound(lua, name);
    bound.template Base<engine::Component>()
        .template StaticProperty<&T::instance>("instance")
        .template Method<&MonoSingleton<T>::Create>("Create")
        .template Method<&MonoSingleton<T>::Init>("Init");
    return bound;
}

}  // namespace host
