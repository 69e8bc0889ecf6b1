/*
 * Wraps starting an animation in checks, so that callers can pass an empty graphic, or one without
 * data, and get false or null back instead of testing first.
 */
#include "merge/board/LuaSpineAnimation.h"

namespace merge::LuaSpineAnimation {

using namespace engine;

bool IsValidAnimName(Ref<SkeletonGraphic> skeleton, std::string_view name) {
    return skeleton && skeleton->Data() && !name.empty() && skeleton->Data()->FindAnimation(name);
}

bool AddAnimation(Ref<SkeletonGraphic> skeleton, std::string_view name, bool loop) {
    if (!IsValidAnimName(skeleton, name))
        return false;
    skeleton->Initialize();
    return skeleton->State()->AddAnimation(0, name, loop) != nullptr;
}

std::shared_ptr<TrackEntry> PlaySpineEffectBySpine(Ref<SkeletonGraphic> skeleton, std::string_view name,
                                                   std::function<void()> onComplete, bool loop, bool keepTracks,
                                                   std::function<void(const AnimationEvent&)> onEvent, int playTime) {
    if (!skeleton || !skeleton->Data())
        return nullptr;
    skeleton->Initialize();
    if (!keepTracks) {
        // Clearing the tracks alone would leave the skeleton in the pose the last animation
        // reached; the setup pose removes what the next animation does not itself set.
        skeleton->GetSkeleton()->SetToSetupPose();
        skeleton->State()->ClearTracks();
        skeleton->SetVerticesDirty();
    }
    auto entry = skeleton->State()->SetAnimation(playTime, name, loop);
    if (!entry)
        return nullptr;

    entry->onEvent.Add(skeleton, std::move(onEvent));
    if (onComplete) {
        // A looping entry completes once per round. The fixed id lets the listener take itself off
        // at the first one, which keeps onComplete to a single call.
        constexpr ListenerId Once = 1;
        const auto complete = [onComplete = std::move(onComplete)](TrackEntry& completed) {
            completed.onComplete.Remove(Once);
            onComplete();
        };
        entry->onComplete.Add(skeleton, complete, Once);
    }
    return entry;
}

}  // namespace merge::LuaSpineAnimation
