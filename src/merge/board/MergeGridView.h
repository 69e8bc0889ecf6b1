#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "merge/board/MergeGridCellDrag.h"
#include "merge/board/MergeGridCellView.h"
#include "merge/model/HintPairs.h"
#include "merge/model/MergeOrder.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace merge {

class MergeOrdersView;

/// Puts the board on the screen and lets the player work it. The model changes at once; the view animates afterwards,
/// on unscaled time. Its code is split by concern: the mirror of the model, taps, drags, and hints.
class MergeGridView final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MergeGridView>& type);

    void Init(std::shared_ptr<const MergeGameConfig> config, std::shared_ptr<MergeGrid> grid);
    void SetOrdersView(engine::Ref<MergeOrdersView> ordersView);
    MergeGrid* Grid() const { return _grid.get(); }

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    // The mirror of the model. A lookup gives nothing for a cell off the board.

    void BuildBoard();
    void RefreshAll();
    void RefreshCell(Cell cell);
    void ResetAllPositionsToHome();
    std::shared_ptr<engine::Sprite> GetSpriteForType(int materialIndex) const;
    engine::Ref<MergeGridCellView> CellViewAt(Cell cell) const;
    engine::Ref<engine::Node> TryGetCellRect(Cell cell) const;
    engine::Ref<engine::Node> TryGetCellIconRect(Cell cell) const;
    void SetCellIconHidden(Cell cell, bool hidden);

    void RefreshOrderCheckMarks();
    bool IsOrderMaterialIndex(std::span<const MergeOrderDefinition> orders, int materialIndex) const;
    /// `n` counts the cells of that material from 1, row by row.
    void SetNthCheckForMaterialIndex(int materialIndex, int n, bool visible);
    void SetCheckAt(Cell cell, bool visible);

    // Selection and taps

    void SelectCell(engine::Ref<MergeGridCellView> cell);
    void SelectCellAt(Cell cell) { SelectCell(CellViewAt(cell)); }
    /// In the next frame, unless the selection has been cleared in between.
    engine::Routine SelectCellAtDeferred(Cell cell);
    void ClearSelection();
    void SetSelectionSuppressed(bool suppressed);

    void NotifyUserInteraction();
    void NotifyCellClicked(Cell cell) const { CellClicked(cell); }
    void PlayCellClickFeedback(MergeGridCellView& cell) { PlayCellClickFeedback(cell, cellClickPulseRange); }
    void PlayCellClickFeedback(MergeGridCellView& cell, float range);
    void StopCellClickPulse();
    void TryProducerTap(MergeGridCellView& cell);

    // Drags. One item at a time is shown as the ghost; without it, the whole cell follows the pointer.

    void RegisterDragSource(MergeGridCellDrag& source);
    void RegisterDragEnd();
    void BeginGhostDrag(const engine::PointerEvent& pointer, MergeGridCellDrag& source);
    void UpdateGhostDragPosition(const engine::PointerEvent& pointer);
    void EndGhostDragIfOwner(const MergeGridCellDrag& source);
    bool IsGhostDragOwner(const MergeGridCellDrag& source) const { return _ghostDragOwner == &source; }
    void NotifyDragHoverEnter(const MergeGridCellDrag& hovered);
    void NotifyDragEnd(const engine::PointerEvent& pointer, MergeGridCellDrag& source);
    bool CanMergePreview(Cell source, Cell target) const;
    /// Carries out at once the merge that is being led up to, if any.
    void FinishMergeAnticipation();
    float SampleSwapPosition(float progress) const;
    static float EaseInOutCubic(float progress) { return engine::Eased(engine::Ease::InOutCubic, progress); }

    // Hints

    void RefreshMergeHintPair();
    void SetMergeablePairHintEnabled(bool enabled);
    /// Moves the hint by one frame, for a caller that drives it in place of its own sequence.
    void UpdateMergeHintAnim();
    void StopDragMergeHint();

    /// Comes for every tap on a cell, before a producer produces.
    engine::Event<Cell> CellClicked;

    engine::Ref<engine::Node> boardRoot;
    engine::Ref<engine::Node> cellPrefab;
    engine::Vec2 spacing{4, 4};

    float composeSuccessShrinkDuration = 0.1f;
    float composeSuccessOvershootDuration = 0.2f;
    float composeSuccessSettleDuration = 0.1f;
    float composeSuccessShrinkScale = 0.3f;
    float composeSuccessOvershootScale = 1.3f;

    float cellClickPulseRange = 0.2f;
    float producerClickPulseRange = 0.4f;
    float cellClickPulseT0 = 0.1f;
    float cellClickPulseT1 = 0.2f;
    float cellClickPulseT2 = 0.2f;
    float cellClickPulseT3 = 0.2f;
    float cellClickPulseT4 = 0.2f;

    float playJumpAnimationTimeScale = 1;
    float produceFlySpeed = 2200;

    float swapSpeed = 800;
    float swapDurationMin = 0.05f;
    float swapDurationMax = 0.5f;
    engine::Curve swapPositionCurve;

    /// In place of the built-in sounds.
    std::shared_ptr<engine::AudioClip> sfxChooseItem;
    std::shared_ptr<engine::AudioClip> sfxMerge;
    std::shared_ptr<engine::AudioClip> sfxProduce;
    std::shared_ptr<engine::AudioClip> sfxMoveOrSwap;

    bool showMergeablePairHint = true;
    float mergeHintAmplitude = 10;
    float mergeHintOneWaySeconds = 0.35f;
    float mergeHintPairIntervalSeconds = 0.25f;
    float mergeHintIdleSeconds = 2;

    float dragGhostScale = 1.08f;
    float mergeDropSnapWindowSeconds = 0.15f;

    float dragMergeHintDelaySeconds = 0.5f;
    float dragMergeHintPulseAmplitude = 0.08f;
    float dragMergeHintPulseHz = 2.5f;

    float mergeAnticipationDuration = 0.1f;
    float mergeAnticipationGhostEndScale = 0.3f;
    float mergeAnticipationTargetIconScale = 0.88f;

private:
    using NodeRef = engine::Ref<engine::Node>;

    static constexpr double LongAgo = -999;

    void OnGridChangedWithOp(const MergeGridOperation& operation);
    /// The centre of the cell's icon, or else of the cell, as an anchored position under the board.
    engine::Vec2 CentreInBoard(const MergeGridCellView& cell) const;
    static engine::Vec2 IconSize(const MergeGridCellView& cell);
    void PrepareAudio();
    void PlaySfx(std::shared_ptr<engine::AudioClip> clip, const std::string& resourcePath);
    std::shared_ptr<engine::AudioClip> LoadAudioCached(const std::string& resourcePath);

    void SelectNextFrame(Cell cell);
    void PlayProduceFlyAnimation(engine::Vec2 from, engine::Vec2 to, NodeRef sourceIcon,
                                 std::shared_ptr<engine::Sprite> sprite, const std::function<void()>& onArrival);
    void ShowProduced(Cell cell);

    engine::Ref<engine::Camera> PointerCamera(const engine::PointerEvent& pointer) const;
    std::optional<Cell> FindDropCell(const engine::PointerEvent& pointer, const MergeGridCellDrag& source) const;
    std::optional<Cell> FindDropCellByRect(const engine::PointerEvent& pointer, const MergeGridCellDrag& source) const;
    std::optional<Cell> ApplyMergeDropSnap(std::optional<Cell> target, const MergeGridCellDrag& source,
                                           const engine::PointerEvent& pointer) const;
    /// What a drop does: a merge (after its anticipation), a move to an empty cell or a swap. False when the drop is
    /// turned down, so that the item goes home unselected.
    bool TryMoveMergeOrSwapOnto(MergeGridCellDrag& source, Cell target);
    void CommitMerge(MergeGridCellDrag& source, Cell target);
    void PlayMergeAnticipationTweenThenCommit(MergeGridCellDrag& source, Cell target);
    void OnAfterMerge(Cell cell);
    void ComposeSuccess(engine::Node& icon);
    engine::Routine CoSwapIconsAnimate(Cell source, Cell target, int sourceIndexBefore, int targetIndexBefore);
    engine::Routine SlideIconsPast(engine::Ref<MergeGridCellView> a, engine::Ref<MergeGridCellView> b,
                                   std::shared_ptr<engine::Sprite> spriteA, std::shared_ptr<engine::Sprite> spriteB);

    void ClearMergeHintState();
    void BuildAllMergeablePairsStable();
    void ActivateHintPair(int index);
    /// Makes a pair the active one, and leaves the sequence alone.
    void AimHintAt(int index);
    void StartHintPairTween();
    void AdvanceToNextHintPair();
    void ReadHintRestPositions();
    /// From 0, at rest, to 1, the full amplitude toward each other.
    void NudgeHintPair(float amount);
    void RestoreActiveHintPairPositions();
    float HintOneWaySeconds() const { return std::max(mergeHintOneWaySeconds, 0.05f); }
    std::optional<engine::Vec2> GetIconAnchoredInBoard(const engine::Node& icon) const;
    void StartDragMergeHint();
    void CollectMergePartnerIconRects(Cell source, std::vector<NodeRef>& icons) const;
    void StartDragMergeHintTargetTweens(const std::vector<NodeRef>& icons);
    void StopDragMergeHintTargetTweens();

    std::shared_ptr<MergeGrid> _grid;
    std::shared_ptr<const MergeGameConfig> _config;
    engine::Ref<MergeOrdersView> _ordersView;
    std::vector<engine::Ref<MergeGridCellView>> _cellViews;  ///< row by row
    engine::Ref<engine::AudioSource> _sfxSource;
    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> _audioCache;

    engine::Ref<MergeGridCellView> _selectedCell;
    unsigned _selectionToken = 0;
    bool _selectionSuppressed = false;
    NodeRef _cellClickPulseIcon;
    engine::Tween _tweenCellClickPulse;
    /// The cells whose produced item is still on its way.
    std::vector<Cell> _pendingProduceVisuals;

    engine::Ref<engine::Image> _dragGhostImg;
    engine::Ref<MergeGridCellDrag> _ghostDragOwner;
    engine::Ref<MergeGridCellDrag> _dragSourceForSnap;
    int _lastMergeHoverCol = -1;
    int _lastMergeHoverRow = -1;
    double _lastMergeHoverUnscaledTime = LongAgo;
    std::optional<Cell> _mergeAnticipationTarget;
    NodeRef _mergeAnticipationTargetIcon;
    engine::Vec3 _mergeAnticipationIconScale{1};
    engine::Tween _tweenMergeAnticipation;
    engine::Tween _tweenMergePop;

    std::vector<HintPair> _mergeHintPairs;
    int _activeHintPairIndex = -1;
    double _hintPairStartTime = 0;
    double _lastUserInteractionTime = 0;
    NodeRef _activeAIcon, _activeBIcon;
    engine::Vec2 _activeABaseInBoard, _activeBBaseInBoard;
    engine::Vec3 _activeABaseWorld, _activeBBaseWorld;
    /// The icons are put back by these, since their world positions change with the window's size.
    engine::Vec2 _activeABaseInCell, _activeBBaseInCell;
    engine::Tween _tweenHintPair;
    std::vector<NodeRef> _dragMergeHintIcons;
    std::vector<std::pair<NodeRef, engine::Tween>> _tweenDragMergeHintTargets;
    engine::Tween _tweenDragMergeHintDriver;
};

}  // namespace merge
