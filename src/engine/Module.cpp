#include "engine/Module.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Bundle.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void RegisterTypes(TypeRegistry& types) {
    types.Add<TextAsset, BundleManifest>();
    types.Add<AudioGroup, AudioListener, AudioSource>();
    AudioClip::AddLoaders(The<Assets>());
}

}  // namespace engine
