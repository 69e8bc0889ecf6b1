#include "app/Modules.h"

#include "engine/Module.h"
#include "engine/core/Engine.h"
#include "engine/scene/TypeRegistry.h"

namespace app {

void RegisterModules() {
    engine::TypeRegistry& types = engine::The<engine::TypeRegistry>();
    engine::RegisterTypes(types);
}

}  // namespace app
