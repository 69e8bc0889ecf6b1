#pragma once

namespace engine {
class TypeRegistry;
}

namespace framework {

void RegisterTypes(engine::TypeRegistry& types);

}  // namespace framework
