/*
 * Turns the pointer events of one cell into calls on the board view. Presses, clicks and drags
 * first pass NoteInteraction, which reports activity and confirms that view and cell view exist;
 * all but the end of a drag then ask the InputGate. _dragging marks the span from OnBeginDrag to
 * OnEndDrag, and the end restores the sibling index and raycast blocking that the beginning
 * changed.
 */
#include "merge/board/MergeGridCellDrag.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenSpace.h"
#include "merge/board/InputGate.h"
#include "merge/board/MergeGridView.h"

namespace merge {

using namespace engine;

void MergeGridCellDrag::Init(Ref<MergeGridView> view, Ref<MergeGridCellView> cellView, Ref<Node> board) {
    _view = view;
    _cellView = cellView;
    _board = board;
}

Cell MergeGridCellDrag::Place() const {
    return _cellView ? _cellView->Place() : Cell{-1, -1};
}

void MergeGridCellDrag::RecordOperation(MergeGridOperationType type, Cell start, Cell end) {
    _lastOpType = type;
    _lastOpStart = start;
    _lastOpEnd = end;
}

bool MergeGridCellDrag::NoteInteraction() const {
    if (_view)
        _view->NotifyUserInteraction();
    // Tested after the notification, so a view or cell that goes away during it is answered with
    // false.
    return _view && _cellView;
}

// Uses _view unchecked, so call it only after NoteInteraction has returned true.
bool MergeGridCellDrag::HoldsItem() const {
    return _view->Grid() && _view->Grid()->GetCell(Place()) != MergeGrid::Empty;
}

bool MergeGridCellDrag::HoldsMovableItem() const {
    return HoldsItem() && !_view->Grid()->BlocksMaterialDrag(Place());
}

void MergeGridCellDrag::OnPointerEnter(const PointerEvent&) {
    if (_view)
        _view->NotifyDragHoverEnter(*this);
}

void MergeGridCellDrag::OnPointerDown(const PointerEvent&) {
    if (NoteInteraction() && !The<InputGate>().RefusesCell(Place()) && HoldsMovableItem())
        _view->SelectCell(_cellView);
}

void MergeGridCellDrag::OnPointerClick(const PointerEvent&) {
    if (!NoteInteraction() || The<InputGate>().RefusesTap(Place()))
        return;
    if (HoldsItem())
        _view->PlayCellClickFeedback(*_cellView);
    _view->NotifyCellClicked(Place());
    if (_view && _cellView)  // a listener may have closed the game
        _view->TryProducerTap(*_cellView);
}

void MergeGridCellDrag::OnBeginDrag(const PointerEvent& event) {
    if (!NoteInteraction() || _dragging || The<InputGate>().RefusesCell(Place()))
        return;
    // Comes before the item test, which therefore judges the board as this call leaves it.
    _view->FinishMergeAnticipation();
    if (!HoldsMovableItem())
        return;

    _view->StopCellClickPulse();
    _dragging = true;
    RecordOperation(MergeGridOperationType::Unknown, Place(), Place());
    _view->RegisterDragSource(*this);
    _view->BeginGhostDrag(event, *this);
    _view->ClearSelection();
    _savedSiblingIndex = Owner().SiblingIndex();
    Owner().MoveLast();
    _canvasGroup = Owner().GetOrAdd<CanvasGroup>();
    // The dragged cell must let the pointer through, or the cells beneath it would get no
    // OnPointerEnter to report as hover.
    _canvasGroup->blocksRaycasts = false;
}

void MergeGridCellDrag::OnDrag(const PointerEvent& event) {
    // The gate and the grid are asked again on each move. A refusal only skips that move;
    // _dragging stays set, so the drag can go on or end normally.
    if (!NoteInteraction() || !_dragging || !_board || The<InputGate>().RefusesCell(Place()) ||
        _view->Grid()->BlocksMaterialDrag(Place()))
        return;
    if (_view->IsGhostDragOwner(*this))
        _view->UpdateGhostDragPosition(event);
    else
        MoveWithinBoard(event.delta);
}

void MergeGridCellDrag::MoveWithinBoard(Vec2 screenDelta) {
    const Ref<Canvas> canvas = Canvas::Above(Owner());
    const Rect cell = RelativeBounds(*_board, Owner());
    const Rect board = _board->LocalRect();
    // Screen pixels become canvas units: 30 pixels at a scale factor of 1.5 are a step of 20.
    const Vec2 step = screenDelta / (canvas ? canvas->ScaleFactor() : 1);
    // The step is limited to the room left on each side. If the cell's right edge is at 180 and
    // the board's at 200, a step of 50 becomes 20.
    Owner().SetAnchoredPosition(Owner().AnchoredPosition() +
                                glm::clamp(step, board.Min() - cell.Min(), board.Max() - cell.Max()));
}

void MergeGridCellDrag::OnEndDrag(const PointerEvent& event) {
    // Clears the flag while reading it, so an end without a begun drag does nothing more.
    if (!NoteInteraction() || !std::exchange(_dragging, false))
        return;
    if (_canvasGroup)
        _canvasGroup->blocksRaycasts = true;
    _view->NotifyDragEnd(event, *this);
    Owner().SetSiblingIndex(_savedSiblingIndex);
}

}  // namespace merge
