#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/skeleton/SkeletonGraphic.h"

/// Starts skeletal animations on graphics that may be missing or incomplete.
namespace merge::LuaSpineAnimation {

bool IsValidAnimName(engine::Ref<engine::SkeletonGraphic> skeleton, std::string_view name);

/// Queues the animation on track 0.
bool AddAnimation(engine::Ref<engine::SkeletonGraphic> skeleton, std::string_view name, bool loop);

/// Null when nothing could be started. `onComplete` runs once, even for a loop. `playTime` is the track's index.
std::shared_ptr<engine::TrackEntry> PlaySpineEffectBySpine(
    engine::Ref<engine::SkeletonGraphic> skeleton, std::string_view name, std::function<void()> onComplete, bool loop,
    bool keepTracks = false, std::function<void(const engine::AnimationEvent&)> onEvent = {}, int playTime = 0);

}  // namespace merge::LuaSpineAnimation
