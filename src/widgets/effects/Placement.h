#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace widgets {

/// Moves its node a random way from where it began, each time that it is enabled.
class RandomPosition final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RandomPosition>& type);

    void OnWake() override;
    void OnEnable() override;

    float minY = 0;
    float maxY = 0;
    float minX = 0;
    float maxX = 0;

private:
    engine::Vec3 originLocalPosition;
};

/// The places on a figure to which effects are attached.
class PawnPointData final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PawnPointData>& type);

    engine::Ref<engine::Node> LeftHand;
    engine::Ref<engine::Node> RightHand;
    engine::Ref<engine::Node> Body;
    engine::Ref<engine::Node> Head;
};

}  // namespace widgets
