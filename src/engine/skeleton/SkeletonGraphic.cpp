#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Time.h"

namespace engine {

void SkeletonGraphic::Describe(TypeBuilder<SkeletonGraphic>& type) {
    type.Base<Graphic>()
        .Field("skeleton", &SkeletonGraphic::_data)
        .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
        .Field("startingLoop", &SkeletonGraphic::startingLoop)
        .Field("timeScale", &SkeletonGraphic::timeScale)
        .Field("unscaledTime", &SkeletonGraphic::unscaledTime);
}

void SkeletonGraphic::SetData(std::shared_ptr<SkeletonData> data) {
    _data = std::move(data);
    Initialize(true);
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (IsValid() ? !overwrite : !_data)
        return;
    _skeleton = _data ? std::make_unique<Skeleton>(_data) : nullptr;
    _state = _data ? std::make_shared<AnimationState>(_data) : nullptr;
    if (_state) {
        _state->SetAnimation(0, startingAnimation, startingLoop);
        _state->Apply(*_skeleton);
    }
    SetVerticesDirty();
    onRebuilt();
}

void SkeletonGraphic::OnLateUpdate() {
    // Held, since a listener may make the skeleton anew.
    // What plays after a rest was set going in this frame, and steps in it only as far as a frame's time allows.
    const Time& time = The<Time>();
    if (const std::shared_ptr<AnimationState> state = _state)
        state->Update(time.DeltaFor(_rested ? time.Frame() : 0, unscaledTime) * timeScale);
    if (!_state)
        return;
    _rested = _state->IsAtRest();
    if (_state->Apply(*_skeleton))
        SetVerticesDirty();
    onUpdated();
}

double SkeletonGraphic::SecondsToNextUpdate() const {
    return !_state || _state->IsAtRest() ? Never : 0;
}

void SkeletonGraphic::OnPopulateMesh(VertexList& mesh) {
    if (!_state)
        return;
    _state->Apply(*_skeleton);  // an animation may have been set since the update
    _skeleton->Draw(mesh, GetColor());
}

}  // namespace engine
