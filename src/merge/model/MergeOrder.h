#pragma once

#include <vector>

#include "merge/model/MergeGrid.h"

namespace merge {

/// What an order asks for: one material type for each item, in the order shown. An empty one stands for no order.
struct MergeOrderDefinition {
    static void Describe(engine::TypeBuilder<MergeOrderDefinition>& type);

    /// With every type brought into the catalogue.
    static MergeOrderDefinition Clamped(MergeOrderDefinition order, int materialTypeCount);
    static MergeOrderDefinition Clamped(int typeA, int typeB, int materialTypeCount);
    bool IsWellFormed(const MergeGameConfig* config) const;

    std::vector<int> materials;
};

struct OrderProgress {
    /// A flag for each item, or none when the order cannot be evaluated. Those of one material fill from the left.
    std::vector<bool> eachSlotOk;
    bool orderComplete = false;
};

namespace MergeOrderDefinitionExt {

/// A type outside the catalogue gives -1.
std::vector<int> GetMaterialIndices(const MergeOrderDefinition& order, const MergeGameConfig* config);

}  // namespace MergeOrderDefinitionExt

namespace MergeOrderEvaluation {

OrderProgress GetProgress(const MergeGrid* grid, const MergeGameConfig* config, const MergeOrderDefinition& order);
/// Locked and boxed items count like any other.
int CountIndex(const MergeGrid& grid, int index);

}  // namespace MergeOrderEvaluation
}  // namespace merge
