#pragma once

#include <optional>

#include "engine/ui/PointerEvent.h"
#include "minigames/a12/A12UICell.h"

namespace minigames {

/// The field of the sliding-merge game. A cell slides along its row or column as far as the first cell in its way, and
/// merges with it when their levels are equal.
///
/// A slot is (column, row) from the top left. Nothing records who stands where: a cell's position says it.
class A12UICellContainer final : public engine::Component, public engine::DragHandler {
public:
    using Slot = engine::Vec2i;

    static void Describe(engine::TypeBuilder<A12UICellContainer>& type);
    /// In slots.
    static engine::Vec2i GetCellGridSize(const A12UICell& cell);
    static bool GridRectsOverlap(Slot a, engine::Vec2i sizeA, Slot b, engine::Vec2i sizeB);

    /// Ends a drag or a bounce at the last free slot, and refuses input.
    void PauseInteraction();
    void ResumeInteraction() { _isPaused = false; }

    /// Corrects the settings, sizes the field and snaps each cell to its nearest slot. Due after a setting is edited.
    void NormalizeLayout();
    void NormalizeLayoutSafely() { NormalizeLayout(); }
    /// For authoring: also moves the field to its usual place in the view.
    void AlignChildrenToGrid();

    engine::Vec2 GetCellVisualSize(engine::Vec2i gridSize) const;
    Slot ClampGridPosition(Slot slot, engine::Vec2i gridSize) const;
    engine::Vec2 GridToLocalPosition(Slot slot, engine::Vec2i gridSize) const;
    Slot LocalPositionToGrid(engine::Vec2 position, engine::Vec2i gridSize) const;
    Slot SlotOf(const A12UICell& cell) const;
    bool CanPlaceCellAtGrid(const A12UICell& cell, Slot slot) const;
    bool CanPlaceCellAtGridIgnoring(const A12UICell& cell, Slot slot, engine::Vec2i gridSize,
                                    engine::Ref<A12UICell> ignored) const;
    /// The first other cell that an area of that size would cover at the slot.
    engine::Ref<A12UICell> FindOverlappedCell(const A12UICell& cell, Slot slot, engine::Vec2i gridSize,
                                              engine::Ref<A12UICell> ignored = {}) const;
    /// The template for the level after `level`, if there is one.
    engine::Ref<A12UICell> TryGetNextLevelCellPrefab(int level) const;

    void OnWake() override { NormalizeLayout(); }
    void OnEnable() override { NormalizeLayout(); }
    void OnDisable() override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    std::shared_ptr<A12CellConfig> Config;
    int Width = 0;
    int Height = 0;
    float Spacing = 6;
    engine::Vec2 CellSize{228, 209};
    float DragAxisLockThreshold = 10;
    float BounceBackDuration = 0.18f;
    float BounceBackOvershoot = 16;

    /// With the new cell.
    engine::Event<engine::Ref<A12UICell>> CellMerged;
    /// A cell has been put down on another slot.
    engine::Event<> StepUsed;

private:
    enum class DragAxis { None, Horizontal, Vertical };

    /// How far a cell gets towards a slot: to the first one that is taken, and to the last free one before it.
    struct Path {
        Slot limit;
        Slot lastFree;
    };

    /// The cell that a child is, if it is one.
    static engine::Ref<A12UICell> CellOf(const engine::Node& child);
    /// Shifts too small to see are not written.
    static bool Differ(engine::Vec2 a, engine::Vec2 b) { return glm::dot(a - b, a - b) > 0.01f; }
    static void SetPosition(engine::Node& node, engine::Vec2 position);

    engine::Vec2 FirstSlotPosition(engine::Vec2i gridSize) const;
    engine::Vec2 SlotPitch() const { return (CellSize + Spacing) * engine::Vec2(1, -1); }
    engine::Vec2 ClampToContainer(engine::Vec2 position, engine::Vec2i gridSize) const;
    void ApplyCellTransform(const A12UICell& cell, Slot slot) const;

    bool AcceptsInput() const { return !_isPaused && !_isInteractionLocked; }
    bool IsDragging(const engine::PointerEvent& event) const;
    std::optional<engine::Vec2> PointerPosition(const engine::PointerEvent& event) const;
    engine::Ref<A12UICell> CellAbove(engine::Ref<engine::Node> hit) const;
    Path WalkPath(int axis, Slot target) const;
    bool TryMerge(A12UICell& dragged, A12UICell& overlapped);
    engine::Routine PlayBounceBack();
    engine::Routine AnimateAnchoredPosition(engine::Vec2 from, engine::Vec2 to, float duration);
    /// Puts a dragged or bouncing cell down on the last free slot that it passed, in its former drawing order.
    void SettleDraggedCell();
    void ClearDragState();

    engine::Ref<A12UICell> _dragTarget;
    int _dragPointer = 0;
    engine::Vec2 _dragPointerOffset{};
    engine::Vec2 _dragStartPointerLocalPosition{};
    engine::Vec2 _dragStartAnchoredPosition{};
    Slot _dragStartGridPosition{};
    engine::Vec2 _lastPlaceableAnchoredPosition{};
    Slot _lastPlaceableGridPosition{};
    DragAxis _dragAxis = DragAxis::None;
    int _dragStartSiblingIndex = -1;
    engine::RoutineHandle _bounceBackCoroutine;
    bool _isInteractionLocked = false;
    bool _isPaused = false;
};

}  // namespace minigames
