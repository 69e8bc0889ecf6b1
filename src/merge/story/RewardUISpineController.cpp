/*
 * Plays the show animation a frame after the component is enabled, and lets the completion of its
 * track entry start the idle loop. `_showEntry` remembers the entry being listened to, so a replay
 * or a disable can detach from it first.
 */
#include "merge/story/RewardUISpineController.h"

namespace merge {

using namespace engine;

void RewardUISpineController::Describe(TypeBuilder<RewardUISpineController>& type) {
    type.Base<Component>()
        .Field("skeletonGraphic", &RewardUISpineController::skeletonGraphic)
        .Field("animShow", &RewardUISpineController::animShow)
        .Field("animIdle", &RewardUISpineController::animIdle);
}

void RewardUISpineController::OnEnable() {
    _playRoutine = StartRoutine(PlayOnceVisible());
}

void RewardUISpineController::OnDisable() {
    _playRoutine.Stop();
    Unsubscribe();
}

Routine RewardUISpineController::PlayOnceVisible() {
    co_await NextFrame();
    PlayShowThenIdle();
}

void RewardUISpineController::PlayShowThenIdle() {
    AnimationState* state = GetSpineState(skeletonGraphic);
    if (!state)
        return;
    Unsubscribe();
    // Without an entry no completion would ever arrive, so the idle starts directly.
    _showEntry = state->SetAnimation(0, animShow, false);
    if (_showEntry)
        _showEntry->onComplete.Add<&RewardUISpineController::OnShowComplete>(this);
    else
        PlayIdleLoop(state);
}

void RewardUISpineController::OnShowComplete(TrackEntry&) {
    Unsubscribe();
    PlayIdleLoop(GetSpineState(skeletonGraphic));
}

void RewardUISpineController::PlayIdleLoop(AnimationState* state) const {
    if (state)
        state->SetAnimation(0, animIdle, true);
}

// Can be called at any time: the member is emptied first, and a second call finds null and does
// nothing.
void RewardUISpineController::Unsubscribe() {
    if (const std::shared_ptr<TrackEntry> entry = std::exchange(_showEntry, nullptr))
        entry->onComplete.RemoveOwnedBy(*this);
}

AnimationState* RewardUISpineController::GetSpineState(Ref<SkeletonGraphic> graphic) {
    if (!graphic)
        return nullptr;
    graphic->Initialize();
    return graphic->State();
}

}  // namespace merge
