/*
 * Exposes the three game controllers to Lua under their class names, with one shared set of
 * methods and the exit event.
 */
#include "binding/Class.h"
#include "minigames/Module.h"
#include "minigames/a10/UIA10.h"
#include "minigames/a11/UIA11.h"
#include "minigames/a12/UIA12.h"

namespace minigames {
namespace {

// The member pointers are taken from the concrete controller, so a class that lacks one of them
// does not compile.
template <class Controller>
void BindController(binding::LuaState& lua, const std::string& name) {
    binding::Class<Controller>(lua, name)
        .template Base<engine::Component>()
        .template Method<&Controller::Init>("Init")
        .template Method<&Controller::Pause>("Pause")
        .template Method<&Controller::Resume>("Resume")
        .template Method<&Controller::ResetGame>("ResetGame")
        .template Event<&Controller::onGameExit>("onGameExit");
}

}  // namespace

void Bind(binding::LuaState& lua) {
    BindController<UIA10>(lua, "UIA10");
    BindController<UIA11>(lua, "UIA11");
    BindController<UIA12>(lua, "UIA12");
}

}  // namespace minigames
