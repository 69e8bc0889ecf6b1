#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/HitFilter.h"

namespace merge {

/// Dims its rectangle except for one hole that follows its targets. The pointer passes only over the targets
/// themselves, not over the padding or the space between them.
class TutorialMask final : public engine::Graphic, public engine::HitFilter {
public:
    static void Describe(engine::TypeBuilder<TutorialMask>& type);

    void SetTarget(engine::Ref<engine::Node> target) { SetTwoTargets(target, nullptr); }
    void SetTwoTargets(engine::Ref<engine::Node> a, engine::Ref<engine::Node> b);
    void Hide();

    bool AcceptsHit(engine::Vec2 screenPoint, engine::Ref<engine::Camera> camera) const override;
    void OnWake() override { SetColor(maskColor); }
    void OnUpdate() override;
    /// `Never` while the hole is where its targets are.
    double SecondsToNextUpdate() const override;

    engine::Color maskColor{0, 0, 0, 0.7f};
    float holePadding = 10;

protected:
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    void UpdateHoleBounds();
    /// The hole's corners for where the targets are now.
    std::pair<engine::Vec2, engine::Vec2> HoleBounds() const;
    engine::Rect CalculateRelativeBounds(engine::Ref<engine::Node> target) const;

    engine::Ref<engine::Node> _targetA;
    engine::Ref<engine::Node> _targetB;
    engine::Vec2 _holeMin;
    engine::Vec2 _holeMax;
    bool _needRefresh = true;
};

}  // namespace merge
