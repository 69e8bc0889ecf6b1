#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Text;
}

namespace minigames {

class Level;

/// A numbered diamond of the make-ten board. It hands its drags to the board.
class UIA11GridCell final : public engine::Component, public engine::DragHandler, public engine::HitFilter {
public:
    static void Describe(engine::TypeBuilder<UIA11GridCell>& type);
    /// The text that shows the number of the cell at this node.
    static engine::Ref<engine::Text> FindValueText(engine::Node& cell);

    void Initialize(Level& board, int row, int column);
    /// Reads `Value` from the text.
    void RefreshValue();
    void SetHomePosition(engine::Vec2 position) { HomePosition = position; }
    /// Makes the place where the cell rests its home. A moving cell keeps the one that it is on its way to.
    void AdoptPosition();

    void TweenToPosition(engine::Vec2 target, float duration, engine::Tween::Callback onComplete = {});
    void TweenToHome(float duration, engine::Tween::Callback onComplete = {});
    bool IsMoving() const { return moveTween.IsActive(); }
    void PauseMoveTween() const { moveTween.Pause(); }
    void ResumeMoveTween() const { moveTween.Play(); }
    void KillMoveTween() const { moveTween.Kill(); }

    /// Only the diamond counts, so that the corners of the rectangle leave the neighbours their touches.
    bool IsRaycastLocationValid(engine::Vec2 screenPoint, engine::Ref<engine::Camera> camera) const;

    bool AcceptsHit(engine::Vec2 screenPoint, engine::Ref<engine::Camera> camera) const override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
    void OnDestroy() override { KillMoveTween(); }

    float diamondHitScale = 1;
    int Row = 0;
    int Column = 0;
    int Value = 0;
    engine::Vec2 HomePosition{};

private:
    engine::Ref<engine::Text> ValueText();

    engine::Ref<Level> owner;
    engine::Ref<engine::Text> valueText;
    engine::Tween moveTween;
};

}  // namespace minigames
