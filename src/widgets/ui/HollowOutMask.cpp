/*
 * Draws a graphic with a rectangular hole over the last target in a list and refuses pointer hits
 * that fall on any of the targets. SetTarget allows one refresh, RefreshHole turns the target's
 * bounds into two stored corners, and the mesh is later built around those corners.
 */
#include "widgets/ui/HollowOutMask.h"

#include "engine/ui/HoleFrame.h"
#include "engine/ui/ScreenSpace.h"

namespace widgets {

using namespace engine;

void HollowOutMask::Describe(TypeBuilder<HollowOutMask>& type) {
    type.Base<Graphic>().Field("_targetList", &HollowOutMask::_targetList);
}

void HollowOutMask::SetTarget(Ref<Node> target) {
    _canRefresh = true;
    // A target already listed keeps its place, so the hole stays over the last entry. Null is
    // appended each time.
    if (!target || std::ranges::find(_targetList, target) == _targetList.end())
        _targetList.push_back(target);
    RefreshHole();
}

void HollowOutMask::RefreshHole() {
    if (!std::exchange(_canRefresh, false) || _targetList.empty())
        return;
    constexpr float Tolerance = 1e-5f;
    const Rect hole = _targetList.back() ? RelativeBounds(Owner(), *_targetList.back()) : Rect();
    // Bounds that have not moved cost no rebuild.
    if (glm::distance(hole.Min(), _targetMin) < Tolerance && glm::distance(hole.Max(), _targetMax) < Tolerance)
        return;
    _targetMin = hole.Min();
    _targetMax = hole.Max();
    SetAllDirty();
}

bool HollowOutMask::AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const {
    return std::ranges::none_of(
        _targetList, [&](Ref<Node> target) { return target && ContainsScreenPoint(*target, screenPoint, camera); });
}

void HollowOutMask::OnPopulateMesh(VertexList& mesh) {
    if (!AddFrameAroundHole(mesh, Owner().LocalRect(), _targetMin, _targetMax, GetColor()))
        Graphic::OnPopulateMesh(mesh);
}

}  // namespace widgets
