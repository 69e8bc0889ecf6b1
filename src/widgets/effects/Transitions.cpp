/*
 * Fades particle systems, a skeleton graphic and a sprite by changing their alpha. The first two
 * share the Fade routine, which turns elapsed time into progress, and supply a function that turns
 * progress into alpha. They remember the original alpha when they start or wake, and showing
 * returns to it. The sprite instead hands its loop to a tween.
 */
#include "widgets/effects/Transitions.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/scenery/ParticleSystem.h"
#include "engine/scenery/SpriteRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tween.h"

namespace widgets {

using namespace engine;

namespace {

/// Applies the progress from 0 to 1, a step a frame. A fade that takes no time applies nothing.
Routine Fade(float seconds, std::function<void(float)> apply) {
    // Written this way round so that NaN, like zero and negative times, ends the fade here.
    if (!(seconds > 0))
        co_return;
    const std::int64_t begun = The<Time>().Frame();
    apply(0);
    for (float elapsed = 0; elapsed < seconds;) {
        // Capped at the full time, so the last progress is exactly 1. With 1 second and steps of
        // 0.4, the progress applied is 0, 0.4, 0.8 and 1.
        elapsed = std::min(seconds, elapsed + The<Time>().DeltaFor(begun));
        co_await EndOfFrame();
        apply(elapsed / seconds);
    }
}

/// A wired event sends the number itself, an animator the event that holds it.
float SecondsIn(const Value& argument) {
    const AnimationEvent* event = argument.Unbox<AnimationEvent>();
    return event ? event->floatParameter : FromValue<float>(argument);
}

}  // namespace

void ParticleTransition::Describe(TypeBuilder<ParticleTransition>& type) {
    type.Base<Component>()
        .Message<&ParticleTransition::ReceiveShow>("ShowTransition")
        .Message<&ParticleTransition::ReceiveVnish>("VnishTransition");
}

void ParticleTransition::ReceiveShow(const Value& argument) {
    ShowTransition(SecondsIn(argument));
}

void ParticleTransition::ReceiveVnish(const Value& argument) {
    VnishTransition(SecondsIn(argument));
}

void ParticleTransition::OnStart() {
    const auto collect = [this](const Node& node) {
        if (const Ref<ParticleSystem> system = node.Get<ParticleSystem>()) {
            _particleSystems.push_back(system);
            startDiaphaneity.push_back(system->startColor.a);
        }
    };
    // Takes the node itself and its direct children, but nothing deeper. The two lists grow
    // together, since SetShare pairs them by index.
    collect(Owner());
    for (const Ref<Node> child : Owner().Children())
        collect(*child);
}

Routine ParticleTransition::Show(float seconds) {
    return Fade(seconds, [this](float progress) { SetShare(progress); });
}

Routine ParticleTransition::Vnish(float seconds) {
    return Fade(seconds, [this](float progress) { SetShare(1 - progress); });
}

void ParticleTransition::SetShare(float share) {
    // A system that has since gone is skipped and not removed, which keeps the indexes paired. An
    // original alpha of 0.8 at share 0.5 becomes 0.4.
    for (std::size_t i = 0; i < _particleSystems.size(); ++i)
        if (_particleSystems[i])
            _particleSystems[i]->startColor.a = startDiaphaneity[i] * share;
}

void SpineTransition::Describe(TypeBuilder<SpineTransition>& type) {
    type.Base<Component>()
        .Message<&SpineTransition::ReceiveShow>("ShowTransition")
        .Message<&SpineTransition::ReceiveVnish>("VnishTransition");
}

void SpineTransition::ReceiveShow(const Value& argument) {
    ShowTransition(SecondsIn(argument));
}

void SpineTransition::ReceiveVnish(const Value& argument) {
    VnishTransition(SecondsIn(argument));
}

void SpineTransition::OnWake() {
    _skeletonGraphic = Owner().Get<SkeletonGraphic>();
    // This alpha is what a later showing rises to, so it has to be read before a fade changes it.
    if (_skeletonGraphic)
        startDiaphaneity = _skeletonGraphic->Alpha();
}

void SpineTransition::ShowTransition(float seconds, Action action) {
    // Stored before the fade begins, because FadeAndFinish reads it at the end.
    func = std::move(action);
    ShowTransition(seconds);
}

void SpineTransition::VnishTransition(float seconds, Action action) {
    func = std::move(action);
    VnishTransition(seconds);
}

Routine SpineTransition::Show(float seconds) {
    return FadeAndFinish(seconds, [this](float progress) { return startDiaphaneity * progress; });
}

Routine SpineTransition::Vnish(float seconds) {
    // Starts from the current alpha, so vanishing in the middle of a showing does not jump. Each
    // step scales what the last one left: from 1, progress 0.25 gives 0.75 and then 0.5 gives
    // 0.375. The pointer needs no test here, since FadeAndFinish makes it before calling.
    return FadeAndFinish(seconds, [this](float progress) { return _skeletonGraphic->Alpha() * (1 - progress); });
}

Routine SpineTransition::FadeAndFinish(float seconds, std::function<float(float)> alphaAt) {
    // Capturing by reference works because this routine's frame, which holds alphaAt, lives on
    // while it awaits the fade.
    const auto apply = [&](float progress) {
        if (_skeletonGraphic)
            _skeletonGraphic->SetAlpha(alphaAt(progress));
    };
    // With no time to fill, this leaves the alpha alone, and the action below still runs.
    co_await Fade(seconds, apply);
    if (const Action action = func)  // a copy, since it may start a fade with another
        action();
}

void SpriteFadeLoop::Describe(TypeBuilder<SpriteFadeLoop>& type) {
    type.Base<Component>()
        .Field("spriteRenderer", &SpriteFadeLoop::spriteRenderer)
        .Field("loopTimes", &SpriteFadeLoop::loopTimes)
        .Field("duration", &SpriteFadeLoop::duration);
}

void SpriteFadeLoop::OnStart() {
    constexpr float Faint = 50.0f / 255;
    // The lambda keeps its own reference to the sprite, so assigning spriteRenderer later does not
    // redirect the tween. The loop runs between the alpha found here and Faint, about 0.196.
    if (const Ref<SpriteRenderer> sprite = spriteRenderer)
        Tween::Number(*this, sprite->color.a, Faint, duration, [sprite](float alpha) { sprite->color.a = alpha; })
            .SetTarget(*sprite)
            .OnlyChanges(*sprite)
            .SetLoops(loopTimes, LoopMode::Yoyo)
            .SetEase(Ease::Linear);
}

}  // namespace widgets
