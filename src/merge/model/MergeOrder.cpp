/*
 * Cleans up order definitions and measures them against the board. Orders hold material types and
 * cells hold indices, so GetProgress translates each type through the config and then counts the
 * cells with that index. Nothing is stored between calls.
 */
#include "merge/model/MergeOrder.h"

#include "engine/scene/TypeBuilder.h"

namespace merge {

void MergeOrderDefinition::Describe(engine::TypeBuilder<MergeOrderDefinition>& type) {
    type.Field("materials", &MergeOrderDefinition::materials);
}

MergeOrderDefinition MergeOrderDefinition::Clamped(MergeOrderDefinition order, int materialTypeCount) {
    // Types run from 1 to the count: with 8 materials, 0 becomes 1 and 12 becomes 8. The inner max
    // keeps the range valid for an empty catalogue.
    for (int& type : order.materials)
        type = engine::Clamp(type, 1, std::max(materialTypeCount, 1));
    return order;
}

MergeOrderDefinition MergeOrderDefinition::Clamped(int typeA, int typeB, int materialTypeCount) {
    return Clamped({{typeA, typeB}}, materialTypeCount);
}

bool MergeOrderDefinition::IsWellFormed(const MergeGameConfig* config) const {
    return config && !materials.empty() &&
           std::ranges::all_of(materials, [config](int type) { return config->TypeToIndex(type) >= 0; });
}

std::vector<int> MergeOrderDefinitionExt::GetMaterialIndices(const MergeOrderDefinition& order,
                                                             const MergeGameConfig* config) {
    std::vector<int> indices;
    if (config)
        for (const int type : order.materials)
            indices.push_back(config->TypeToIndex(type));
    return indices;
}

OrderProgress MergeOrderEvaluation::GetProgress(const MergeGrid* grid, const MergeGameConfig* config,
                                                const MergeOrderDefinition& order) {
    if (!grid || !order.IsWellFormed(config))
        return {};
    // Starting from true cannot make an empty order complete, since IsWellFormed has already
    // turned it away.
    OrderProgress progress{.orderComplete = true};
    for (auto item = order.materials.begin(); item != order.materials.end(); ++item) {
        // Each repeat of a type needs one more cell. For {3, 3, 5} with one cell of type 3 and one
        // of type 5, the earlier repeats are 0, 1, 0, so the flags become true, false, true.
        const bool present =
            CountIndex(*grid, config->TypeToIndex(*item)) > std::count(order.materials.begin(), item, *item);
        progress.eachSlotOk.push_back(present);
        progress.orderComplete &= present;
    }
    return progress;
}

int MergeOrderEvaluation::CountIndex(const MergeGrid& grid, int index) {
    int count = 0;
    for (int key = 0; key < grid.CellCount(); ++key)
        count += grid.GetCell(CellOfKey(key, grid.Columns())) == index;
    return count;
}

}  // namespace merge
