#include "engine/Module.h"

#include "engine/assets/Asset.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterTypes(TypeRegistry& types) {
    types.Add<TextAsset>();
}

}  // namespace engine
