#pragma once

namespace engine {
class TypeRegistry;
}

/// The merge game. It lives in one form, starts itself when that is shown, and calls no other module.
namespace merge {

void RegisterTypes(engine::TypeRegistry& types);

}  // namespace merge
