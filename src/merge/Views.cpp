/*
 * Small helpers for the views: switching nodes, making flying icons and pulsing a node.
 */
#include "merge/Views.h"

namespace merge {

using namespace engine;

void Show(Ref<Node> node, bool shown) {
    // Compares the node's own flag, not its parents', so repeated calls with the same value cause
    // no further SetActive.
    if (node && node->IsActiveSelf() != shown)
        node->SetActive(shown);
}

Ref<Image> CreateFloatingIcon(std::string name, Node& layer, std::shared_ptr<Sprite> sprite, Vec2 size, Vec2 point) {
    const Ref<Node> node = Node::CreateRect(std::move(name), layer);
    node->SetSize(size);
    node->SetAnchoredPosition(point);
    const Ref<Image> image = node->Add<Image>();
    image->raycastTarget = false;
    image->SetPreserveAspect(true);
    image->SetSprite(std::move(sprite));
    return image;
}

Tween StartBreathing(Node& node, float amplitude, float hertz) {
    node.SetLocalScale(1);
    // Half a period, held between 0.05 and 0.5 seconds: 2 hertz gives 0.25, while 0.5 hertz would
    // give 1 and is cut to 0.5.
    const float oneWay = Clamp(0.5f / std::max(hertz, 0.01f), 0.05f, 0.5f);
    return Tween::Scale(node, 1 + std::max(amplitude, 0.0f), oneWay)
        .SetEase(Ease::InOutSine)
        .SetLoops(Tween::Forever, LoopMode::Yoyo)
        .Unscaled();
}

}  // namespace merge
