/*
 * Deals a level's food out to the stacks that already stand under `matrixRoot`. The config is laid
 * out by column and then row, the nodes by row and then column, so `columns[2].Rows[0]` fills the
 * third stack of the first row.
 */
#include "minigames/a10/UIFoodArea.h"

#include "engine/core/Random.h"

namespace minigames {

using namespace engine;

void UIFoodArea::Describe(TypeBuilder<UIFoodArea>& type) {
    type.Base<Component>().Field("Config", &UIFoodArea::Config).Field("matrixRoot", &UIFoodArea::matrixRoot);
}

void UIFoodArea::InitMatrix(const std::vector<FoodColumnConfig>& columns, const FoodTapHandler& onFoodClicked) const {
    if (!matrixRoot)
        return;
    for (int row = 0; row < std::min(matrixRoot->ChildCount(), MaxRowCount); ++row) {
        const auto hasRow = [row](const FoodColumnConfig& column) { return row < std::ssize(column.Rows); };
        Node& stacks = matrixRoot->Child(row);
        // A row is shown if at least one column reaches down to it.
        stacks.SetActive(std::ranges::any_of(columns, hasRow));
        for (int column = 0; column < stacks.ChildCount(); ++column) {
            // A stack without food is still initialised, with an empty list, which removes the
            // plates and handler of an earlier level.
            const bool filled = column < std::ssize(columns) && hasRow(columns[column]);
            if (const Ref<UIFoodColumn> stack = stacks.Child(column).Get<UIFoodColumn>())
                stack->Init(filled ? columns[column].Rows[row].Foods : A10Config::Names(), onFoodClicked);
        }
    }
}

void UIFoodArea::Test() const {
    if (!Config || Config->Levels.empty())
        return;
    if (const auto& level = Config->Levels[The<Random>().Range(0, static_cast<int>(Config->Levels.size()))])
        InitMatrix(level->Foods);
}

}  // namespace minigames
