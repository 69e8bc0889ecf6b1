#include "engine/Module.h"

#include "engine/assets/Bundle.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterTypes(TypeRegistry& types) {
    types.Add<TextAsset, BundleManifest>();
}

}  // namespace engine
