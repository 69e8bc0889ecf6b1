/*
 * Moves the content by drag, by wheel and by its own momentum. Drag and wheel events set the
 * position directly; `OnLateUpdate` then either measures the speed of a running drag or, with no
 * drag, lets `Coast` carry on with that speed and spring back. The limits come from `Correction`,
 * which compares `ContentBounds` with the viewport. `SecondsToNextUpdate` has to ask for a frame
 * whenever `OnLateUpdate` would still have something to do.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Time.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

/// Less than this is rounding, not a distance.
constexpr float Slack = 0.01f;
// Below this the speed drops to 0. Decay alone would hardly ever get there, and updates would go
// on being asked for.
constexpr float SlowestSpeed = 1;

/// How far the content follows a pull past its end: ever less, and never a whole viewport.
float Stretched(float pull, float viewSize) {
    // Small pulls move the content 0.55 times as far. A pull of 100 in a viewport of 100 moves it
    // by about 35.
    return viewSize > 0 ? pull * viewSize / (std::abs(pull) + viewSize / 0.55f) : 0;
}

/// One step of a critically damped spring. Gives the move towards a rest that is `distance` away.
float Spring(float distance, float& speed, float settleTime, float seconds) {
    // The exact solution for the time step, so a long frame does not overshoot through rounding up
    // steps. From rest, with distance 10 and both times 0.1, the decay is 0.135 and the move about
    // 5.9.
    const float stiffness = 2 / std::max(settleTime, 0.0001f);
    const float decay = std::exp(-stiffness * seconds);
    const float drift = (speed - stiffness * distance) * seconds;
    speed = (speed - stiffness * drift) * decay;
    return distance + (drift - distance) * decay;
}

}  // namespace

void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
    type.Base<Component>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movement", &ScrollView::movement)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("onValueChanged", &ScrollView::onValueChanged);
}

Node& ScrollView::Viewport() const {
    return viewport ? *viewport : Owner();
}

Rect ScrollView::ContentBounds() const {
    // Without a detour through the world the numbers stay exact, also while the viewport is scaled to nothing.
    const Rect own = content->LocalRect();
    const Vec2 scale = content->LocalScale();
    const Vec2 origin = content->LocalPosition();
    const Rect bounds = content->Parent() == &Viewport()
                            ? Rect::Between(origin + own.Min() * scale, origin + own.Max() * scale)
                            : RelativeBounds(Viewport(), *content);
    // Content smaller than the viewport is padded according to its pivot. At height 60 in 100 with
    // pivot y 1, all 40 go below it, so it rests against the top.
    const Vec2 lacking = glm::max(Viewport().Size() - bounds.Size(), Vec2());
    return Rect::Between(bounds.Min() - lacking * content->Pivot(), bounds.Max() + lacking * (1.0f - content->Pivot()));
}

Vec2 ScrollView::Correction(Vec2 shift) const {
    Vec2 correction;
    if (movement == ScrollMovement::Unrestricted)
        return correction;
    const Rect view = Viewport().LocalRect();
    const Rect bounds = ContentBounds();
    for (const int axis : {0, 1}) {
        // A positive gap is empty space inside the viewport. With the view at 0 to 100 and the
        // content at 20 to 220, the gap before is 20 and the correction -20. As the bounds are at
        // least as large as the view, both gaps cannot be open at once.
        const float gapBefore = bounds.Min()[axis] + shift[axis] - view.Min()[axis];
        const float gapAfter = view.Max()[axis] - bounds.Max()[axis] - shift[axis];
        if (axis == 0 ? horizontal : vertical)
            correction[axis] = gapBefore > Slack ? -gapBefore : gapAfter > Slack ? gapAfter : 0;
    }
    return correction;
}

Vec2 ScrollView::NormalizedPosition() const {
    if (!content)
        return {};
    const Rect view = Viewport().LocalRect();
    const Rect bounds = ContentBounds();
    const Vec2 hidden = bounds.Size() - view.Size();
    const Vec2 passed = view.Min() - bounds.Min();
    const auto along = [&](int axis) {
        // With 200 hidden and 50 passed this gives 0.25. It is not clamped, so it leaves 0 to 1
        // while the content is pulled past an end. With nothing hidden, the division is avoided.
        return hidden[axis] > Slack ? passed[axis] / hidden[axis] : passed[axis] > Slack ? 1.0f : 0.0f;
    };
    return {along(0), along(1)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPosition(0, position.x);
    SetNormalizedPosition(1, position.y);
}

void ScrollView::SetNormalizedPosition(int axis, float position) {
    if (!content || !std::isfinite(position))
        return;
    axis = Clamp(axis, 0, 1);
    const Rect view = Viewport().LocalRect();
    const Rect bounds = ContentBounds();
    Vec2 move;
    // The inverse of `NormalizedPosition`: with 200 hidden, 0.5 puts the content's lower edge 100
    // before the view's. This bypasses `MoveContent`, so it also works on an axis that is locked
    // for the user.
    move[axis] = view.Min()[axis] - position * (bounds.Size() - view.Size())[axis] - bounds.Min()[axis];
    if (std::abs(move[axis]) > Slack) {
        content->SetAnchoredPosition(content->AnchoredPosition() + move);
        velocity[axis] = 0;
    }
}

void ScrollView::MoveContent(Vec2 position) {
    const Vec2 current = content->AnchoredPosition();
    position = {horizontal ? position.x : current.x, vertical ? position.y : current.y};
    if (position != current)
        content->SetAnchoredPosition(position);
}

void ScrollView::Coast(float seconds) {
    const Vec2 correction = Correction();
    if (correction == Vec2() && velocity == Vec2())
        return;
    Vec2 move;
    for (const int axis : {0, 1}) {
        float& speed = velocity[axis];
        if (movement == ScrollMovement::Elastic && correction[axis] != 0) {
            move[axis] = Spring(correction[axis], speed, elasticity, seconds);
            // Snaps over the last 0.1 units, so that the spring comes to an end.
            if (std::abs(correction[axis] - move[axis]) < 10 * Slack) {
                move[axis] = correction[axis];
                speed = 0;
            }
        } else {
            // The power makes the slowdown independent of the frame rate: at a rate of 0.135, half
            // a second leaves about 0.37 of the speed.
            speed *= inertia && std::abs(speed) >= SlowestSpeed ? std::pow(Clamp01(decelerationRate), seconds) : 0;
            move[axis] = speed * seconds;
        }
    }
    if (movement == ScrollMovement::Clamped)
        move += Correction(move);
    MoveContent(content->AnchoredPosition() + move);
}

void ScrollView::OnLateUpdate() {
    if (!content)
        return;
    const float seconds = The<Time>().UnscaledDelta();
    if (seconds > 0 && !IsDragging())
        Coast(seconds);
    const Vec2 position = content->AnchoredPosition();
    // Eases towards the speed since the last frame, by a fifth in a frame of 0.02 seconds. Holding
    // still before the release therefore lets the throw die down. `_lastPosition` must still be
    // the old one here.
    if (seconds > 0 && IsDragging() && inertia)
        velocity = Lerp(velocity, (position - _lastPosition) / seconds, Clamp01(seconds * 10));

    if (position == _lastPosition && content->Size() == _lastContentSize && Viewport().Size() == _lastViewSize)
        return;
    // Stored before the event is raised, so that a change made by a listener is noticed in the
    // next frame.
    _lastPosition = position;
    _lastContentSize = content->Size();
    _lastViewSize = Viewport().Size();
    onValueChanged(NormalizedPosition());
}

double ScrollView::SecondsToNextUpdate() const {
    if (!content)
        return Never;
    const bool moves = IsDragging() || velocity != Vec2() || Correction() != Vec2();
    const bool changed = content->AnchoredPosition() != _lastPosition || content->Size() != _lastContentSize ||
                         Viewport().Size() != _lastViewSize;
    return moves || changed ? 0 : Never;
}

void ScrollView::OnDisable() {
    _dragPointer.reset();
    StopMovement();
}

void ScrollView::OnPrepareDrag(const PointerEvent&) {
    // Catches coasting content at the press. One that is past its end keeps springing back until
    // the drag begins.
    StopMovement();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    const std::optional<Vec2> point = ScreenToLocal(Viewport(), event.position, event.PressCamera());
    if (!content || !point)
        return;
    _dragPointer = event.pointer;  // a second finger takes over
    // Later positions are worked out from this start, not from the previous event, so errors do
    // not add up. The points are in the viewport's space because the content itself moves.
    _dragStartPoint = *point;
    _dragStartPosition = content->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> point = ScreenToLocal(Viewport(), event.position, event.PressCamera());
    if (!content || !point || _dragPointer != event.pointer)
        return;
    Vec2 position = _dragStartPosition + *point - _dragStartPoint;
    const Vec2 correction = Correction(position - content->AnchoredPosition());
    // First back to the limit, then out again by the damped part: 100 too far in a viewport of 100
    // ends about 35 past the edge.
    position += correction;
    if (movement == ScrollMovement::Elastic)
        for (const int axis : {0, 1})
            position[axis] -= Stretched(correction[axis], Viewport().Size()[axis]);
    MoveContent(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    // A finger that has been replaced by a second one must not end the second one's drag.
    if (_dragPointer == event.pointer)
        _dragPointer.reset();
}

void ScrollView::OnScroll(const PointerEvent& event) {
    if (!content)
        return;
    Vec2 move = -event.scroll * scrollSensitivity;
    // Lets an ordinary wheel move a view that only scrolls sideways: a scroll of (0, -1) at 120
    // gives x -120.
    if (!vertical && move.x == 0)
        move.x = -move.y;
    StopMovement();
    // Corrected in full, so the wheel does not stretch elastic content past its end.
    MoveContent(content->AnchoredPosition() + move + Correction(move));
}

}  // namespace engine
