/*
 * Declares a component that keeps two things between calls, the routine that delays the start and
 * the track entry whose completion leads from `animShow` to `animIdle`.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonGraphic.h"

namespace merge {

/// Whenever its node is shown, plays one animation once and then loops another.
class RewardUISpineController final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RewardUISpineController>& type);

    void PlayShowThenIdle();

    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string animShow = "show";
    std::string animIdle = "idle";

private:
    static engine::AnimationState* GetSpineState(engine::Ref<engine::SkeletonGraphic> graphic);
    engine::Routine PlayOnceVisible();
    void OnShowComplete(engine::TrackEntry& entry);
    void PlayIdleLoop(engine::AnimationState* state) const;
    void Unsubscribe();

    // Held only while its completion is awaited; null before the show, after it and once disabled.
    std::shared_ptr<engine::TrackEntry> _showEntry;
    engine::RoutineHandle _playRoutine;
};

}  // namespace merge
