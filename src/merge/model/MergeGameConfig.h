#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
class Sprite;
}

namespace merge {

enum class MergeMaterialFlags { None = 0, Producer = 1, Merge = 2 };
constexpr std::string_view EnumNames(MergeMaterialFlags) {
    return "None Producer Merge Producer|Merge";
}

enum class LockState { Unlocked, Locked, Box };
constexpr std::string_view EnumNames(LockState) {
    return "Unlocked Locked Box";
}

/// One kind of item on a merge board, as the board's description lists it.
struct MergeMaterial {
    static void Describe(engine::TypeBuilder<MergeMaterial>& builder);

    int type = 0;
    std::shared_ptr<engine::Sprite> icon;
    MergeMaterialFlags flags = MergeMaterialFlags::None;
    /// One is drawn for each tap, so repeating a type weights it.
    std::vector<int> producibleTypes;
    /// Outside the catalogue, two of this material give the next one.
    int mergeResultType = 0;
};

/// The fixed description of a merge board: its size, its materials and what lies on it at the start.
///
/// Authored data names a material by its *type*, counted from 1. The board and its events name it by its *index*,
/// counted from 0. A query about a material that does not exist gives a neutral answer.
class MergeGameConfig final : public engine::Asset {
public:
    struct InitialPlacement {
        static void Describe(engine::TypeBuilder<InitialPlacement>& type);

        int cellIndex = 0;     ///< row by row from the top left
        int materialType = 0;  ///< 0 or less leaves the cell empty
        LockState lockState = LockState::Unlocked;
    };

    static void Describe(engine::TypeBuilder<MergeGameConfig>& type);
    void OnLoaded() override { Validate(); }
    /// Brings hand-written values into range. Throws for a board too large to be meant.
    void Validate();

    /// Never less than 2.
    int MaterialTypeCount() const;
    /// -1 for a type outside the catalogue.
    int TypeToIndex(int materialType) const;
    std::shared_ptr<engine::Sprite> GetIcon(int index) const;
    MergeMaterialFlags GetFlags(int index) const;
    bool HasFlag(int index, MergeMaterialFlags flag) const;
    std::span<const int> GetProducibleTypes(int index) const;

    /// The material index that the cell starts with, -1 if it is placed empty. The last placement of a cell counts.
    std::optional<int> TryGetInitialPlacementAtIndex(int cellIndex) const;
    LockState GetPlacementLockState(int cellIndex) const;
    bool IsPlacementLocked(int cellIndex) const { return GetPlacementLockState(cellIndex) == LockState::Locked; }
    bool IsPlacementBox(int cellIndex) const { return GetPlacementLockState(cellIndex) == LockState::Box; }

    /// The result that a material's own record names for two of itself.
    std::optional<int> AllowsMergePair(int fromIndex, int withIndex) const;
    std::optional<int> TryGetMergeResult(int indexA, int indexB) const;

    int columns = 7;
    int rows = 9;
    std::vector<std::optional<MergeMaterial>> materials;
    std::vector<InitialPlacement> initialPlacements;

private:
    const MergeMaterial* FindMaterial(int index) const;
    const InitialPlacement* FindPlacement(int cellIndex) const;
};

}  // namespace merge
