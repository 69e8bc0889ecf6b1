/*
 * Gathers the type registrations and script bindings of the separate modules into the running
 * engine. It needs an engine that already exists and has to run before the first scene loads.
 */
#include "app/Modules.h"

#include "binding/Module.h"
#include "engine/Module.h"
#include "engine/core/Engine.h"
#include "engine/scene/TypeRegistry.h"
#include "framework/Module.h"
#include "host/Module.h"
#include "host/script/LuaHost.h"
#include "host/startup/Module.h"
#include "merge/Module.h"
#include "minigames/Module.h"
#include "services/Module.h"
#include "widgets/Module.h"

namespace app {

void RegisterModules() {
    engine::TypeRegistry& types = engine::The<engine::TypeRegistry>();
    engine::RegisterTypes(types);
    framework::RegisterTypes(types);
    host::RegisterTypes(types);
    services::RegisterTypes(types);
    merge::RegisterTypes(types);
    widgets::RegisterTypes(types);
    host::startup::RegisterTypes(types);
    minigames::RegisterTypes(types);

    // The assignment replaces the whole list, so a module's binding function has to be named here
    // to be part of it. The merge module registers types but adds no binding.
    engine::The<host::ScriptSurface>().modules = {
        binding::BindEngine, host::Bind, services::Bind, widgets::Bind, host::startup::Bind, minigames::Bind,
    };
}

}  // namespace app
