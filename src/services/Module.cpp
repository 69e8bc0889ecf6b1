/*
 * Registers the types of the platform bridges with the engine, and opens the services to Lua by
 * passing one state through the SDK, bridge and network binders in turn.
 */
#include "services/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "services/bridges/ALiManager.h"
#include "services/bridges/ByteDanceManager.h"
#include "services/bridges/CorvaneManager.h"
#include "services/bridges/PhoneNumManager.h"
#include "services/bridges/TencentManager.h"

namespace services {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Add<ALiManager, ByteDanceManager, ByteDanceUI, CorvaneManager, PhoneNumManager, TencentManager>();
}

void Bind(binding::LuaState& lua) {
    BindSdk(lua);
    BindBridges(lua);
    BindNet(lua);
}

}  // namespace services
