/*
 * Holds the geometry of the field and the queries that dragging and merging are built on. A cell's
 * slot is worked out from its anchored position whenever it is needed, and GridToLocalPosition
 * converts the other way. Both directions use the field's size, CellSize and Spacing, so
 * NormalizeLayout has to bring these into range before positions are trusted. Occupancy is
 * likewise found by scanning the children, with no table to keep in step.
 */
#include "minigames/a12/A12UICellContainer.h"

namespace minigames {

using namespace engine;

void A12UICellContainer::Describe(TypeBuilder<A12UICellContainer>& type) {
    type.Base<Component>()
        .Field("Config", &A12UICellContainer::Config)
        .Field("Width", &A12UICellContainer::Width)
        .Field("Height", &A12UICellContainer::Height)
        .Field("Spacing", &A12UICellContainer::Spacing)
        .Field("CellSize", &A12UICellContainer::CellSize)
        .Field("DragAxisLockThreshold", &A12UICellContainer::DragAxisLockThreshold)
        .Field("BounceBackDuration", &A12UICellContainer::BounceBackDuration)
        .Field("BounceBackOvershoot", &A12UICellContainer::BounceBackOvershoot)
        .Field("CellMerged", &A12UICellContainer::CellMerged)
        .Field("StepUsed", &A12UICellContainer::StepUsed)
        .Message<&A12UICellContainer::AlignChildrenToGrid>("Align Children To Grid");
}

void A12UICellContainer::NormalizeLayout() {
    if (!Owner().HasRect())
        return;
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    // With a cell size of at least 1 and no negative spacing, the slot pitch cannot be zero, which
    // LocalPositionToGrid relies on when it divides by it.
    CellSize = glm::max(CellSize, 1.0f);
    for (float* setting : {&Spacing, &DragAxisLockThreshold, &BounceBackDuration, &BounceBackOvershoot})
        *setting = std::max(*setting, 0.0f);

    // The field is sized before the cells are snapped, because slot positions are measured from
    // its edges.
    if (const Vec2 size = GetCellVisualSize({Width, Height}); Differ(Owner().Size(), size))
        Owner().SetSize(size);
    for (const Ref<Node> child : Owner().Children())
        if (const Ref<A12UICell> cell = CellOf(*child))
            ApplyCellTransform(*cell, SlotOf(*cell));
}

void A12UICellContainer::AlignChildrenToGrid() {
    Owner().SetLocalPosition({-4.25f, -181, 0});
    NormalizeLayout();
}

void A12UICellContainer::ApplyCellTransform(const A12UICell& cell, Slot slot) const {
    const Vec2 center(0.5f);
    const Vec2i gridSize = GetCellGridSize(cell);
    Node& node = cell.Owner();
    // Anchors and pivot go first: the anchored position written at the end is relative to them,
    // and the slot formulas assume both are centred.
    if (Differ(node.AnchorMin(), center) || Differ(node.AnchorMax(), center))
        node.SetAnchors(center);
    if (Differ(node.Pivot(), center))
        node.SetPivot(center);
    if (const Vec2 size = GetCellVisualSize(gridSize); Differ(node.SizeDelta(), size))
        node.SetSizeDelta(size);
    SetPosition(node, GridToLocalPosition(slot, gridSize));
}

void A12UICellContainer::SetPosition(Node& node, Vec2 position) {
    if (Differ(node.AnchoredPosition(), position))
        node.SetAnchoredPosition(position);
}

Ref<A12UICell> A12UICellContainer::CellOf(const Node& child) {
    return child.HasRect() ? child.Get<A12UICell>() : nullptr;
}

Vec2i A12UICellContainer::GetCellGridSize(const A12UICell& cell) {
    return {std::max(cell.Width, 1), std::max(cell.Height, 1)};
}

Vec2 A12UICellContainer::GetCellVisualSize(Vec2i gridSize) const {
    // Spacing lies only between slots, so a cell 2 slots wide at 228 with a spacing of 6 measures
    // 2 * 228 + 6 = 462.
    return CellSize * Vec2(gridSize) + Spacing * Vec2(gridSize - 1);
}

Vec2 A12UICellContainer::FirstSlotPosition(Vec2i gridSize) const {
    // Centre of an area put in the top left slot, relative to the centre of the field. In a field
    // 4 slots wide (930), a single cell of 228 has x = -(930 - 228) / 2 = -351.
    return (Owner().Size() - GetCellVisualSize(gridSize)) * Vec2(-0.5f, 0.5f);
}

Vec2i A12UICellContainer::ClampGridPosition(Slot slot, Vec2i gridSize) const {
    // A cell 2 wide in a field 4 wide may start at columns 0 to 2. The inner max keeps the upper
    // bound at 0 for a cell larger than the field, where it would otherwise be negative.
    return glm::clamp(slot, Slot(0), glm::max(Slot(Width, Height), gridSize) - gridSize);
}

Vec2 A12UICellContainer::ClampToContainer(Vec2 position, Vec2i gridSize) const {
    const Vec2 reach = glm::max(Owner().Size() - GetCellVisualSize(gridSize), 0.0f) / 2.0f;
    return glm::clamp(position, -reach, reach);
}

Vec2 A12UICellContainer::GridToLocalPosition(Slot slot, Vec2i gridSize) const {
    return FirstSlotPosition(gridSize) + SlotPitch() * Vec2(ClampGridPosition(slot, gridSize));
}

Vec2i A12UICellContainer::LocalPositionToGrid(Vec2 position, Vec2i gridSize) const {
    // Rounds to the nearest slot: in that field of 930, x = -230 is 121 past the first slot, and
    // 121 / 234 = 0.52 gives column 1. The vertical pitch is negative, so a lower y gives a higher
    // row.
    const Vec2 steps = (position - FirstSlotPosition(gridSize)) / SlotPitch();
    return ClampGridPosition({RoundToInt(steps.x), RoundToInt(steps.y)}, gridSize);
}

Vec2i A12UICellContainer::SlotOf(const A12UICell& cell) const {
    return LocalPositionToGrid(cell.Owner().AnchoredPosition(), GetCellGridSize(cell));
}

bool A12UICellContainer::GridRectsOverlap(Slot a, Vec2i sizeA, Slot b, Vec2i sizeB) {
    // Edges that merely touch do not count: a cell at column 0 with width 2 and one at column 2
    // fail the test 2 < 0 + 2.
    return a.x < b.x + sizeB.x && b.x < a.x + sizeA.x && a.y < b.y + sizeB.y && b.y < a.y + sizeA.y;
}

Ref<A12UICell> A12UICellContainer::FindOverlappedCell(const A12UICell& cell, Slot slot, Vec2i gridSize,
                                                      Ref<A12UICell> ignored) const {
    // An area reaching outside the field is tested at the nearest slot inside it, so a free result
    // does not prove that the requested slot itself is within bounds.
    slot = ClampGridPosition(slot, gridSize);
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        const Ref<A12UICell> other = CellOf(Owner().Child(i));
        if (other && other != &cell && other != ignored &&
            GridRectsOverlap(slot, gridSize, SlotOf(*other), GetCellGridSize(*other)))
            return other;
    }
    return nullptr;
}

bool A12UICellContainer::CanPlaceCellAtGrid(const A12UICell& cell, Slot slot) const {
    return CanPlaceCellAtGridIgnoring(cell, slot, GetCellGridSize(cell), nullptr);
}

bool A12UICellContainer::CanPlaceCellAtGridIgnoring(const A12UICell& cell, Slot slot, Vec2i gridSize,
                                                    Ref<A12UICell> ignored) const {
    return !FindOverlappedCell(cell, slot, gridSize, ignored);
}

Ref<A12UICell> A12UICellContainer::TryGetNextLevelCellPrefab(int level) const {
    if (Config)
        for (const Ref<A12UICell> cell : Config->Cells)
            if (cell && cell->Level == std::int64_t{level} + 1)
                return cell;
    return nullptr;
}

}  // namespace minigames
