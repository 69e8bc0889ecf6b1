/*
 * Holds the rules of a board description: it registers the fields, brings loaded values into range
 * and answers lookups by material index or cell. Validate runs on loading and may change or add
 * entries, while the queries only read. They rest on FindMaterial and FindPlacement, whose null
 * result becomes the neutral answer.
 */
#include "merge/model/MergeGameConfig.h"

#include "engine/render/Sprite.h"
#include "engine/scene/TypeBuilder.h"

namespace merge {

using namespace engine;

namespace {

// With at least two types, the range from 1 to count - 1 that Validate clamps to is never empty.
constexpr int FewestTypes = 2;
constexpr std::int64_t MostCells = 10000;

}  // namespace

void MergeMaterial::Describe(TypeBuilder<MergeMaterial>& builder) {
    builder.Field("type", &MergeMaterial::type)
        .Field("icon", &MergeMaterial::icon)
        .Field("flags", &MergeMaterial::flags)
        .Field("producibleTypes", &MergeMaterial::producibleTypes)
        .Field("mergeResultType", &MergeMaterial::mergeResultType);
}

void MergeGameConfig::InitialPlacement::Describe(TypeBuilder<InitialPlacement>& type) {
    type.Field("cellIndex", &InitialPlacement::cellIndex)
        .Field("materialType", &InitialPlacement::materialType)
        .Field("lockState", &InitialPlacement::lockState);
}

void MergeGameConfig::Describe(TypeBuilder<MergeGameConfig>& type) {
    type.Field("columns", &MergeGameConfig::columns)
        .Field("rows", &MergeGameConfig::rows)
        .Field("materials", &MergeGameConfig::materials)
        .Field("initialPlacements", &MergeGameConfig::initialPlacements);
}

void MergeGameConfig::Validate() {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // The product is taken in 64 bits because 100000 x 100000 would overflow an int. Once this
    // check has passed, the plain int product further down fits.
    if (std::int64_t{columns} * rows > MostCells)
        throw Error("a board of {} x {} has more than {} cells", columns, rows, MostCells);

    // Missing entries are filled with defaults only in a catalogue that was too short. In a longer
    // one they stay missing, and FindMaterial returns null for them.
    if (materials.size() < FewestTypes) {
        materials.resize(FewestTypes);
        for (std::optional<MergeMaterial>& material : materials)
            material = material.value_or(MergeMaterial());
    }
    const int count = MaterialTypeCount();
    for (int index = 0; index < count; ++index) {
        if (std::optional<MergeMaterial>& material = materials[index]) {
            // The position in the list decides the type, whatever number was written.
            material->type = index + 1;
            // The last type cannot be produced, in line with the limit in
            // MergeGrid::TryBeginProduce. With 5 materials, 0 becomes 1 and 9 becomes 4.
            for (int& produced : material->producibleTypes)
                produced = Clamp(produced, 1, count - 1);
        }
    }
    for (InitialPlacement& placement : initialPlacements) {
        // On a board of 7 x 9, index 70 becomes 62, the last cell.
        placement.cellIndex = Clamp(placement.cellIndex, 0, columns * rows - 1);
        placement.materialType = Clamp(placement.materialType, -1, count);
    }
}

int MergeGameConfig::MaterialTypeCount() const {
    // The minimum also holds for a config that was never validated, whose list may be empty. A
    // valid type number therefore does not prove that a material exists.
    return std::max(static_cast<int>(materials.size()), FewestTypes);
}

int MergeGameConfig::TypeToIndex(int materialType) const {
    return materialType >= 1 && materialType <= MaterialTypeCount() ? materialType - 1 : -1;
}

std::shared_ptr<Sprite> MergeGameConfig::GetIcon(int index) const {
    const MergeMaterial* material = FindMaterial(index);
    return material ? material->icon : nullptr;
}

MergeMaterialFlags MergeGameConfig::GetFlags(int index) const {
    const MergeMaterial* material = FindMaterial(index);
    return material ? material->flags : MergeMaterialFlags::None;
}

bool MergeGameConfig::HasFlag(int index, MergeMaterialFlags flag) const {
    // For a combined flag, one matching bit is enough. None matches nothing.
    return (static_cast<int>(GetFlags(index)) & static_cast<int>(flag)) != 0;
}

// The span looks into the material's own vector, so it must not be kept across a change to the
// materials.
std::span<const int> MergeGameConfig::GetProducibleTypes(int index) const {
    const MergeMaterial* material = FindMaterial(index);
    return material ? material->producibleTypes : std::span<const int>();
}

std::optional<int> MergeGameConfig::TryGetInitialPlacementAtIndex(int cellIndex) const {
    const InitialPlacement* placement = FindPlacement(cellIndex);
    if (!placement)
        return std::nullopt;
    // With 5 materials, types -1 and 0 both give -1, type 3 gives 2 and type 99 gives 4. An empty
    // optional means something else: no placement names this cell.
    return Clamp(placement->materialType, 0, MaterialTypeCount()) - 1;
}

LockState MergeGameConfig::GetPlacementLockState(int cellIndex) const {
    const InitialPlacement* placement = FindPlacement(cellIndex);
    return placement ? placement->lockState : LockState::Unlocked;
}

std::optional<int> MergeGameConfig::AllowsMergePair(int fromIndex, int withIndex) const {
    const MergeMaterial* material = FindMaterial(fromIndex);
    // A result type outside the catalogue turns into -1 and so counts as not named.
    const int result = material && fromIndex == withIndex ? TypeToIndex(material->mergeResultType) : -1;
    return result >= 0 ? std::optional(result) : std::nullopt;
}

std::optional<int> MergeGameConfig::TryGetMergeResult(int indexA, int indexB) const {
    if (indexA != indexB || !HasFlag(indexA, MergeMaterialFlags::Merge))
        return std::nullopt;
    // A named result takes precedence over the next material. With 5 materials, index 2 with
    // result type 2 gives index 1, and with result type 0 it gives index 3. Index 4 without a
    // named result gives nothing, as no material follows it.
    if (const std::optional<int> named = AllowsMergePair(indexA, indexB))
        return named;
    return indexA + 1 < MaterialTypeCount() ? std::optional(indexA + 1) : std::nullopt;
}

const MergeMaterial* MergeGameConfig::FindMaterial(int index) const {
    if (index < 0 || index >= std::ssize(materials))
        return nullptr;
    const std::optional<MergeMaterial>& material = materials[index];
    return material ? &*material : nullptr;
}

const MergeGameConfig::InitialPlacement* MergeGameConfig::FindPlacement(int cellIndex) const {
    // Searching from the back makes the last placement of a cell win.
    const auto last = std::ranges::find(initialPlacements.rbegin(), initialPlacements.rend(), cellIndex,
                                        &InitialPlacement::cellIndex);
    return last == initialPlacements.rend() ? nullptr : &*last;
}

}  // namespace merge
