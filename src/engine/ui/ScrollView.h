#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

/// What happens when the content is pulled past its end.
enum class ScrollMovement { Unrestricted, Elastic, Clamped };
constexpr std::string_view EnumNames(ScrollMovement) {
    return "Unrestricted Elastic Clamped";
}

/// Lets drags and the wheel move a large content behind a viewport. It runs on unscaled time. Add a `RectClip` to hide
/// what lies outside.
class ScrollView : public Component, public DragHandler, public ScrollHandler {
public:
    static void Describe(TypeBuilder<ScrollView>& type);

    /// Unless another is set, its own node.
    Node& Viewport() const;
    /// 0 with the content's left or bottom edge in view, 1 with its right or top edge.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void SetNormalizedPosition(int axis, float position);
    bool IsDragging() const { return _dragPointer.has_value(); }
    void StopMovement() { velocity = {}; }

    void OnLateUpdate() override;
    /// `Never` while the content rests within its limits and nobody drags it.
    double SecondsToNextUpdate() const override;
    void OnDisable() override;
    void OnPrepareDrag(const PointerEvent&) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

    Ref<Node> content;
    Ref<Node> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;  ///< roughly the seconds that springing back takes
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< the share of the speed that is left after a second
    float scrollSensitivity = 120;    ///< canvas units a notch of the wheel
    Vec2 velocity;
    /// Comes with the normalized position, in each frame in which the content or the viewport has changed.
    Event<Vec2> onValueChanged;

private:
    /// In the viewport's space, and grown to the viewport's size where it is smaller.
    Rect ContentBounds() const;
    /// The move that would bring the content back within its limits, had it been moved by `shift`.
    Vec2 Correction(Vec2 shift = {}) const;
    void MoveContent(Vec2 position);
    void Coast(float seconds);

    std::optional<int> _dragPointer;
    Vec2 _dragStartPoint;
    Vec2 _dragStartPosition;
    Vec2 _lastPosition;
    Vec2 _lastContentSize;
    Vec2 _lastViewSize;
};

}  // namespace engine
