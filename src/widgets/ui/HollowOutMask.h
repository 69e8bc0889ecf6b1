#pragma once

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/HitFilter.h"

namespace widgets {

/// Covers its rectangle except for a hole over the last target. The pointer passes through to all the targets.
class HollowOutMask : public engine::Graphic, public engine::HitFilter {
public:
    static void Describe(engine::TypeBuilder<HollowOutMask>& type);

    /// The hole does not follow a target that moves later.
    void SetTarget(engine::Ref<engine::Node> target);
    /// The hole is still drawn until the next `SetTarget`.
    void ClearTargetList() { _targetList.clear(); }

    bool AcceptsHit(engine::Vec2 screenPoint, engine::Ref<engine::Camera> camera) const override;

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    void RefreshHole();

    std::vector<engine::Ref<engine::Node>> _targetList;
    engine::Vec2 _targetMin;
    engine::Vec2 _targetMax;
    bool _canRefresh = true;
};

}  // namespace widgets
