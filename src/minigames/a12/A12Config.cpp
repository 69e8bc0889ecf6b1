/*
 * Registers the fields of a level's target and the list of levels under fixed names, each bound to
 * its member, so a name here has to match the one used in the stored data.
 */
#include "minigames/a12/A12Config.h"

namespace minigames {

using namespace engine;

void A12LevelConfig::Describe(TypeBuilder<A12LevelConfig>& type) {
    type.Base<Component>()
        .Field("TargetType", &A12LevelConfig::TargetType)
        .Field("TargetLevel", &A12LevelConfig::TargetLevel)
        .Field("Count", &A12LevelConfig::Count)
        .Field("TargetCell", &A12LevelConfig::TargetCell)
        .Field("Step", &A12LevelConfig::Step)
        .Field("Timeout", &A12LevelConfig::Timeout);
}

void A12Config::Describe(TypeBuilder<A12Config>& type) {
    type.Field("Levels", &A12Config::Levels);
}

}  // namespace minigames
