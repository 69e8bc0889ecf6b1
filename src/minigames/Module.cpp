/*
 * Registers the types of the mini-games with the engine's type registry: the widgets first, then
 * one call for each game with its controller, its configuration and the parts of its view.
 */
#include "minigames/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "minigames/a10/UIA10.h"
#include "minigames/a10/UICursorFollower.h"
#include "minigames/a10/UIFoodColumn.h"
#include "minigames/a11/UIA11.h"
#include "minigames/a11/UIA11GridFill.h"
#include "minigames/a11/UIA11GridLayout.h"
#include "minigames/a12/UIA12.h"

namespace minigames {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Add<UILevel, UIScore, UITimeCounter>();
    types.Add<UIA10, A10Config, UITracking, UIFoodArea, UIFoodColumn, UIDisk, UIBar, UICursorFollower>();
    types.Add<UIA11, A11Config, Level, UIA11GridCell, UIA11GridLayout, UIA11GridFill>();
    types.Add<UIA12, A12Config, A12LevelConfig, A12CellConfig, A12UICellContainer, A12UICell>();
}

}  // namespace minigames
