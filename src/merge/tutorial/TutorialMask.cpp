/*
 * Keeps a rectangular hole around one or two targets and draws the frame around it. Setting
 * targets or an update marks the bounds stale, UpdateHoleBounds then measures them relative to
 * this node, and OnPopulateMesh draws from the stored corners. Hit testing asks the targets
 * themselves, not the hole.
 */
#include "merge/tutorial/TutorialMask.h"

#include "engine/ui/HoleFrame.h"
#include "engine/ui/ScreenSpace.h"

namespace merge {

using namespace engine;

void TutorialMask::Describe(TypeBuilder<TutorialMask>& type) {
    type.Base<Graphic>().Field("maskColor", &TutorialMask::maskColor).Field("holePadding", &TutorialMask::holePadding);
}

void TutorialMask::SetTwoTargets(Ref<Node> a, Ref<Node> b) {
    _targetA = a;
    _targetB = b;
    _needRefresh = true;
    Owner().SetActive(true);
    UpdateHoleBounds();
}

void TutorialMask::Hide() {
    Owner().SetActive(false);
    _targetA = _targetB = nullptr;
    _holeMin = _holeMax = {};
    _needRefresh = true;
}

void TutorialMask::OnUpdate() {
    // With a target set, each update measures again, as the target may have moved.
    _needRefresh |= _targetA.WasSet();
    UpdateHoleBounds();
}

double TutorialMask::SecondsToNextUpdate() const {
    if (!_needRefresh && !_targetA.WasSet())
        return Never;
    // Asks for an immediate update if the stored corners no longer match the targets.
    return _needRefresh || HoleBounds() != std::pair(_holeMin, _holeMax) ? 0 : Never;
}

void TutorialMask::UpdateHoleBounds() {
    if (!std::exchange(_needRefresh, false))
        return;
    const auto [min, max] = HoleBounds();
    Change(_holeMin, min);
    Change(_holeMax, max);
}

std::pair<Vec2, Vec2> TutorialMask::HoleBounds() const {
    const Rect a = CalculateRelativeBounds(_targetA);
    // Without a second target b equals a. For spans 0..100 and 150..250 with padding 10, the hole
    // runs from -10 to 260.
    const Rect b = _targetA && _targetB ? CalculateRelativeBounds(_targetB) : a;
    const float padding = _targetA ? holePadding : 0;
    return {glm::min(a.Min(), b.Min()) - padding, glm::max(a.Max(), b.Max()) + padding};
}

Rect TutorialMask::CalculateRelativeBounds(Ref<Node> target) const {
    return target && Owner().HasRect() ? RelativeBounds(Owner(), *target) : Rect();
}

void TutorialMask::OnPopulateMesh(VertexList& mesh) {
    if (!AddFrameAroundHole(mesh, Owner().LocalRect(), _holeMin, _holeMax, GetColor()))
        Graphic::OnPopulateMesh(mesh);
}

bool TutorialMask::AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const {
    const auto contains = [&](Ref<Node> target) { return target && ContainsScreenPoint(*target, screenPoint, camera); };
    // With no first target the mask takes hits everywhere; over a target it refuses them.
    return !_targetA || !(contains(_targetA) || contains(_targetB));
}

}  // namespace merge
