/*
 * Points out mergeable items by moving their icons, on an idle board and during a drag. A refresh
 * rebuilds the list of pairs, aims at one pair by storing its icons and their rest positions, and
 * starts a looping sequence that nudges the two together and then aims at the next pair.
 * UpdateMergeHintAnim works out such a nudge from the clock instead and shares the aimed state.
 * The drag hint is separate: after a delay it makes the icons that the dragged item could merge
 * with pulse until it is stopped.
 */
#include "engine/core/Time.h"
#include "engine/ui/ScreenSpace.h"
#include "merge/Views.h"
#include "merge/board/MergeGridView.h"

namespace merge {

using namespace engine;

void MergeGridView::RefreshMergeHintPair() {
    if (showMergeablePairHint && _grid && _config) {
        // Building comes first because it also finds the new index of the active pair, which
        // ActivateHintPair then receives.
        BuildAllMergeablePairsStable();
        if (!_mergeHintPairs.empty()) {
            ActivateHintPair(_activeHintPairIndex);
            return;
        }
    }
    ClearMergeHintState();
}

void MergeGridView::SetMergeablePairHintEnabled(bool enabled) {
    showMergeablePairHint = enabled;
    RefreshMergeHintPair();
}

// Stops the loop even when the flag was cleared by direct assignment, without
// SetMergeablePairHintEnabled.
void MergeGridView::OnLateUpdate() {
    if (!showMergeablePairHint)
        _tweenHintPair.Kill();
}

void MergeGridView::ClearMergeHintState() {
    _tweenHintPair.Kill();
    // The list must be empty before AimHintAt(-1): while pairs remain, its clamp turns -1 into 0
    // and aims at the first pair.
    _mergeHintPairs.clear();
    AimHintAt(-1);
    _hintPairStartTime = 0;
}

void MergeGridView::BuildAllMergeablePairsStable() {
    const std::vector<HintPair> previous = std::move(_mergeHintPairs);
    _mergeHintPairs = FindMergeablePairs(*_grid, *_config, previous);
    // The same pair may have another index in the new list, so it is looked up by its cells. If it
    // is gone, the index becomes -1, from which AimHintAt goes to the first pair.
    if (_activeHintPairIndex >= 0)
        _activeHintPairIndex = FindPairIndex(_mergeHintPairs, previous[_activeHintPairIndex]);
}

void MergeGridView::ActivateHintPair(int index) {
    AimHintAt(index);
    StartHintPairTween();
}

void MergeGridView::AimHintAt(int index) {
    // The old icons go back to rest before their references are dropped, as nothing here could
    // move them back afterwards.
    RestoreActiveHintPairPositions();
    _activeAIcon = _activeBIcon = nullptr;
    // With 3 pairs, -1 gives 0 and 5 gives 2. With no pairs the upper bound is -1, which means
    // that no pair is aimed at.
    _activeHintPairIndex = std::min(std::max(index, 0), static_cast<int>(_mergeHintPairs.size()) - 1);
    if (_activeHintPairIndex < 0)
        return;
    const Ref<Node> a = TryGetCellIconRect(_mergeHintPairs[_activeHintPairIndex].A());
    const Ref<Node> b = TryGetCellIconRect(_mergeHintPairs[_activeHintPairIndex].B());
    // The index stays on this pair although it has no icons to move, so the next advance carries
    // on from here.
    if (!a || !b)
        return;

    _activeAIcon = a;
    _activeBIcon = b;
    _activeABaseInCell = a->AnchoredPosition();
    _activeBBaseInCell = b->AnchoredPosition();
    // The in-cell position serves to put the icon back. The direction from one icon to the other
    // needs a frame that both share, which is the board.
    _activeABaseInBoard = GetIconAnchoredInBoard(*a).value_or(_activeABaseInCell);
    _activeBBaseInBoard = GetIconAnchoredInBoard(*b).value_or(_activeBBaseInCell);
    ReadHintRestPositions();
    _hintPairStartTime = The<Time>().UnscaledNow();
}

// The callbacks read the active icons when they run, so AimHintAt can switch pairs under a running
// sequence. The idle wait is part of the loop: with a wait of 3 s and an interval of 1 s, the
// icons rest for 4 s between two pairs.
void MergeGridView::StartHintPairTween() {
    _tweenHintPair.Kill();
    if (!showMergeablePairHint || !_activeAIcon || !_activeBIcon)
        return;
    const auto nudge = [this](float from, float to) {
        return Tween::Number(*this, from, to, HintOneWaySeconds(), [this](float amount) { NudgeHintPair(amount); })
            .SetEase(Ease::InOutSine);
    };
    // One sequence serves pair after pair, so that an idle board allocates nothing.
    _tweenHintPair = Tween::Sequence(*this)
                         .AppendWait(std::max(mergeHintIdleSeconds, 0.0f))
                         .AppendCall([this] { ReadHintRestPositions(); })
                         .Append(nudge(0, 1))
                         .Append(nudge(1, 0))
                         .AppendWait(std::max(mergeHintPairIntervalSeconds, 0.0f))
                         .AppendCall([this] { AdvanceToNextHintPair(); })
                         .SetLoops(Tween::Forever)
                         .Unscaled();
}

// With 3 pairs, index 2 is followed by (2 + 1) % 3 = 0. A single pair follows itself.
void MergeGridView::AdvanceToNextHintPair() {
    if (_mergeHintPairs.empty())
        ClearMergeHintState();
    else
        AimHintAt((_activeHintPairIndex + 1) % static_cast<int>(_mergeHintPairs.size()));
}

void MergeGridView::ReadHintRestPositions() {
    if (!_activeAIcon || !_activeBIcon)
        return;
    // World positions are read with the icons at rest. Read during a nudge, they would include its
    // offset, and the icons would creep away from their cells.
    RestoreActiveHintPairPositions();
    _activeABaseWorld = _activeAIcon->Position();
    _activeBBaseWorld = _activeBIcon->Position();
}

void MergeGridView::NudgeHintPair(float amount) {
    if (amount <= 0 || !_activeAIcon || !_activeBIcon) {
        RestoreActiveHintPairPositions();
        return;
    }
    const Vec2 way = _activeBBaseInBoard - _activeABaseInBoard;
    // A zero vector cannot be normalised, so icons at almost the same point move along x.
    const Vec2 direction = glm::dot(way, way) < 0.0001f ? Vec2(1, 0) : glm::normalize(way);
    // With B to the right of A, an amplitude of 10 and an amount of 0.5, A moves by (5, 0) and B
    // by (-5, 0). The offset is added to the stored rest position, so successive calls do not add
    // up.
    const Vec3 offset(direction * std::max(mergeHintAmplitude, 0.0f) * amount, 0);
    _activeAIcon->SetPosition(_activeABaseWorld + offset);
    _activeBIcon->SetPosition(_activeBBaseWorld - offset);
}

void MergeGridView::RestoreActiveHintPairPositions() {
    if (_activeAIcon)
        _activeAIcon->SetAnchoredPosition(_activeABaseInCell);
    if (_activeBIcon)
        _activeBIcon->SetAnchoredPosition(_activeBBaseInCell);
}

std::optional<Vec2> MergeGridView::GetIconAnchoredInBoard(const Node& icon) const {
    if (!boardRoot)
        return std::nullopt;
    const Ref<Camera> camera = CameraOf(*boardRoot);
    return ScreenToLocal(*boardRoot, WorldToScreen(icon.WorldCenter(), camera), camera);
}

void MergeGridView::UpdateMergeHintAnim() {
    const double now = The<Time>().UnscaledNow();
    if (!showMergeablePairHint || _mergeHintPairs.empty() || now - _lastUserInteractionTime < mergeHintIdleSeconds) {
        RestoreActiveHintPairPositions();
        return;
    }
    if (_activeHintPairIndex < 0)
        AimHintAt(0);
    const auto elapsed = static_cast<float>(now - _hintPairStartTime);
    // With a one-way time of 0.5 s the amount is 0 at the start, 0.5 at 0.25 s, 1 at 0.5 s and 0
    // again at 1 s. In the pause after that it is negative, which NudgeHintPair treats as rest.
    if (elapsed >= 2 * HintOneWaySeconds() + std::max(mergeHintPairIntervalSeconds, 0.0f))
        AdvanceToNextHintPair();
    else
        NudgeHintPair(1 - std::abs(elapsed / HintOneWaySeconds() - 1));
}

void MergeGridView::StartDragMergeHint() {
    StopDragMergeHint();
    if (!_grid || !_config)
        return;
    // Partners are looked up when the delay ends, not when the drag starts, so the current source
    // and board count. A drag without a source by then pulses nothing.
    const auto pulsePartners = [this] {
        if (!_dragSourceForSnap)
            return;
        CollectMergePartnerIconRects(_dragSourceForSnap->Place(), _dragMergeHintIcons);
        StartDragMergeHintTargetTweens(_dragMergeHintIcons);
    };
    _tweenDragMergeHintDriver =
        Tween::After(*this, std::max(dragMergeHintDelaySeconds, 0.0f), pulsePartners).Unscaled();
}

void MergeGridView::StopDragMergeHint() {
    // Without this, a drag stopped within the delay could still start its pulses later.
    _tweenDragMergeHintDriver.Kill();
    StopDragMergeHintTargetTweens();
}

void MergeGridView::CollectMergePartnerIconRects(Cell source, std::vector<Ref<Node>>& icons) const {
    icons.clear();
    for (const Ref<MergeGridCellView> view : _cellViews)
        if (view && view->IconRect() && CanMergePreview(source, view->Place()))
            icons.push_back(view->IconRect());
}

void MergeGridView::StartDragMergeHintTargetTweens(const std::vector<Ref<Node>>& icons) {
    StopDragMergeHintTargetTweens();
    for (const Ref<Node> icon : icons)
        _tweenDragMergeHintTargets.emplace_back(
            icon, StartBreathing(*icon, dragMergeHintPulseAmplitude, dragMergeHintPulseHz));
}

void MergeGridView::StopDragMergeHintTargetTweens() {
    for (const auto& [icon, pulse] : _tweenDragMergeHintTargets) {
        // A pulse can be cut off at any point of its swing, so the scale is set back by hand.
        pulse.Kill();
        if (icon)
            icon->SetLocalScale(1);
    }
    _tweenDragMergeHintTargets.clear();
}

}  // namespace merge
