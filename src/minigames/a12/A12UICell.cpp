/*
 * Registers the size and level of a cell, and the list of cells that merging can produce, under
 * the names by which data refers to them.
 */
#include "minigames/a12/A12UICell.h"

namespace minigames {

using namespace engine;

void A12UICell::Describe(TypeBuilder<A12UICell>& type) {
    type.Base<Component>()
        .Field("Width", &A12UICell::Width)
        .Field("Height", &A12UICell::Height)
        .Field("Level", &A12UICell::Level);
}

void A12CellConfig::Describe(TypeBuilder<A12CellConfig>& type) {
    type.Field("Cells", &A12CellConfig::Cells);
}

}  // namespace minigames
