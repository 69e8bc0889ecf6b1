#include "host/util/UIUtils.h"

#include "engine/render/Clipboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"

namespace host {

using namespace engine;

Ref<Node> UIUtils::CreateGameObject(Ref<Node> parent, std::optional<std::string> name, Vec3 localPosition,
                                    Vec3 localEuler) {
    const Ref<Node> node = Node::Create(name.value_or(TypeOf<Node>().name), parent);
    node->SetLocalPosition(localPosition);
    node->SetLocalEuler(localEuler);
    return node;
}

void UIUtils::AttachAndReset(Node& node, Ref<Node> parent, Ref<Node> model) {
    if (!node.HasRect())
        return;
    node.SetParent(parent, true);
    node.SetLocalPosition({});
    node.SetLocalScale(1);
    if (!model) {
        node.SetOffsets({}, {});
    } else if (model->HasRect()) {
        node.SetLocalPosition(model->LocalPosition());
        node.SetOffsets(model->OffsetMin(), model->OffsetMax());
    }
}

void UIUtils::DestroyChildren(Node& parent) {
    for (int i = parent.ChildCount() - 1; i >= 0; --i)
        Destroy(parent.Child(i));
}

void UIUtils::SetAllChildrenActive(Node& parent, bool active) {
    for (const Ref<Node> child : parent.Children())
        SetActive(child, active);
}

void UIUtils::SetAllChildrenLayer(Node& node, int layer) {
    node.SetLayer(layer);
    for (const Ref<Node> child : node.Children())
        child->SetLayer(layer);
}

void UIUtils::SetActive(Ref<Node> node, bool active) {
    if (node)
        node->SetActive(active);
}

Ref<Image> UIUtils::AddImage(Node& node, std::shared_ptr<Sprite> sprite) {
    node.SetActive(false);
    const Ref<Image> image = node.GetOrAdd<Image>();
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
    node.SetActive(true);
    return image;
}

Rect UIUtils::GetRectInCanvas(Canvas& canvas, Node& rectangle) {
    const std::optional<Vec2> point = ScreenToLocal(canvas.Owner(), rectangle.Position(), canvas.WorldCamera());
    if (!point)
        throw Error("Error! Get RectTransform rect in canvas fail.");
    const Rect local = rectangle.LocalRect();
    return {point->x + local.x, point->y + local.y, local.width, local.height};
}

Vec2 UIUtils::ScreenPointToLocalPoint(Canvas& canvas, Vec2 screenPoint) {
    return ScreenToLocal(canvas.Owner(), screenPoint, canvas.WorldCamera()).value_or(Vec2());
}

Vec2 UIUtils::AngleToVector2D(float degrees) {
    const Vec2 direction(std::cos(degrees * DegreesToRadians), std::sin(degrees * DegreesToRadians));
    return glm::length(direction) > 0.00001f ? glm::normalize(direction) : Vec2();
}

float UIUtils::VectorAngle(Vec2 from, Vec2 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f)
        return 0;
    const float degrees = std::acos(Clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
    return from.x * to.y - from.y * to.x > 0 ? -degrees : degrees;
}

void UIUtils::CopyStr(const std::string& text) {
    The<Clipboard>().SetText(text);
}

std::string UIUtils::GetCopyStr() {
    return The<Clipboard>().GetText();
}

}  // namespace host
