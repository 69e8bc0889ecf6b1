/*
 * Moves its node to the mouse in the late update, and on each left press restarts a short scale
 * tween. The two do not disturb each other, as one sets the position and the other the scale.
 */
#include "minigames/a10/UICursorFollower.h"

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenSpace.h"

namespace minigames {

using namespace engine;

void UICursorFollower::Describe(TypeBuilder<UICursorFollower>& type) {
    type.Base<Component>()
        .Field("normalScale", &UICursorFollower::normalScale)
        .Field("pressedScale", &UICursorFollower::pressedScale)
        .Field("pressDuration", &UICursorFollower::pressDuration)
        .Field("releaseDuration", &UICursorFollower::releaseDuration);
}

void UICursorFollower::OnWake() {
    // The picture lies under the pointer, so as a raycast target it could take the clicks meant
    // for what is below.
    if (const Ref<Graphic> graphic = Owner().Get<Graphic>())
        graphic->raycastTarget = false;
    Owner().MoveLast();
    Owner().SetLocalScale(normalScale);
}

void UICursorFollower::OnLateUpdate() {
    const Input& input = The<Input>();
    if (const Ref<Node> parent = Owner().Parent(); parent && parent->HasRect() && Owner().HasRect())
        if (const std::optional<Vec2> point = ScreenToLocal(*parent, input.MousePosition()))
            Owner().SetLocalPosition(Vec3(*point, 0));
    if (input.WentDown(MouseButton::Left))
        Pulse();
}

void UICursorFollower::Pulse() {
    // A quick second click would otherwise leave two sequences driving one scale, and start from a
    // half-pressed size.
    clickTween.Kill();
    Owner().SetLocalScale(normalScale);
    clickTween = Tween::Sequence(Owner())
                     .Append(Tween::Scale(Owner(), pressedScale, pressDuration).SetEase(Ease::OutQuad))
                     .Append(Tween::Scale(Owner(), normalScale, releaseDuration).SetEase(Ease::OutBack));
}

}  // namespace minigames
