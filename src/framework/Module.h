#pragma once

namespace engine {
class TypeRegistry;
}

/// The application framework: services by type, procedures, events, forms, entities, sounds and resources with their
/// update.
namespace framework {

void RegisterTypes(engine::TypeRegistry& types);

}  // namespace framework
