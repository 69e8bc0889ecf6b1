/*
 * Adds the framework's service and resource types to the engine's type registry that the caller
 * passes in, so that the registry knows them by type.
 */
#include "framework/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "framework/services/Entities.h"
#include "framework/services/EventBus.h"
#include "framework/services/Forms.h"
#include "framework/services/Procedures.h"
#include "framework/services/Scenes.h"
#include "framework/services/Sounds.h"
#include "framework/services/Stores.h"
#include "framework/services/Transfers.h"

namespace framework {

void RegisterTypes(engine::TypeRegistry& types) {
    // Add takes the types themselves as template arguments, so a new service needs its header
    // included above and its name in one of these two lists.
    types.Add<Core, EventBus, StateMachines, Procedures, Resources, Scenes, Forms, Entities, Sounds, Downloads,
              WebRequests>();
    types.Add<ConfigStore, DataTree, DataTables, Diagnostics, Localization, Channels, Pools, SettingStore, FileStore>();
}

}  // namespace framework
