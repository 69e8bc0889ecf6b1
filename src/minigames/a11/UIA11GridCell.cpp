/*
 * Holds a cell's number, coordinate and home, moves it with one tween at a time and passes its
 * drags to the board. The board calls Initialize first; until then owner is empty and drags go
 * nowhere. HomePosition is where the cell belongs, which differs from where it is during a drag or
 * a fall. TweenToHome reads it when called, so a new home has to be set beforehand.
 */
#include "minigames/a11/UIA11GridCell.h"

#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "minigames/a11/Level.h"
#include "minigames/hud/Widgets.h"

namespace minigames {

using namespace engine;

void UIA11GridCell::Describe(TypeBuilder<UIA11GridCell>& type) {
    type.Base<Component>().Field("diamondHitScale", &UIA11GridCell::diamondHitScale);
}

Ref<Text> UIA11GridCell::FindValueText(Node& cell) {
    return FindWidget<Text>(cell, {"txt_main"});
}

Ref<Text> UIA11GridCell::ValueText() {
    // The text is kept once found, and searched for again as long as it is missing.
    if (!valueText)
        valueText = FindValueText(Owner());
    return valueText;
}

void UIA11GridCell::Initialize(Level& board, int row, int column) {
    owner = board;
    Row = row;
    Column = column;
    // The text lets touches through and the image takes them, so the hit test on this node
    // decides.
    if (const Ref<Text> text = ValueText())
        text->raycastTarget = false;
    if (const Ref<Image> image = Owner().Get<Image>())
        image->raycastTarget = true;
}

void UIA11GridCell::RefreshValue() {
    const Ref<Text> text = ValueText();
    // The text " 7 " gives 7. A missing text or one that is no number gives 0.
    Value = text ? ParseNumber<int>(Trim(text->GetText())).value_or(0) : 0;
}

void UIA11GridCell::AdoptPosition() {
    if (!IsMoving())
        HomePosition = Owner().AnchoredPosition();
}

void UIA11GridCell::TweenToPosition(Vec2 target, float duration, Tween::Callback onComplete) {
    // The earlier tween goes first, or two would pull the cell to different places.
    KillMoveTween();
    moveTween = Tween::MoveAnchored(Owner(), target, duration).SetEase(Ease::OutQuad).OnComplete(std::move(onComplete));
}

void UIA11GridCell::TweenToHome(float duration, Tween::Callback onComplete) {
    TweenToPosition(HomePosition, duration, std::move(onComplete));
}

bool UIA11GridCell::IsRaycastLocationValid(Vec2 screenPoint, Ref<Camera> camera) const {
    const std::optional<Vec2> point = ScreenToLocal(Owner(), screenPoint, camera);
    const Rect rect = Owner().LocalRect();
    // An empty rectangle has no inside, and its size would be a zero divisor below.
    if (!point || rect.width <= 0 || rect.height <= 0)
        return false;
    // The offset from the centre is measured in half sizes. In a rectangle of 100 by 80, a point
    // (25, 20) off centre gives 0.5 + 0.5 = 1 and still hits at a scale of 1; (30, 20) gives 1.1
    // and misses.
    const Vec2 reach = glm::abs(*point - rect.Center()) / (rect.Size() / 2.0f);
    return reach.x + reach.y <= diamondHitScale;
}

bool UIA11GridCell::AcceptsHit(Vec2 screenPoint, Ref<Camera> camera) const {
    return IsRaycastLocationValid(screenPoint, camera);
}

void UIA11GridCell::OnBeginDrag(const PointerEvent& event) {
    if (owner)
        owner->BeginDrag(*this, event);
}

void UIA11GridCell::OnDrag(const PointerEvent& event) {
    if (owner)
        owner->Drag(*this, event);
}

void UIA11GridCell::OnEndDrag(const PointerEvent& event) {
    if (owner)
        owner->EndDrag(*this, event);
}

}  // namespace minigames
