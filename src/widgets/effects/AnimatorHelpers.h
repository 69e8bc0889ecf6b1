#pragma once

#include <vector>

#include "engine/animation/Animator.h"

namespace host {
class CLuaTableBehaviour;
}

namespace widgets {

/// Keeps a skill's id in an integer of the animator for as long as that is in the state.
class AniSkillDone final : public engine::StateBehaviour {
public:
    static constexpr std::string_view SkillDoneFlag = "SpellSkill";

    static void Describe(engine::TypeBuilder<AniSkillDone>& type);

    void OnStateEnter(engine::Animator& animator) override { animator.SetInteger(SkillDoneFlag, skillID); }
    void OnStateExit(engine::Animator& animator) override { animator.SetInteger(SkillDoneFlag, 0); }

    int skillID = 0;
};

/// Switches the boolean "Play" of an animator.
class BuffAnimation final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BuffAnimation>& type);

    void Play() { SetPlaying(true); }
    void Stop() { SetPlaying(false); }

    engine::Ref<engine::Animator> Ani;

private:
    void SetPlaying(bool playing);
};

/// Hands an animation event to the script table that the event's integer picks.
class AnimatorFrameEvent final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AnimatorFrameEvent>& type);

    /// Leaves the behaviour of its own node as the only one. Waking does it too, when none has been given.
    void Reset();
    void TriggerAnimatorFrame(const engine::AnimationEvent& event);

    void OnWake() override;

    std::vector<engine::Ref<host::CLuaTableBehaviour>> cLuaTableBehaviour;
};

}  // namespace widgets
