/*
 * Keeps the enabled lights in a shared list, in the order of enabling, and takes the main light
 * from its front.
 */
#include "engine/scenery/Light.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {
namespace {

struct EnabledLights {
    std::vector<Light*> list;
};

}  // namespace

void Light::Describe(TypeBuilder<Light>& type) {
    type.Base<Component>().Field("ambient", &Light::ambient);
}

Ref<Light> Light::Main() {
    const std::vector<Light*>& lights = The<EnabledLights>().list;
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    The<EnabledLights>().list.push_back(this);
}

void Light::OnDisable() {
    // When the front light goes, the one enabled next after it becomes the main light.
    std::erase(The<EnabledLights>().list, this);
}

}  // namespace engine
