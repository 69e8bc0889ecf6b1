#pragma once

#include "minigames/a10/UIFoodColumn.h"

namespace minigames {

/// The food on offer: up to three rows of stacks.
class UIFoodArea final : public engine::Component {
public:
    static constexpr int MaxRowCount = 3;

    static void Describe(engine::TypeBuilder<UIFoodArea>& type);

    void InitMatrix(const std::vector<FoodColumnConfig>& columns, const FoodTapHandler& onFoodClicked = {}) const;
    /// For authoring: the food of a random level.
    void Test() const;

    std::shared_ptr<A10Config> Config;
    /// Its first children are the rows, and theirs the stacks.
    engine::Ref<engine::Node> matrixRoot;
};

}  // namespace minigames
