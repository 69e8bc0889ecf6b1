#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"
#include "merge/model/MergeGrid.h"

namespace engine {
class CanvasGroup;
}

namespace merge {

class MergeGridCellView;
class MergeGridView;

/// Takes the pointer events of one cell and hands them to the board view.
class MergeGridCellDrag final : public engine::Component,
                                public engine::PointerEnterHandler,
                                public engine::PointerDownHandler,
                                public engine::PointerClickHandler,
                                public engine::DragHandler {
public:
    void Init(engine::Ref<MergeGridView> view, engine::Ref<MergeGridCellView> cellView,
              engine::Ref<engine::Node> board);

    engine::Ref<MergeGridCellView> CellView() const { return _cellView; }
    /// Column and row are -1 without a cell view.
    Cell Place() const;
    int Col() const { return Place().col; }
    int Row() const { return Place().row; }

    /// The last operation that began at this cell.
    void RecordOperation(MergeGridOperationType type, Cell start, Cell end);
    MergeGridOperationType LastOpType() const { return _lastOpType; }
    Cell LastOpStart() const { return _lastOpStart; }
    Cell LastOpEnd() const { return _lastOpEnd; }

    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

private:
    /// Tells the view that the player is at work; false when there is no view or cell to work on.
    bool NoteInteraction() const;
    bool HoldsItem() const;
    bool HoldsMovableItem() const;
    void MoveWithinBoard(engine::Vec2 screenDelta);

    engine::Ref<MergeGridView> _view;
    engine::Ref<MergeGridCellView> _cellView;
    engine::Ref<engine::Node> _board;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _dragging = false;
    int _savedSiblingIndex = 0;
    MergeGridOperationType _lastOpType = MergeGridOperationType::Unknown;
    Cell _lastOpStart;
    Cell _lastOpEnd;
};

}  // namespace merge
