#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace minigames {

/// A piece of the sliding-merge game, which covers one slot or several.
class A12UICell final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<A12UICell>& type);

    int Width = 0;
    int Height = 0;
    int Level = 0;
};

/// The cells that merging produces.
struct A12CellConfig final : engine::Asset {
    static void Describe(engine::TypeBuilder<A12CellConfig>& type);

    std::vector<engine::Ref<A12UICell>> Cells;
};

}  // namespace minigames
