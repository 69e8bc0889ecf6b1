/*
 * Switches renderers on and off by the camera's view, and draws that view as debug lines. The
 * culling component spreads a pass over several updates: SetCheck raises a flag, each update tests
 * the next slice of renderers, and the flag drops at the end of the list. The outline component
 * turns field of view and aspect into four corners and joins them on every update.
 */
#include "widgets/effects/FieldOfView.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scenery/DebugLines.h"

namespace widgets {

using namespace engine;

void CheckInOrOutFieldView::Describe(TypeBuilder<CheckInOrOutFieldView>& type) {
    type.Base<Component>()
        .Field("mTotalFrame", &CheckInOrOutFieldView::mTotalFrame)
        .Field("bIsCheck", &CheckInOrOutFieldView::bIsCheck)
        .Message<&CheckInOrOutFieldView::SetCheck>("SetCheck");
}

void CheckInOrOutFieldView::OnStart() {
    CulingCamera = Camera::Main();
}

void CheckInOrOutFieldView::OnUpdate() {
    if (!bIsCheck || !CulingCamera)
        return;
    // Gathered anew in each update, so renderers may come and go during a pass. The index is kept
    // between updates and can then lie past the end, hence the check below.
    CullingTestObjects = Owner().GetAllInChildren<SceneryRenderer>();
    const auto count = static_cast<int>(CullingTestObjects.size());
    // Rounded up so that a pass never takes more updates than asked for while the list keeps its
    // size: 25 renderers over 10 frames give 3 for each update and finish in 9. The lower bound of
    // 1 avoids a division by zero.
    mPerFrame = CeilToInt(count / std::max(mTotalFrame, 1.0));
    planes = Frustum(CulingCamera->WorldToClip());

    if (mCurindex >= count)
        mCurindex = 0;
    for (const int end = std::min(count, mCurindex + mPerFrame); mCurindex < end; ++mCurindex) {
        SceneryRenderer& renderer = *CullingTestObjects[mCurindex];
        renderer.SetEnabled(planes.Touches(renderer.WorldBounds()));
    }
    // With no renderers at all, 0 equals 0 and the pass ends at once.
    if (mCurindex == count) {
        mCurindex = 0;
        bIsCheck = false;
    }
}

void CameraView::Describe(TypeBuilder<CameraView>& type) {
    type.Base<Component>()
        .Field("theCamera", &CameraView::theCamera)
        .Field("upperDistance", &CameraView::upperDistance)
        .Field("lowerDistance", &CameraView::lowerDistance);
}

void CameraView::OnStart() {
    if (!theCamera)
        theCamera = Camera::Main();
    if (theCamera)
        tx = theCamera->Owner();
}

void CameraView::OnUpdate() {
    if (!theCamera || !tx)
        return;
    Outline(upperDistance, {1, 1, 0});
    Outline(lowerDistance, {1, 0, 0});
}

// `height` and `width` are half extents. A field of view of 60 degrees at distance 10 gives 10 *
// tan(30°), about 5.77, and an aspect of 16:9 makes the half width about 10.26.
std::array<Vec3, 4> CameraView::GetCorners(float distance) const {
    const float height = distance * std::tan(theCamera->fieldOfView * DegreesToRadians / 2);
    const float width = height * theCamera->Aspect();
    const auto corner = [&](float x, float y) { return tx->Position() + tx->Rotation() * Vec3(x, y, distance); };
    return {corner(-width, height), corner(width, height), corner(-width, -height), corner(width, -height)};
}

void CameraView::Outline(float distance, Color color) const {
    const auto [upperLeft, upperRight, lowerLeft, lowerRight] = GetCorners(distance);
    // The corners come row by row, so they are visited in another order to go round the edge and
    // not across it. Each step starts where the last one ended, and the fourth closes the outline.
    Vec3 from = upperLeft;
    for (const Vec3& to : {upperRight, lowerRight, lowerLeft, upperLeft})
        The<DebugLines>().Add({std::exchange(from, to), to, color});
}

}  // namespace widgets
