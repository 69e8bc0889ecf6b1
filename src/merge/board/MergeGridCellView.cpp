/*
 * Draws one board cell from its child nodes. Setup ties the cell to its view and finds the nodes;
 * afterwards ApplyVisual and the setters that hide the icon store their flags and go through
 * RefreshLockAndBoxOverlays, which either starts the box opening or redraws at once.
 * ApplyLockAndBoxOverlayVisuals weighs the stored flags against the grid, and
 * UpdateOrderMarksVisibility runs after it because the marks depend on whether the icon shows.
 */
#include "merge/board/MergeGridCellView.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "merge/Views.h"
#include "merge/board/LuaSpineAnimation.h"
#include "merge/board/MergeGridView.h"

namespace merge {

using namespace engine;

namespace {

/// Not quite 0, so that an empty cell still catches the pointer.
constexpr float EmptyCellAlpha = 0.02f;

// Candidates stand in order of preference; empty references are skipped, and the result is empty
// if all are.
Ref<Node> FirstOf(std::initializer_list<Ref<Node>> candidates) {
    const auto* found = std::ranges::find_if(candidates, [](Ref<Node> node) { return static_cast<bool>(node); });
    return found == candidates.end() ? nullptr : *found;
}

}  // namespace

void MergeGridCellView::Describe(TypeBuilder<MergeGridCellView>& type) {
    type.Base<Component>()
        .Field("lockedNodeOverride", &MergeGridCellView::lockedNodeOverride)
        .Field("boxNodeOverride", &MergeGridCellView::boxNodeOverride)
        .Field("boxBombNodeOverride", &MergeGridCellView::boxBombNodeOverride)
        .Field("boxBombAnimationName", &MergeGridCellView::boxBombAnimationName)
        .Field("selectAnimStateName", &MergeGridCellView::selectAnimStateName)
        .Field("selectAnimLayer", &MergeGridCellView::selectAnimLayer)
        .Field("selectAnimNormalizedTime", &MergeGridCellView::selectAnimNormalizedTime);
}

void MergeGridCellView::Setup(Ref<MergeGridView> owner, Cell cell, Vec2 homePosition) {
    _owner = owner;
    _cell = cell;
    _homePosition = homePosition;
    ResetToHome();
    FindParts();
    _itemBgNotAllDoneSprite = The<Assets>().Find<Sprite>("UI/game_done_bg3");
    _itemBgAllDoneSprite = The<Assets>().Find<Sprite>("UI/game_done_bg");

    // Needs FindParts to have run, as it switches off the nodes found there.
    for (const Ref<Node> part : {_boxBombGo, _selectBg, _imgSelect, _checkNode, _canProduceNode, _lockedNode, _boxNode})
        Show(part, false);
    if (_itemBg)
        Show(_itemBg->Owner(), false);
    // Starting from false, a cell that is a box from the outset merely records that at the first
    // refresh; the opening needs a box seen earlier.
    _cachedGridCellWasBox = _boxBombPlaybackActive = _canProduceActiveLastFrame = false;
}

void MergeGridCellView::FindParts() {
    Node& cell = Owner();
    _rootImage = cell.Get<Image>();
    // Remembered because empty cells are later drawn with a faded copy of this colour, and filled
    // ones need the original again.
    if (_rootImage)
        _defaultRootColor = _rootImage->GetColor();
    _icon = cell.GetAt<Image>("Icon");
    _itemBg = cell.GetAt<Image>("ItemBg");
    _checkNode = cell.Find("CheckNode");
    _canProduceNode = cell.Find("CanProduce");
    _canProduceSpine = FindWithin<SkeletonGraphic>(_canProduceNode);

    // Selection parts may sit directly on the cell or inside a group that goes by one of three
    // names; a direct child wins.
    const Ref<Node> group = FirstOf({cell.Find("Sel"), cell.Find("Select"), cell.Find("Selected")});
    const auto inGroup = [&](std::string_view name) { return group ? group->Find(name) : nullptr; };
    _selectBg = FirstOf({cell.Find("SelectBG"), inGroup("SelectBG"), inGroup("Bg")});
    _imgSelect = FirstOf({cell.Find("ImgSelect"), inGroup("ImgSelect")});
    _imgSelectAnimator = FindWithin<Animator>(_imgSelect);

    _lockedNode = FirstOf({lockedNodeOverride, cell.Find("Locked"), cell.Find("Loked")});
    _boxNode = FirstOf({boxNodeOverride, cell.Find("Box")});
    _boxBombGo = FirstOf({boxBombNodeOverride, cell.Find("Box_Bomb")});
    _boxBombSpine = FindWithin<SkeletonGraphic>(_boxBombGo);
}

const MergeGrid* MergeGridCellView::Grid() const {
    return _owner ? _owner->Grid() : nullptr;
}

Ref<Node> MergeGridCellView::IconRect() const {
    return _icon ? &_icon->Owner() : nullptr;
}

void MergeGridCellView::ApplyVisual(int materialOrEmpty, std::shared_ptr<Sprite> sprite, bool canProduce) {
    // The material and flags are stored before the refresh at the end, which reads them to decide
    // what shows.
    const bool filled = materialOrEmpty != MergeGrid::Empty;
    _lastAppliedMaterialOrEmpty = materialOrEmpty;
    // An emptied cell drops its drag hiding, so the next item placed here is not invisible; a
    // filled one keeps the flag as it was.
    _iconHiddenForDrag &= filled;
    _canProduceVisible = filled && canProduce;
    if (_icon) {
        _icon->SetSprite(filled ? std::move(sprite) : nullptr);
        if (filled)
            _icon->Owner().SetLocalScale(1);
        if (_icon->GetSprite())
            _icon->SetNativeSize();
    }
    RefreshLockAndBoxOverlays();
}

void MergeGridCellView::SetSelected(bool selected) {
    _isSelected = selected;
    ShowSelection(selected);
    if (_imgSelect)
        _imgSelect->SetLocalScale(1);
    if (selected && _selectBg)
        _selectBg->SetLocalScale(1);
    if (selected && _imgSelectAnimator && !selectAnimStateName.empty())
        _imgSelectAnimator->Play(selectAnimStateName, selectAnimLayer, selectAnimNormalizedTime);
}

// Changes only the nodes and leaves _isSelected alone, which lets SetSwapIconHidden take the frame
// away and bring it back.
void MergeGridCellView::ShowSelection(bool shown) {
    Show(_selectBg, shown);
    Show(_imgSelect, shown);
}

void MergeGridCellView::SetSwapIconHidden(bool hidden) {
    // Kept apart from _iconHiddenForDrag: the icon returns only when neither flag hides it, so
    // ending one does not undo the other.
    _forceHideIcon = hidden;
    RefreshLockAndBoxOverlays();
    if (hidden)
        ShowSelection(false);
    else if (_isSelected)
        SetSelected(true);
}

void MergeGridCellView::SetIconHiddenForDrag(bool hidden) {
    _iconHiddenForDrag = hidden;
    RefreshLockAndBoxOverlays();
}

void MergeGridCellView::SetOrderMarks(bool highlight, bool allDone, bool check) {
    _orderHighlight = highlight;
    _orderAllDone = allDone;
    _checkVisible = check;
    UpdateOrderMarksVisibility();
}

void MergeGridCellView::UpdateOrderMarksVisibility() {
    // Reads the icon's enabled state, so a box, a lifted item or a swap that hides the icon hides
    // the marks with it.
    const bool iconVisible = _icon && _icon->IsEnabled() && _icon->GetSprite();
    if (_itemBg) {
        _itemBg->SetSprite(_orderAllDone ? _itemBgAllDoneSprite : _itemBgNotAllDoneSprite);
        Show(_itemBg->Owner(), iconVisible && _orderHighlight);
    }
    Show(_checkNode, iconVisible && _checkVisible);

    const bool marked = iconVisible && _canProduceVisible;
    Show(_canProduceNode, marked);
    // Starts the loop only when the mark appears; restarting it at each refresh would make it jump
    // back to its beginning. It is also tried again while no skeleton has been found.
    if (marked && (!_canProduceActiveLastFrame || !_canProduceSpine)) {
        _canProduceSpine = FindWithin<SkeletonGraphic>(_canProduceNode);
        LuaSpineAnimation::PlaySpineEffectBySpine(_canProduceSpine, "CanProduce_1", {}, true);
    }
    _canProduceActiveLastFrame = marked;
}

void MergeGridCellView::RefreshLockAndBoxOverlays() {
    // The exchange stores the present state and yields the former one. If the cell was a box and
    // the grid now says it is not, true is replaced by false and the opening plays; the next
    // refresh yields false and just redraws. During playback the first test stops the rest, so the
    // stored state stays untouched.
    const bool opened = !_boxBombPlaybackActive && std::exchange(_cachedGridCellWasBox, IsBox()) && !IsBox();
    if (opened && LuaSpineAnimation::IsValidAnimName(_boxBombSpine, boxBombAnimationName))
        PlayBoxOpening();
    else
        ApplyLockAndBoxOverlayVisuals();
}

void MergeGridCellView::PlayBoxOpening() {
    _boxBombPlaybackActive = true;
    // Switches the opening node on before its animation is started, and hides the plain box in the
    // same pass.
    ApplyLockAndBoxOverlayVisuals();
    // The animation may outlast this cell, so the callback holds a reference and tests it before
    // use.
    const auto end = [self = Ref(this)] {
        if (self)
            self->EndBoxOpening();
    };
    // If nothing could be started no completion will come, and the cell would stay covered with
    // its icon hidden; ending at once avoids that.
    if (!LuaSpineAnimation::PlaySpineEffectBySpine(_boxBombSpine, boxBombAnimationName, end, false))
        EndBoxOpening();
}

void MergeGridCellView::EndBoxOpening() {
    _boxBombPlaybackActive = false;
    // Refreshes during playback did not update this, so it is read anew. A cell that became a box
    // again meanwhile is then shown as one.
    _cachedGridCellWasBox = IsBox();
    ApplyLockAndBoxOverlayVisuals();
}

void MergeGridCellView::ApplyLockAndBoxOverlayVisuals() {
    // The opening still counts as covered although the grid no longer has a box, which holds back
    // the icon and the lock until it ends.
    const bool covered = IsBox() || _boxBombPlaybackActive;
    const bool filled = _lastAppliedMaterialOrEmpty != MergeGrid::Empty;
    Show(_boxNode, IsBox() && !_boxBombPlaybackActive);
    Show(_boxBombGo, _boxBombPlaybackActive);
    Show(_lockedNode, !covered && Grid() && Grid()->IsCellLocked(_cell));
    if (_icon)
        _icon->SetEnabled(filled && !covered && !_forceHideIcon && !_iconHiddenForDrag && _icon->GetSprite());
    if (_rootImage) {
        // The root image takes the pointer for the cell, so it stays a target and is merely faded
        // when there is neither item nor cover.
        _rootImage->raycastTarget = true;
        _rootImage->SetColor(filled || covered ? _defaultRootColor : _defaultRootColor.WithAlpha(EmptyCellAlpha));
    }
    // Has to come after the icon is enabled or disabled above, since it reads that state.
    UpdateOrderMarksVisibility();
}

}  // namespace merge
