/*
 * Drives one customer's Spine animations from idle through angry and finished to removed, with
 * delayed calls between the stages. BeginAnimations starts the idle loop and schedules the anger,
 * and PlayHappy lays a short reaction over either loop and then returns to the one that AnimState
 * asks for. PlayFinished cancels both and chains the farewell, the exit and the removal through
 * FinishedLoopTween. The reaction callbacks test the state again when they fire, since it may have
 * changed during the wait.
 */
#include "engine/skeleton/SkeletonGraphic.h"
#include "minigames/a10/UITracking.h"

namespace minigames {

using namespace engine;

namespace {

// A floor for waits taken from clip lengths: DurationOf gives 0 for a missing clip, and the
// follow-up still needs a positive delay.
constexpr float ShortestWait = 0.01f;

bool CanPlay(const SkeletonGraphic& character, std::string_view animation) {
    if (!character.IsValid() || animation.empty())
        return false;
    if (character.Data()->FindAnimation(animation))
        return true;
    Log(LogLevel::Warning, fmt::format("UITracking cannot play missing Spine animation {}.", animation), &character);
    return false;
}

}  // namespace

bool UITracking::State::IsWaiting() const {
    return Character && !Finished && (AnimState == CustomerAnimState::Idle || AnimState == CustomerAnimState::Angry);
}

void UITracking::State::BeginAnimations() {
    AnimState = CustomerAnimState::Idle;
    Play(AnimAppear, AnimAppearLoop);
    AngryTween = After(AngryTriggerDelay, [this] {
        if (!IsWaiting())
            return;
        // Anger that falls due during a happy reaction changes only the state. The happy callback
        // reads it afterwards and picks the angry loop.
        AnimState = CustomerAnimState::Angry;
        if (!IsHappyPlaying)
            Play(AnimIdleAngry, AnimAngryLoop);
    });
}

void UITracking::State::PlayHappy() {
    // The flag is raised only for a waiting customer, and a call during a running reaction returns
    // here, so the reaction is not restarted.
    if (!IsWaiting() || std::exchange(IsHappyPlaying, true))
        return;
    Play(AnimHappy);
    HappyTween = After(std::max(DurationOf(AnimHappy), ShortestWait), [this] {
        IsHappyPlaying = false;
        if (IsWaiting())
            Play({}, AnimState == CustomerAnimState::Angry ? AnimAngryLoop : AnimAppearLoop);
    });
}

void UITracking::State::PlayFinished() {
    if (!Character)
        return;
    CancelReactions();
    AnimState = CustomerAnimState::Finished;
    Play(AnimFinished, AnimFinishedLoop);
    // With a clip of 1.5 seconds and a loop time of 2, the exit starts after 3.5.
    FinishedLoopTween = After(DurationOf(AnimFinished) + FinishedLoopDuration, [this] {
        if (!Character)
            return;
        Play(AnimOut);
        // The length comes from the track, so if AnimOut cannot play, the wait follows whatever is
        // still there.
        const std::shared_ptr<TrackEntry> current = Character->IsValid() ? Character->State()->Current(0) : nullptr;
        FinishedLoopTween =
            After(std::max(current ? current->Animation().duration : 0, ShortestWait), [this] { RemoveCharacter(); });
    });
}

void UITracking::State::CancelReactions() const {
    for (const Tween& call : {HappyTween, AngryTween, FinishedLoopTween})
        call.Kill();
}

void UITracking::State::RemoveCharacter() {
    AnimState = CustomerAnimState::Removed;
    CancelReactions();
    CharacterMoveTween.Kill();
    // Character is emptied before the node goes, so a second call finds nothing to destroy.
    if (const Ref<SkeletonGraphic> character = std::exchange(Character, nullptr))
        Destroy(character->Owner());
}

void UITracking::State::RemoveBar() const {
    TimeoutBarTween.Kill();
    TimeoutBarMoveTween.Kill();
    if (TimeoutBar)
        Destroy(TimeoutBar->Owner());
}

void UITracking::State::Play(std::string_view once, std::string_view loop) const {
    if (CanPlay(*Character, once))
        Character->State()->SetAnimation(0, once, false);
    if (!CanPlay(*Character, loop))
        return;
    // Without a one-off clip the loop starts at once; otherwise it queues behind what the track is
    // playing.
    if (once.empty())
        Character->State()->SetAnimation(0, loop, true);
    else
        Character->State()->AddAnimation(0, loop, true);
}

float UITracking::State::DurationOf(std::string_view animation) const {
    const AnimationClip* clip = Character->Data() ? Character->Data()->FindAnimation(animation) : nullptr;
    return clip ? clip->duration : 0;
}

Tween UITracking::State::After(float seconds, Tween::Callback call) {
    return Tween::After(*this, seconds, std::move(call)).Unscaled();
}

}  // namespace minigames
