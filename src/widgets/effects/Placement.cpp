/*
 * Sets a node at a random offset from its first local position, and holds the nodes of a figure's
 * body points as plain data.
 */
#include "widgets/effects/Placement.h"

#include "engine/core/Random.h"
#include "engine/scene/Node.h"

namespace widgets {

using namespace engine;

void RandomPosition::Describe(TypeBuilder<RandomPosition>& type) {
    type.Base<Component>()
        .Field("minY", &RandomPosition::minY)
        .Field("maxY", &RandomPosition::maxY)
        .Field("minX", &RandomPosition::minX)
        .Field("maxX", &RandomPosition::maxX);
}

void RandomPosition::OnWake() {
    // OnEnable adds its offset to this place and not to the current one, so repeated enabling does
    // not make the node drift.
    originLocalPosition = Owner().LocalPosition();
}

void RandomPosition::OnEnable() {
    Random& random = The<Random>();
    // With minX -10, maxX 10 and an original x of 100, the node lands between 90 and 110. Its z is
    // kept.
    Owner().SetLocalPosition(originLocalPosition + Vec3{random.Range(minX, maxX), random.Range(minY, maxY), 0});
}

void PawnPointData::Describe(TypeBuilder<PawnPointData>& type) {
    type.Base<Component>()
        .Field("LeftHand", &PawnPointData::LeftHand)
        .Field("RightHand", &PawnPointData::RightHand)
        .Field("Body", &PawnPointData::Body)
        .Field("Head", &PawnPointData::Head);
}

}  // namespace widgets
