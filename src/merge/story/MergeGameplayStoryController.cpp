/*
 * Drives the portrait, light and eat animations from the number of submitted orders. Each
 * committed order starts a routine that plays the portrait's answer, then either issues the second
 * order or hides the merge UI and opens the eat phase. From then on, taps on the click target run
 * one bite routine each, numbered by a shared counter. The sequences wait on animation tracks
 * frame by frame, and disabling the component stops them.
 */
#include "merge/story/MergeGameplayStoryController.h"

#include "engine/core/Strings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "merge/Views.h"
#include "merge/orders/MergeOrdersView.h"

namespace merge {

using namespace engine;

void MergeGameplayStoryController::Describe(TypeBuilder<MergeGameplayStoryController>& type) {
    using Self = MergeGameplayStoryController;
    type.Base<Component>()
        .Field("ordersView", &Self::ordersView)
        .Field("issueSecondOrderAfterIdle3", &Self::issueSecondOrderAfterIdle3)
        .Field("portraitSkeleton", &Self::portraitSkeleton)
        .Field("animPortraitIdle2", &Self::animPortraitIdle2)
        .Field("animPortraitShow2", &Self::animPortraitShow2)
        .Field("portraitShow2Repeat", &Self::portraitShow2Repeat)
        .Field("animPortraitIdle3", &Self::animPortraitIdle3)
        .Field("animPortraitShow3", &Self::animPortraitShow3)
        .Field("portraitShow3Repeat", &Self::portraitShow3Repeat)
        .Field("animPortraitIdle4", &Self::animPortraitIdle4)
        .Field("portraitSecondsAfterIdle4", &Self::portraitSecondsAfterIdle4)
        .Field("mergeRelatedUiRoots", &Self::mergeRelatedUiRoots)
        .Field("eatSkeleton", &Self::eatSkeleton)
        .Field("lightSkeleton", &Self::lightSkeleton)
        .Field("animLightIdleOff", &Self::animLightIdleOff)
        .Field("animLightFlicker", &Self::animLightFlicker)
        .Field("animLightIdleOn", &Self::animLightIdleOn)
        .Field("animEatIdle1", &Self::animEatIdle1)
        .Field("eatShowAnimFormat", &Self::eatShowAnimFormat)
        .Field("eatIdleAnimFormat", &Self::eatIdleAnimFormat)
        .Field("eatPhaseMaxClicks", &Self::eatPhaseMaxClicks)
        .Field("disableEatClickTargetAfterMax", &Self::disableEatClickTargetAfterMax)
        .Field("eatPhaseClickTarget", &Self::eatPhaseClickTarget)
        .Message<&Self::OnEatPhaseClick>("OnEatPhaseClick")
        .Message<&Self::IssueSecondOrderAfterIdle3>("IssueSecondOrderAfterIdle3")
        .Message<&Self::HideMergeUiRoots>("HideMergeUiRoots");
}

// The click target and the eat skeleton stay off until `CoEnterEatPhaseIntro` turns them on.
void MergeGameplayStoryController::OnWake() {
    if (eatPhaseClickTarget)
        eatPhaseClickTarget->SetEnabled(false);
    if (eatSkeleton)
        eatSkeleton->Owner().SetActive(false);
}

void MergeGameplayStoryController::OnEnable() {
    if (ordersView)
        ordersView->OrderCommittedAfterConsume.Add<&MergeGameplayStoryController::OnOrderCommitted>(this);
}

// Undoes the subscription of `OnEnable`, so that enabling again does not leave two handlers. A
// stopped sequence is not resumed later: `OnEnable` only subscribes.
void MergeGameplayStoryController::OnDisable() {
    if (ordersView)
        ordersView->OrderCommittedAfterConsume.RemoveOwnedBy(*this);
    _commitRoutine.Stop();
    _eatClickRoutine.Stop();
}

// The slot does not matter, because the routine goes by the submitted count: whichever order is
// committed first gets the first answer. A new commit cuts off the answer still playing, along
// with the steps that would have followed it.
void MergeGameplayStoryController::OnOrderCommitted(int /*slot*/) {
    _commitRoutine.Stop();
    _commitRoutine = StartRoutine(CoAfterOrderCommitted());
}

Routine MergeGameplayStoryController::CoAfterOrderCommitted() {
    const int submitted = ordersView ? ordersView->GetSubmittedCount() : 0;
    if (submitted == 1) {
        // Without a portrait this returns without waiting, so the second order is issued straight
        // away.
        co_await CoPlayShowNTimesThenIdle(portraitSkeleton, animPortraitShow2, portraitShow2Repeat, animPortraitIdle3);
        if (issueSecondOrderAfterIdle3)
            IssueSecondOrderAfterIdle3();
    } else if (submitted == 2 && portraitSkeleton) {
        co_await CoPlayShowNTimesThenIdle(portraitSkeleton, animPortraitShow3, portraitShow3Repeat, animPortraitIdle4);
        // At 0 or less the pause is skipped and the merge UI goes as soon as the idle has begun.
        if (portraitSecondsAfterIdle4 > 0)
            co_await RealSeconds(portraitSecondsAfterIdle4);
        HideMergeUiRoots();
        co_await CoEnterEatPhaseIntro();
    }
}

void MergeGameplayStoryController::IssueSecondOrderAfterIdle3() {
    if (ordersView)
        ordersView->IssuePresetFromInspector(1, 1);
}

// The click target is enabled last, after the light's flicker has played to its end. With no
// flicker name the light stays in its off loop, and with no light the eat idle starts at once.
Routine MergeGameplayStoryController::CoEnterEatPhaseIntro() {
    _eatPhaseActive = true;
    _eatClickIndex = 0;
    if (eatSkeleton)
        eatSkeleton->Owner().SetActive(true);
    if (lightSkeleton) {
        lightSkeleton->Owner().SetActive(true);
        PlayLoop(lightSkeleton, animLightIdleOff);
        if (!animLightFlicker.empty()) {
            co_await CoPlayOnce(lightSkeleton, animLightFlicker);
            PlayLoop(lightSkeleton, animLightIdleOn);
        }
    }
    PlayLoop(eatSkeleton, animEatIdle1);

    if (eatPhaseClickTarget) {
        eatPhaseClickTarget->SetEnabled(true);
        EnsurePointerClick(eatPhaseClickTarget->Owner());
    } else {
        LogWarning("MergeGameplayStoryController: 请配置 eatPhaseClickTarget（全屏透明可点击层）。");
    }
}

void MergeGameplayStoryController::EnsurePointerClick(Node& target) {
    if (target.Get<Button>())  // the form wires a button itself
        return;
    const Ref<EventTrigger> trigger = target.GetOrAdd<EventTrigger>();
    // A trigger that already has entries is left as it is, so going through here again does not
    // make one tap count twice.
    if (trigger->entries.empty())
        trigger->AddEntry(UiEvent::PointerClick)->callback.Add(this, [this](const PointerEvent&) {
            OnEatPhaseClick();
        });
}

void MergeGameplayStoryController::OnEatPhaseClick() {
    // With a limit of 4, taps are taken while the counter is 0 to 3 and the fifth is turned away.
    // A limit of 0 or less skips this test.
    if (!_eatPhaseActive || !eatSkeleton || (eatPhaseMaxClicks > 0 && _eatClickIndex >= eatPhaseMaxClicks))
        return;
    // A tap during a bite cuts its animation short and starts the next one.
    _eatClickRoutine.Stop();
    _eatClickRoutine = StartRoutine(CoEatClickOnce(std::max(eatPhaseMaxClicks, 0)));
}

Routine MergeGameplayStoryController::CoEatClickOnce(int maxClicks) {
    // The counter goes up before the first wait, so a bite that is cut short has still used its
    // number. The first tap gives bite 1, which plays "show1" and then loops "idle2"; the fourth
    // plays "show4" and then "idle5".
    const int bite = ++_eatClickIndex;
    const std::string show = ReplaceAll(eatShowAnimFormat, "{0}", std::to_string(bite));
    const std::string idle = ReplaceAll(eatIdleAnimFormat, "{0}", std::to_string(bite + 1));
    if (EatSkeletonHasAnimation(show))
        co_await CoPlayOnce(eatSkeleton, show);
    else if (!show.empty())
        LogWarning(
            "MergeGameplayStoryController: Eat Skeleton 不存在动画 '{}'，"
            "请检查 eatShowAnimFormat 或减少 eatPhaseMaxClicks。",
            show);
    // A missing idle is passed over without a warning, and the skeleton keeps what it was playing.
    if (EatSkeletonHasAnimation(idle))
        PlayLoop(eatSkeleton, idle);
    // Comes after the show has finished, so the target stays enabled while the last bite plays.
    if (maxClicks > 0 && _eatClickIndex >= maxClicks && disableEatClickTargetAfterMax && eatPhaseClickTarget)
        eatPhaseClickTarget->SetEnabled(false);
}

// Every play path gets its state here, so `Initialize` has been called before a state is read.
// Callers must expect null, which is the answer for a missing skeleton.
AnimationState* MergeGameplayStoryController::EnsureState(SkeletonRef skeleton) {
    if (!skeleton)
        return nullptr;
    skeleton->Initialize();
    return skeleton->State();
}

// Gives 0 for a missing skeleton, missing data or an unknown name. `EatSkeletonHasAnimation`
// relies on this, and therefore also treats a clip of zero length as absent.
float MergeGameplayStoryController::GetAnimationDuration(SkeletonRef skeleton, const std::string& name) {
    const AnimationClip* animation = skeleton && skeleton->Data() ? skeleton->Data()->FindAnimation(name) : nullptr;
    return animation ? animation->duration : 0;
}

void MergeGameplayStoryController::PlayLoop(SkeletonRef skeleton, const std::string& name) {
    if (AnimationState* state = EnsureState(skeleton))
        state->SetAnimation(0, name, true);
}

// Returns without waiting when there is no state or no track entry; otherwise it checks the entry
// once a frame until it is complete.
Routine MergeGameplayStoryController::CoPlayOnce(SkeletonRef skeleton, std::string name) {
    AnimationState* state = EnsureState(skeleton);
    const std::shared_ptr<TrackEntry> entry = state ? state->SetAnimation(0, name, false) : nullptr;
    while (entry && !entry->IsComplete())
        co_await NextFrame();
}

// Two repeats play the show twice and then loop the idle; 0 or less goes straight to the idle. The
// names are taken by value because they are read again after waits.
Routine MergeGameplayStoryController::CoPlayShowNTimesThenIdle(SkeletonRef skeleton, std::string show, int times,
                                                               std::string idle) {
    for (int played = 0; played < times; ++played)
        co_await CoPlayOnce(skeleton, show);
    PlayLoop(skeleton, idle);
}

void MergeGameplayStoryController::HideRoots(const std::vector<Ref<Node>>& roots) {
    for (const Ref<Node> root : roots)
        Show(root, false);
}

}  // namespace merge
