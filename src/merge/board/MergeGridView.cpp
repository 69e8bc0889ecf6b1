/*
 * Puts the grid model on the screen as cell views and keeps them in step with it. OnStart builds
 * the board from the prefab, then listens to the grid; a change repaints the cells and works out
 * the order marks and hint pairs anew, while a produced item touches its own cell only. Init has
 * to come before OnStart, which otherwise disables the component. The views lie in key order in
 * _cellViews, and the lookups, marks and refreshes all rest on that order.
 */
#include "merge/board/MergeGridView.h"

#include <set>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "merge/Views.h"
#include "merge/orders/MergeOrdersView.h"

namespace merge {

using namespace engine;

namespace {

/// What the pending orders make of the board's items.
struct OrderMarks {
    // Takes in one order. If a finished order wants materials 3 and 5 and an unfinished one wants
    // 5, then wanted holds 3 and 5 but stillNeeded only 5, so RefreshOrderCheckMarks shows 3 as
    // all done and 5 as merely wanted.
    void Add(const MergeOrderDefinition& order, const MergeGrid& grid, const MergeGameConfig& config) {
        const OrderProgress progress = MergeOrderEvaluation::GetProgress(&grid, &config, order);
        for (std::size_t item = 0; item < order.materials.size(); ++item) {
            const int index = config.TypeToIndex(order.materials[item]);
            wanted.insert(index);
            if (!progress.orderComplete)
                stillNeeded.insert(index);
            // The progress may list fewer slots than the order has materials; a slot beyond its
            // end earns no check mark.
            if (item < progress.eachSlotOk.size() && progress.eachSlotOk[item])
                satisfiedIcons.insert(config.GetIcon(index).get());
        }
    }

    std::set<int> wanted;
    std::set<int> stillNeeded;
    /// Check marks go by the picture, so materials that share one mark each other.
    std::set<const Sprite*> satisfiedIcons;
};

}  // namespace

// The names are strings of their own, so renaming a member does not change them.
// RefreshOrderCheckMarks is also registered as a message, under its name.
void MergeGridView::Describe(TypeBuilder<MergeGridView>& type) {
    type.Base<Component>()
        .Field("boardRoot", &MergeGridView::boardRoot)
        .Field("cellPrefab", &MergeGridView::cellPrefab)
        .Field("spacing", &MergeGridView::spacing)
        .Field("composeSuccessShrinkDuration", &MergeGridView::composeSuccessShrinkDuration)
        .Field("composeSuccessOvershootDuration", &MergeGridView::composeSuccessOvershootDuration)
        .Field("composeSuccessSettleDuration", &MergeGridView::composeSuccessSettleDuration)
        .Field("composeSuccessShrinkScale", &MergeGridView::composeSuccessShrinkScale)
        .Field("composeSuccessOvershootScale", &MergeGridView::composeSuccessOvershootScale)
        .Field("cellClickPulseRange", &MergeGridView::cellClickPulseRange)
        .Field("producerClickPulseRange", &MergeGridView::producerClickPulseRange)
        .Field("cellClickPulseT0", &MergeGridView::cellClickPulseT0)
        .Field("cellClickPulseT1", &MergeGridView::cellClickPulseT1)
        .Field("cellClickPulseT2", &MergeGridView::cellClickPulseT2)
        .Field("cellClickPulseT3", &MergeGridView::cellClickPulseT3)
        .Field("cellClickPulseT4", &MergeGridView::cellClickPulseT4)
        .Field("playJumpAnimationTimeScale", &MergeGridView::playJumpAnimationTimeScale)
        .Field("produceFlySpeed", &MergeGridView::produceFlySpeed)
        .Field("swapSpeed", &MergeGridView::swapSpeed)
        .Field("swapDurationMin", &MergeGridView::swapDurationMin)
        .Field("swapDurationMax", &MergeGridView::swapDurationMax)
        .Field("swapPositionCurve", &MergeGridView::swapPositionCurve)
        .Field("sfxChooseItem", &MergeGridView::sfxChooseItem)
        .Field("sfxMerge", &MergeGridView::sfxMerge)
        .Field("sfxProduce", &MergeGridView::sfxProduce)
        .Field("sfxMoveOrSwap", &MergeGridView::sfxMoveOrSwap)
        .Field("_sfxSource", &MergeGridView::_sfxSource)
        .Field("showMergeablePairHint", &MergeGridView::showMergeablePairHint)
        .Field("mergeHintAmplitude", &MergeGridView::mergeHintAmplitude)
        .Field("mergeHintOneWaySeconds", &MergeGridView::mergeHintOneWaySeconds)
        .Field("mergeHintPairIntervalSeconds", &MergeGridView::mergeHintPairIntervalSeconds)
        .Field("mergeHintIdleSeconds", &MergeGridView::mergeHintIdleSeconds)
        .Field("dragGhostScale", &MergeGridView::dragGhostScale)
        .Field("mergeDropSnapWindowSeconds", &MergeGridView::mergeDropSnapWindowSeconds)
        .Field("dragMergeHintDelaySeconds", &MergeGridView::dragMergeHintDelaySeconds)
        .Field("dragMergeHintPulseAmplitude", &MergeGridView::dragMergeHintPulseAmplitude)
        .Field("dragMergeHintPulseHz", &MergeGridView::dragMergeHintPulseHz)
        .Field("mergeAnticipationDuration", &MergeGridView::mergeAnticipationDuration)
        .Field("mergeAnticipationGhostEndScale", &MergeGridView::mergeAnticipationGhostEndScale)
        .Field("mergeAnticipationTargetIconScale", &MergeGridView::mergeAnticipationTargetIconScale)
        .Message<&MergeGridView::RefreshOrderCheckMarks>("RefreshOrderCheckMarks");
}

// Shares ownership of both objects with the caller. Nothing is drawn here; OnStart does that and
// needs both.
void MergeGridView::Init(std::shared_ptr<const MergeGameConfig> config, std::shared_ptr<MergeGrid> grid) {
    _config = std::move(config);
    _grid = std::move(grid);
}

// May be called before the board is built: there are no views to mark yet, and OnStart refreshes
// the marks again.
void MergeGridView::SetOrdersView(Ref<MergeOrdersView> ordersView) {
    _ordersView = ordersView;
    RefreshOrderCheckMarks();
}

void MergeGridView::OnStart() {
    The<EventSystem>();
    if (!_grid || !_config || !boardRoot || !cellPrefab) {
        LogError(!_grid || !_config ? "MergeGridView: 未初始化。请通过 GameManager 注入 config/grid。"
                                    : "MergeGridView: 请指定 boardRoot 与 cellPrefab。");
        // Leaves before the listeners are added, so a component that was not set up never reacts
        // to the grid.
        SetEnabled(false);
        return;
    }
    PrepareAudio();
    BuildBoard();
    // The listeners come after BuildBoard, so a change always finds the views in place. The
    // refreshes below then show what the grid already held.
    _grid->GridChangedWithOp.Add<&MergeGridView::OnGridChangedWithOp>(this);
    _grid->AfterMerge.Add<&MergeGridView::OnAfterMerge>(this);
    RefreshAll();
    RefreshOrderCheckMarks();
    RefreshMergeHintPair();
    // The start counts as an interaction, on the same unscaled clock that the drags use.
    _lastUserInteractionTime = The<Time>().UnscaledNow();
}

void MergeGridView::OnDestroy() {
    // The sequences and listeners end with this component, but the board may be another node's and stay.
    StopDragMergeHint();
    StopCellClickPulse();
    ClearMergeHintState();
    if (_dragGhostImg) {
        _dragGhostImg->Owner().SetActive(false);
        _dragGhostImg->Owner().SetLocalScale(1);
    }
}

// Throws away what is under boardRoot and makes one clone of the prefab for each key of the grid.
void MergeGridView::BuildBoard() {
    for (const Ref<Node> child : boardRoot->Children())
        Destroy(child);
    _cellViews.clear();
    // A layout group would place the cells itself and override the positions given by Setup, so it
    // goes at once, before the first clone is added.
    DestroyNow(boardRoot->Get<GridLayout>());
    // The old cells are gone by now, so the board stays empty and CellViewAt finds nothing.
    if (!cellPrefab->HasRect()) {
        LogError("MergeGridView: cellPrefab 需要 RectTransform。");
        return;
    }

    const Vec2 pitch = cellPrefab->Size() + spacing;
    // The last column and row have no gap after them, hence one spacing less. With cells of 100, a
    // spacing of 4 and 7 columns, the pitch is 104 and the width 7 * 104 - 4 = 724.
    const Vec2 boardSize = pitch * Vec2(_grid->Columns(), _grid->Rows()) - spacing;
    const Vec2 topLeft = (pitch - boardSize) / 2.0f;
    boardRoot->SetSize(boardSize);
    // Keys run row by row, so the view of key k ends up at index k. With 7 columns, key 9 is
    // column 2 of row 1. CellViewAt indexes by this, so no key may be skipped.
    for (int key = 0; key < _grid->CellCount(); ++key) {
        const Cell cell = CellOfKey(key, _grid->Columns());
        const Ref<Node> node = cellPrefab->Clone(boardRoot);
        node->SetName(fmt::format("Cell_{0}_{1}", cell.col, cell.row));
        const Ref<MergeGridCellView> view = node->GetOrAdd<MergeGridCellView>();
        // Rows count downward while y grows upward, hence the factor -1.
        view->Setup(this, cell, (topLeft + pitch * Vec2(cell.col, cell.row)) * Vec2(1, -1));
        node->GetOrAdd<MergeGridCellDrag>()->Init(this, view, boardRoot);
        _cellViews.push_back(view);
    }
}

void MergeGridView::RefreshAll() {
    for (int key = 0; key < std::ssize(_cellViews); ++key)
        RefreshCell(CellOfKey(key, _grid->Columns()));
}

// Reads the cell from the model afresh, so it may be called at any time after a change. A cell off
// the board is ignored.
void MergeGridView::RefreshCell(Cell cell) {
    if (const Ref<MergeGridCellView> view = CellViewAt(cell))
        view->ApplyVisual(_grid->GetCell(cell), GetSpriteForType(_grid->GetCell(cell)), _grid->CanProduce(cell));
}

// Needed because a cell dragged without a ghost has itself been moved from its place.
void MergeGridView::ResetAllPositionsToHome() {
    for (const Ref<MergeGridCellView> view : _cellViews)
        if (view)
            view->ResetToHome();
}

// Handles a produced item apart from the other changes: it returns early, so the selection, the
// click pulse and the other cells stay as they are.
void MergeGridView::OnGridChangedWithOp(const MergeGridOperation& operation) {
    if (operation.Type == MergeGridOperationType::Produce && operation.Dest) {
        // An item still flying to its cell must not appear there yet, so a destination on the
        // pending list is passed over.
        if (std::ranges::find(_pendingProduceVisuals, *operation.Dest) == _pendingProduceVisuals.end())
            ShowProduced(*operation.Dest);
        return;
    }
    StopCellClickPulse();
    // A change clears the selection. Code that wants a cell selected after its own move therefore
    // asks for it after the change, as CommitMerge does with SelectNextFrame.
    ClearSelection();
    ResetAllPositionsToHome();
    RefreshAll();
    RefreshOrderCheckMarks();
    RefreshMergeHintPair();
}

std::shared_ptr<Sprite> MergeGridView::GetSpriteForType(int materialIndex) const {
    return _config ? _config->GetIcon(materialIndex) : nullptr;
}

// The test for emptiness comes first because _grid may still be null before the board is built;
// once there are views, there is a grid.
Ref<MergeGridCellView> MergeGridView::CellViewAt(Cell cell) const {
    return !_cellViews.empty() && _grid->InBounds(cell) ? _cellViews[CellKey(cell, _grid->Columns())] : nullptr;
}

Ref<Node> MergeGridView::TryGetCellRect(Cell cell) const {
    const Ref<MergeGridCellView> view = CellViewAt(cell);
    return view ? &view->Rect() : nullptr;
}

Ref<Node> MergeGridView::TryGetCellIconRect(Cell cell) const {
    const Ref<MergeGridCellView> view = CellViewAt(cell);
    return view ? view->IconRect() : nullptr;
}

void MergeGridView::SetCellIconHidden(Cell cell, bool hidden) {
    if (const Ref<MergeGridCellView> view = CellViewAt(cell))
        view->SetSwapIconHidden(hidden);
}

// Anchored positions are measured from the board's centre here, local points from its pivot. If
// the local rect runs from 0 to 724, its centre is 362, and an icon at local x 400 gives 38.
Vec2 MergeGridView::CentreInBoard(const MergeGridCellView& cell) const {
    if (!cell.IconRect())
        return cell.Rect().AnchoredPosition();
    return Vec2(boardRoot->ToLocal(cell.IconRect()->WorldCenter())) - boardRoot->LocalRect().Center();
}

// Takes the first of the two sizes that is above 0.01 on both axes, so 120 by 0 is rejected. With
// no icon or no usable size, the default serves.
Vec2 MergeGridView::IconSize(const MergeGridCellView& cell) {
    if (const Ref<Node> icon = cell.IconRect())
        for (const Vec2& size : {icon->Size(), icon->SizeDelta()})
            if (size.x > 0.01f && size.y > 0.01f)
                return size;
    return DefaultIconSize;
}

// Works out the marks from nothing each time. Without an orders view the sets stay empty, which
// clears the marks on all cells.
void MergeGridView::RefreshOrderCheckMarks() {
    OrderMarks marks;
    if (_ordersView && _grid && _config) {
        std::array<MergeOrderDefinition, MergeOrdersView::OrderCount> pending;
        // GetPendingOrders fills the array and returns how many orders it wrote; the entries after
        // that are blank and must not be counted.
        for (const MergeOrderDefinition& order : std::span(pending).first(_ordersView->GetPendingOrders(pending)))
            marks.Add(order, *_grid, *_config);
    }
    for (const Ref<MergeGridCellView> view : _cellViews) {
        if (!view)
            continue;
        const int index = _grid->GetCell(view->Place());
        const Sprite* icon = GetSpriteForType(index).get();
        // A material without an icon gets no mark, even if an order asks for it.
        const bool wanted = icon && marks.wanted.contains(index);
        // All done means that no unfinished order wants this material. The check is looked up by
        // sprite pointer instead, which works because GetIcon is the source of the pointers on
        // both sides.
        view->SetOrderMarks(wanted, wanted && !marks.stillNeeded.contains(index),
                            icon && marks.satisfiedIcons.contains(icon));
    }
}

// A negative index belongs to no order, whatever the orders hold.
bool MergeGridView::IsOrderMaterialIndex(std::span<const MergeOrderDefinition> orders, int materialIndex) const {
    return materialIndex >= 0 && std::ranges::any_of(orders, [&](const MergeOrderDefinition& order) {
               return std::ranges::count(MergeOrderDefinitionExt::GetMaterialIndices(order, _config.get()),
                                         materialIndex) > 0;
           });
}

// With the material at keys 3, 8 and 11, n = 2 changes the cell at key 8. The count goes up only
// on a match, so an n of 0 or above the number of matches changes nothing.
void MergeGridView::SetNthCheckForMaterialIndex(int materialIndex, int n, bool visible) {
    int seen = 0;
    for (const Ref<MergeGridCellView> view : _cellViews)
        if (view && _grid->GetCell(view->Place()) == materialIndex && ++seen == n)
            view->SetCheckNodeVisible(visible);
}

void MergeGridView::SetCheckAt(Cell cell, bool visible) {
    if (const Ref<MergeGridCellView> view = CellViewAt(cell))
        view->SetCheckNodeVisible(visible);
}

// A source assigned beforehand is kept, but these three settings are overwritten on it as well.
void MergeGridView::PrepareAudio() {
    if (!_sfxSource)
        _sfxSource = Owner().GetOrAdd<AudioSource>();
    _sfxSource->playOnWake = false;
    _sfxSource->loop = false;
    _sfxSource->spatialBlend = 0;
}

// A clip assigned in the fields wins over the path, and then nothing is loaded.
void MergeGridView::PlaySfx(std::shared_ptr<AudioClip> clip, const std::string& resourcePath) {
    if (_sfxSource)
        _sfxSource->PlayOneShot(clip ? std::move(clip) : LoadAudioCached(resourcePath));
}

std::shared_ptr<AudioClip> MergeGridView::LoadAudioCached(const std::string& resourcePath) {
    // Makes an empty entry on the first request. The reference stays valid even if loading adds
    // other entries, since an unordered_map does not move its elements.
    std::shared_ptr<AudioClip>& clip = _audioCache[resourcePath];
    // A load that failed leaves the entry empty, so the next request tries again.
    if (!clip)  // a broken clip must not break off the move that it belongs to
        Guarded(this, [&] { clip = The<Assets>().Find<AudioClip>(resourcePath); });
    return clip;
}

}  // namespace merge
