/*
 * Gives Lua scripts the engine's general services and its assets, then calls on the scene and UI
 * bindings to complete the surface. A class bound without a C++ type is just a named set of
 * functions and properties. Their lambdas look the service up at each call and keep no pointer to
 * it, so a script reaches the engine that is running at that moment.
 */
#include "binding/Class.h"
#include "binding/Module.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"

namespace binding {
namespace {

using namespace engine;
using Text = std::string_view;

void BindWorld(LuaState& lua) {
    Class<>(lua, "Engine")
        .Function("Quit", [] { Engine::Current().Quit(); })
        .Function("LogWarning", [](Text text) { LogWarning(text); })
        .Function("LogError", [](Text text) { LogError(text); })
        .Function("IsAlive", [](const Value& value) { return !value.IsNull(); })
        .Function("Destroy", [](OrGone<Object> object) { Destroy(object); })
        .Function("Random", [](int min, int max) { return The<Random>().Range(min, max); })
        .StaticProperty("contentFolder", [] { return The<Environment>().contentFolder; })
        .StaticProperty("persistentFolder", [] { return The<Environment>().PersistentFolder(); });

    // Scale has a setter as its second function; the other entries have a getter alone and can
    // only be read.
    Class<>(lua, "Time")
        .StaticProperty("now", [] { return The<Time>().Now(); })
        .StaticProperty("unscaledNow", [] { return The<Time>().UnscaledNow(); })
        .StaticProperty("frame", [] { return The<Time>().Frame(); })
        .StaticProperty(
            "scale", [] { return The<Time>().Scale(); }, [](float scale) { The<Time>().SetScale(scale); });

    Enum<Orientation>(lua, "Orientation");
    Enum<ColorFormat>(lua, "ColorFormat");
    Class<>(lua, "Screen")
        .StaticProperty("width", [] { return The<Screen>().Width(); })
        .StaticProperty("height", [] { return The<Screen>().Height(); })
        .StaticProperty("safeArea", [] { return The<Screen>().SafeArea(); });

    // Both getters take the fallback as a required argument, so a script states what it wants for
    // a key.
    Class<>(lua, "Preferences")
        .Function("GetInt", [](Text key, int fallback) { return The<Preferences>().GetInt(key, fallback); })
        .Function("SetInt", [](Text key, int value) { The<Preferences>().SetInt(key, value); })
        .Function("GetString", [](Text key, Text fallback) { return The<Preferences>().GetString(key, fallback); })
        .Function("SetString", [](Text key, Text value) { The<Preferences>().SetString(key, value); })
        .Function("Save", [] { The<Preferences>().Save(); });
}

// Asset comes first because the classes after it, apart from Bundle, name it as their base and
// share its name property.
void BindAssets(LuaState& lua) {
    Class<Asset>(lua, "Asset")
        .Function("Load", [](Text path) { return The<Assets>().Load<Asset>(path); })
        .ReadOnly<&Asset::name>("name");
    Class<TextAsset>(lua, "TextAsset").Base<Asset>().ReadOnly<&TextAsset::bytes>("bytes");
    // A call without a parent passes a null node on to Create.
    Class<Template>(lua, "Template")
        .Base<Asset>()
        .Method("Create",
                [](Template& self, std::optional<Ref<Node>> parent) { return self.Create(parent.value_or(nullptr)); });
    Class<Texture>(lua, "Texture")
        .Base<Asset>()
        .Property<&Texture::Width>("width")
        .Property<&Texture::Height>("height")
        .Method<&Texture::EncodePng>("EncodePng");
    // The texture and the rectangle can be read but not replaced, so a script changes a picture by
    // assigning another sprite.
    Class<Sprite>(lua, "Sprite").Base<Asset>().ReadOnly<&Sprite::texture>("texture").ReadOnly<&Sprite::rect>("rect");
    Class<Material>(lua, "Material").Base<Asset>().StaticProperty<&Material::Grey>("grey");
    Class<Bundle>(lua, "Bundle")
        .Property<&Bundle::Name>("name")
        .Method<&Bundle::Contains>("Contains")
        .Method<&Bundle::Find>("Find");
}

}  // namespace

// The scene's bindings include Component, the base of many UI classes, and therefore run before
// those of the UI. Keep a base ahead of whatever names it when adding a class.
void BindEngine(LuaState& lua) {
    BindWorld(lua);
    BindAssets(lua);
    detail::BindScene(lua);
    detail::BindUi(lua);
}

}  // namespace binding
