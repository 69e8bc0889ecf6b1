/*
 * Describes three animator helpers to the type registry and implements the two that are
 * components. BuffAnimation turns its messages into a boolean on the animator, and
 * AnimatorFrameEvent passes animation events on to script tables in its list.
 */
#include "widgets/effects/AnimatorHelpers.h"

#include "host/script/CLuaTableBehaviour.h"

namespace widgets {

using namespace engine;

void AniSkillDone::Describe(TypeBuilder<AniSkillDone>& type) {
    type.Field("skillID", &AniSkillDone::skillID);
}

void BuffAnimation::Describe(TypeBuilder<BuffAnimation>& type) {
    type.Base<Component>()
        .Field("Ani", &BuffAnimation::Ani)
        .Message<&BuffAnimation::Play>("Play")
        .Message<&BuffAnimation::Stop>("Stop");
}

void BuffAnimation::SetPlaying(bool playing) {
    if (Ani)
        Ani->SetBool("Play", playing);
}

void AnimatorFrameEvent::Describe(TypeBuilder<AnimatorFrameEvent>& type) {
    type.Base<Component>()
        .Field("cLuaTableBehaviour", &AnimatorFrameEvent::cLuaTableBehaviour)
        .Message<&AnimatorFrameEvent::TriggerAnimatorFrame>("TriggerAnimatorFrame");
}

// Get can find nothing, which leaves a list with one empty reference; TriggerAnimatorFrame
// therefore tests the entry as well as the index.
void AnimatorFrameEvent::Reset() {
    cLuaTableBehaviour = {Owner().Get<host::CLuaTableBehaviour>()};
}

void AnimatorFrameEvent::OnWake() {
    if (cLuaTableBehaviour.empty())
        Reset();
}

// The event's integer is an index from 0. With a single behaviour, 0 calls its "AnimationEvent"
// function, while 1 or -1 is ignored without a message.
void AnimatorFrameEvent::TriggerAnimatorFrame(const AnimationEvent& event) {
    const int index = event.intParameter;
    if (index >= 0 && index < std::ssize(cLuaTableBehaviour) && cLuaTableBehaviour[index])
        cLuaTableBehaviour[index]->CallFunc("AnimationEvent", Value::Box(event));
}

}  // namespace widgets
