/*
 * Compares the touching pairs of each fixed step with those of the step before and tells both
 * nodes what began, lasted or ended. Pairs are found by sorting the colliders along x and testing
 * only those whose spans overlap. Mouse presses take a separate path: once a frame, the collider
 * under the pointer is sought and its node remembered until the button is released. Handlers are
 * called through Guarded and found among all the components of a node.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/ShapeTests.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

/// The radius of a ball around the shape; not finite when the shape is not.
float Reach(const Shape& shape) {
    // A NaN or an infinity in either term makes the sum not finite, so one test covers both.
    const bool placed = std::isfinite(glm::length(shape.center) + shape.rotation.w);
    return placed ? glm::length(shape.halfSize) : NAN;
}

// The layer must lie between 0 and 31 for the shift to be defined.
bool IsOnLayers(const Collider& collider, int mask) {
    return (static_cast<unsigned>(mask) >> collider.Owner().Layer() & 1) != 0;
}

template <class Handler, class... Args>
void Tell(Ref<Node> node, void (Handler::*hook)(const Args&...), const Args&... arguments) {
    if (!node)
        return;
    // The node's activity is asked again before each call, so a handler that switches the node off
    // keeps the later ones from hearing.
    for (const Ref<Component> component : node->GetAll<Component>())
        if (auto* handler = dynamic_cast<Handler*>(component.Get()); handler && node->IsActive())
            Guarded(component.Get(), [&] { (handler->*hook)(arguments...); });
}

// The normal arrives as `a` sees it and is turned round for `b`. Either collider may be gone by
// the time an Exit is told; the other still hears of it.
void TellBoth(Ref<Collider> a, Ref<Collider> b, Contact contact) {
    for (int side = 0; side < 2; ++side) {
        contact.collision.collider = b;
        if (a)
            Tell(a->Owner(), &ContactHandler::OnContact, contact);
        contact.collision.normal *= -1;
        std::swap(a, b);
    }
}

}  // namespace

Physics::Physics() {
    Engine::Current().At(Phase::Physics).Add(nullptr, [this] { ReportContacts(); });
    // Touching pairs hear of it at every fixed step; a pair that began or ended waits for the next one.
    Engine::Current().WhenDue([this] {
        if (!_touching.empty())
            return 0.0;
        // This search leaves `_touching` alone, so the step that follows still reports the pair as
        // Enter.
        return _colliders.empty() || FindPairs().empty() ? Never : 0.0;
    });
    The<Input>().onFrame.Add(nullptr, [this](const auto&) { ReportMouse(); });
}

std::vector<Physics::Pair> Physics::FindPairs() const {
    struct Span {
        Collider* collider;
        Shape shape;
        float left;
        float right;
    };
    std::vector<Span> spans;
    for (Collider* collider : _colliders) {
        const Shape shape = collider->WorldShape();
        // A shape that is not finite is left out, since a NaN among the keys would break the
        // sorting.
        if (const float reach = Reach(shape); std::isfinite(reach))
            spans.push_back({collider, shape, shape.center.x - reach, shape.center.x + reach});
    }
    std::ranges::sort(spans, {}, &Span::left);

    std::vector<Pair> pairs;
    for (auto one = spans.begin(); one != spans.end(); ++one) {
        // As the spans are sorted by their left ends, the first one that begins beyond `one` ends
        // the search. Of the spans 0 to 2, 1 to 3 and 5 to 6, only the first two are tested
        // against each other.
        for (auto other = one + 1; other != spans.end() && other->left <= one->right; ++other) {
            // Ordering by identity gives a pair the same key at every step. By place along x, two
            // colliders that pass each other would seem to part and meet anew.
            const auto& [a, b] = std::minmax(*one, *other, [](const Span& x, const Span& y) {
                return x.collider->Id().index < y.collider->Id().index;
            });
            const bool flat = a.collider->IsFlat();
            if (flat != b.collider->IsFlat() || &a.collider->Owner() == &b.collider->Owner())
                continue;
            if (const auto touch = (flat ? detail::Touch2D : detail::Touch3D)(a.shape, b.shape)) {
                const bool trigger = a.collider->isTrigger || b.collider->isTrigger;
                pairs.push_back({a.collider, b.collider, {{}, trigger, flat, {{}, touch->point, touch->normal}}});
            }
        }
    }
    // ReportContacts searches these lists by halving, which needs this order.
    std::ranges::sort(pairs, {}, &Pair::Key);
    return pairs;
}

void Physics::ReportContacts() {
    const std::vector<Pair> before = std::exchange(_touching, FindPairs());
    const auto holds = [](const std::vector<Pair>& pairs, const Pair& pair) {
        return std::ranges::binary_search(pairs, pair.Key(), {}, &Pair::Key);
    };
    // Exits are told first, with the point and normal of the last step in which the pair touched.
    // Handlers may enable or disable colliders meanwhile: that changes `_colliders`, not the lists
    // walked here.
    for (Pair pair : before) {
        pair.contact.stage = Contact::Stage::Exit;
        if (!holds(_touching, pair))
            TellBoth(pair.a, pair.b, pair.contact);
    }
    for (Pair pair : _touching) {
        pair.contact.stage = holds(before, pair) ? Contact::Stage::Stay : Contact::Stage::Enter;
        TellBoth(pair.a, pair.b, pair.contact);
    }
}

RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) const {
    const Ray unit{ray.origin, glm::normalize(ray.direction)};
    RaycastHit nearest;
    for (Collider* collider : _colliders) {
        if (collider->IsFlat() || !IsOnLayers(*collider, layerMask))
            continue;
        // Only the stretch that passes the shape is tested, which keeps a long ray exact.
        const Shape shape = collider->WorldShape();
        // How far along the ray the centre lies. With a reach of 1 and a centre 1000 ahead, only
        // 998 to 1002 is tested.
        const float along = glm::dot(shape.center - unit.origin, unit.direction);
        const float margin = 2 * Reach(shape);
        const float from = std::max(along - margin, 0.0f);
        // Once something is hit, the stretch ends there, so a later hit can only be nearer.
        const float to = std::min(along + margin, nearest.collider ? nearest.distance : maxDistance);
        // Skips shapes behind the origin, where `to` is negative, and a ray without direction,
        // which gives NaN.
        if (!std::isfinite(along + margin) || !(from < to))
            continue;
        if (const auto hit = detail::Pierce3D(shape, unit.At(from), unit.At(to)))
            nearest = {collider, hit->point, hit->normal, glm::distance(unit.origin, hit->point)};
    }
    return nearest;
}

Ref<Collider> Physics::UnderMouse() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera)
        return nullptr;
    const Ray ray = camera->ScreenToRay(The<Input>().MousePosition());
    const int layers = camera->cullingMask & DefaultLayers;
    RaycastHit nearest = Raycast(ray, camera->farPlane, layers);
    for (Collider* collider : _colliders) {
        if (!collider->IsFlat() || !IsOnLayers(*collider, layers))
            continue;
        const Shape shape = collider->WorldShape();
        // A flat collider is met where the ray crosses its plane: from z -10 with a direction of z
        // 1, a shape at z 0 is at 10. At equal distance it wins over what was found before.
        const float distance = (shape.center.z - ray.origin.z) / ray.direction.z;
        if (distance >= 0 && (!nearest.collider || distance <= nearest.distance) &&
            detail::Contains2D(shape, ray.At(distance)))
            nearest = {.collider = collider, .distance = distance};
    }
    return nearest.collider;
}

void Physics::ReportMouse() {
    const Input& input = The<Input>();
    if (input.WentDown(MouseButton::Left)) {
        const Ref<Collider> collider = UnderMouse();
        _pressed = collider ? &collider->Owner() : nullptr;
        Tell(_pressed, &MouseHandler::OnMouseDown);
    } else if (input.IsHeld(MouseButton::Left)) {
        Tell(_pressed, &MouseHandler::OnMouseDrag);
    }
    // Not an else, because a button pressed and released within one frame must give both calls.
    // The exchange forgets the node, so the release is told once, even if the pointer has moved
    // elsewhere.
    if (!input.IsHeld(MouseButton::Left))
        Tell(std::exchange(_pressed, nullptr), &MouseHandler::OnMouseUp);
}

}  // namespace engine
