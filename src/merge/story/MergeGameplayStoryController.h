#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonGraphic.h"

namespace merge {

class MergeOrdersView;

/// Tells the story around the two orders. The portrait answers each submission; the first brings the second order,
/// and the second the eat phase, in which every tap takes a bite.
class MergeGameplayStoryController final : public engine::Component {
public:
    using SkeletonRef = engine::Ref<engine::SkeletonGraphic>;

    static void Describe(engine::TypeBuilder<MergeGameplayStoryController>& type);

    void OnEatPhaseClick();
    void IssueSecondOrderAfterIdle3();
    void HideMergeUiRoots() { HideRoots(mergeRelatedUiRoots); }

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override { PlayLoop(portraitSkeleton, animPortraitIdle2); }
    void OnDisable() override;

    engine::Ref<MergeOrdersView> ordersView;
    bool issueSecondOrderAfterIdle3 = true;

    SkeletonRef portraitSkeleton;
    std::string animPortraitIdle2 = "idle2";
    std::string animPortraitShow2 = "show2";
    int portraitShow2Repeat = 2;
    std::string animPortraitIdle3 = "idle3";
    std::string animPortraitShow3 = "show3";
    int portraitShow3Repeat = 2;
    std::string animPortraitIdle4 = "idle4";
    float portraitSecondsAfterIdle4 = 1;
    /// Hidden when the eat phase begins.
    std::vector<engine::Ref<engine::Node>> mergeRelatedUiRoots;

    SkeletonRef eatSkeleton;
    SkeletonRef lightSkeleton;
    std::string animLightIdleOff = "idle_off";
    std::string animLightFlicker = "flicker";
    std::string animLightIdleOn = "idle_on";
    std::string animEatIdle1 = "idle1";
    /// Tap n plays the show numbered n, and then the idle numbered n + 1.
    std::string eatShowAnimFormat = "show{0}";
    std::string eatIdleAnimFormat = "idle{0}";
    /// 0 or less sets no limit.
    int eatPhaseMaxClicks = 4;
    bool disableEatClickTargetAfterMax = true;
    engine::Ref<engine::Graphic> eatPhaseClickTarget;

private:
    static engine::AnimationState* EnsureState(SkeletonRef skeleton);
    static float GetAnimationDuration(SkeletonRef skeleton, const std::string& name);
    static void PlayLoop(SkeletonRef skeleton, const std::string& name);
    static engine::Routine CoPlayOnce(SkeletonRef skeleton, std::string name);
    static engine::Routine CoPlayShowNTimesThenIdle(SkeletonRef skeleton, std::string show, int times,
                                                    std::string idle);
    static void HideRoots(const std::vector<engine::Ref<engine::Node>>& roots);

    void OnOrderCommitted(int slot);
    engine::Routine CoAfterOrderCommitted();
    engine::Routine CoEnterEatPhaseIntro();
    engine::Routine CoEatClickOnce(int maxClicks);
    bool EatSkeletonHasAnimation(const std::string& name) const { return GetAnimationDuration(eatSkeleton, name) > 0; }
    void EnsurePointerClick(engine::Node& target);

    engine::RoutineHandle _commitRoutine;
    engine::RoutineHandle _eatClickRoutine;
    int _eatClickIndex = 0;
    bool _eatPhaseActive = false;
};

}  // namespace merge
