/*
 * Turns an environment into a running game: it merges the settings, starts the engine on them,
 * adds the modules, the Android side and the built-in bundle, and loads the first scene. The
 * environment is moved into the engine, so the later steps read it back from there. The
 * constructor's order matters, since its steps look their services up in the running engine.
 */
#include "app/Application.h"

#include "app/DesktopAndroid.h"
#include "app/Modules.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Threads.h"
#include "engine/render/GlContext.h"
#include "engine/scene/Scene.h"
#include "framework/resources/Resources.h"
#include "host/base/ProjectSetting.h"
#include "host/startup/Init.h"

namespace app {
namespace {

using namespace engine;

constexpr const char* BuiltInBundle = "/builtin.dat";
constexpr const char* FirstScene = "Consent";

// The content's file is the base and the caller's settings win: a=1 and b=2 in the file under a
// given b=3 yield a=1 and b=3. The bundle is looked for first, so that a wrong folder is reported
// as such and not as a missing settings file.
Environment WithContentSettings(Environment environment) {
    if (!FileExists(environment.contentFolder + BuiltInBundle))
        throw Error("{} is not a packed content folder", environment.contentFolder);
    ValueMap settings = ReadSettings(environment.contentFolder + "/settings.json");
    settings.Merge(environment.settings);
    environment.settings = std::move(settings);
    return environment;
}

/// Throws for a setting that does not fit, which would otherwise show only once the player has consented.
void CheckSettings() {
    host::ProjectSetting().ApplySettings();
    framework::Resources::ModeFromSettings();
}

}  // namespace

ValueMap ReadSettings(const std::string& path) {
    const Value json = ParseJson(ReadFile(path), path);
    if (!json.IsMap())
        throw Error("{}: the settings must be a JSON object", path);
    // One nested value rejects the whole file, while an empty object passes.
    for (const auto& [key, value] : json.AsMap())
        if (value.IsMap() || value.IsList())
            throw Error("{}: {} must be a text, a number or a boolean", path, key);
    return json.AsMap();
}

Application::Application(Environment environment) : _engine(WithContentSettings(std::move(environment))) {
    if (!The<Environment>().headless) {
        StartThreadPool();  // while no library is loading, so that the first frame's work has its threads at once
        _driverLoading = GlContext::LoadDriverAhead();
    }
    if (const std::string& data = The<Environment>().dataFolder; !data.empty())
        MakePrivateFolder(data);
    CheckSettings();
    // The types and the Android side are in place before the first scene loads.
    RegisterModules();
    _engine.Provide<AndroidSide>(std::make_shared<DesktopAndroid>());
    host::SkipEngineLogo::BeforeSplashScreen();
    The<Assets>().Mount(Bundle::FromFile(The<Environment>().contentFolder + BuiltInBundle));
    The<Scene>().Load(FirstScene);
}

}  // namespace app
