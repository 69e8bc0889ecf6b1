/*
 * Adds the game's types to the registry it is given, one line per area: the manager, board,
 * orders, tutorial and story. A new type of this module that has to be known to the registry needs
 * an entry here.
 */
#include "merge/Module.h"

#include "engine/scene/TypeRegistry.h"
#include "merge/GameManager.h"
#include "merge/board/MergeGridView.h"
#include "merge/orders/MergeOrdersView.h"
#include "merge/story/MergeGameplayStoryController.h"
#include "merge/story/RewardUISpineController.h"
#include "merge/tutorial/MergeConfigurableTutorial.h"

namespace merge {

void RegisterTypes(engine::TypeRegistry& types) {
    types.Add<GameManager, MergeGameConfig>();
    types.Add<MergeGridView, MergeGridCellView, MergeGridCellDrag>();
    types.Add<MergeOrdersView, MergeOrderRowUI, MergeOrderItemCell>();
    types.Add<MergeConfigurableTutorial, TutorialConfig, TutorialMask, FingerPointer, TutorialClickRelay>();
    types.Add<MergeGameplayStoryController, RewardUISpineController>();
}

}  // namespace merge
