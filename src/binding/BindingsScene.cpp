/*
 * Lets Lua scripts build and move the node tree, use cameras, read collisions and animation
 * events, and start tweens. Most entries forward straight to an engine method; a lambda stands
 * where an argument is optional, must be checked or is fixed in advance. Nodes and components are
 * bound first, since the camera and the collider take Component as their base.
 */
#include "binding/Class.h"
#include "binding/Module.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace binding {
namespace {

using namespace engine;
using OptionalNode = std::optional<Ref<Node>>;

// A script names a component class by passing the class itself, and nil arrives as a null pointer.
// Throwing here turns a misspelt class name, which Lua reads as nil, into an argument error before
// the reference is formed.
const TypeInfo& Required(const TypeInfo* type) {
    if (!type)
        throw BadArgument("expected a class, got nil");
    return *type;
}

// New and Clone may be called without a parent: New("Icon") reaches Create with a null parent, and
// New("Icon", panel) with the panel. The parent property has no such optional form. The scale
// property has one getter and two setters, so a script may assign either a vector or a single
// number. A property given one function, such as activeInScene, is read-only, whereas active can
// also be set.
void BindNode(LuaState& lua) {
    Class<Node>(lua, "Node")
        .Function("New",
                  [](std::string name, OptionalNode parent) { return Node::Create(name, parent.value_or(nullptr)); })
        .Function("FindInScene", [](std::string_view path) { return The<Scene>().Find(path); })
        .Method("Clone", [](Node& self, OptionalNode parent) { return self.Clone(parent.value_or(nullptr)); })
        .Property<&Node::Name, &Node::SetName>("name")
        .PlainProperty<&Node::Layer, &Node::SetLayer>("layer")
        .PlainProperty<&Node::IsActiveSelf, &Node::SetActive>("active")
        .PlainProperty<&Node::IsActive>("activeInScene")
        .Property(
            "parent", [](Node& self) { return self.Parent(); },
            [](Node& self, Ref<Node> parent) { self.SetParent(parent); })
        .Property<&Node::SiblingIndex, &Node::SetSiblingIndex>("siblingIndex")
        .Method<&Node::Children>("Children")
        .Method<&Node::Find>("Find")
        .Method("Add", [](Node& self, const TypeInfo* type) { return self.Add(Required(type)); })
        .Method("Get", [](Node& self, const TypeInfo* type) { return self.Get(Required(type)); })
        .Property<&Node::Position, &Node::SetPosition>("position")
        .Property<&Node::LocalPosition, &Node::SetLocalPosition>("localPosition")
        .Property<&Node::LocalEuler, &Node::SetLocalEuler>("localEuler")
        .Property(
            "scale", [](Node& self) { return self.LocalScale(); },
            [](Node& self, Vec3 scale) { self.SetLocalScale(scale); },
            [](Node& self, float scale) { self.SetLocalScale(scale); })
        .Property<&Node::AnchoredPosition, &Node::SetAnchoredPosition>("anchoredPosition")
        .Property<&Node::Size, &Node::SetSize>("size")
        .Property<&Node::Pivot, &Node::SetPivot>("pivot")
        .Method("SetAnchors", [](Node& self, Vec2 min, Vec2 max) { self.SetAnchors(min, max); });

    // The owner appears to scripts as node and cannot be reassigned, so a component stays where
    // Add put it.
    Class<Component>(lua, "Component")
        .Property<&Component::Owner>("node")
        .PlainProperty<&Component::IsEnabled, &Component::SetEnabled>("enabled");

    Class<Camera>(lua, "Camera")
        .Base<Component>()
        .StaticProperty<&Camera::Main>("main")
        .Method<&Camera::ScreenToRay>("ScreenToRay")
        .Method<&Camera::WorldToScreen>("WorldToScreen");
}

// Whether a collider is a trigger is the one thing a script may change here. Contacts and ray hits
// are results and can only be read; a ray hit also tells its distance.
void BindPhysics(LuaState& lua) {
    Class<Collider>(lua, "Collider").Base<Component>().Field<&Collider::isTrigger>("isTrigger");

    Class<Collision>(lua, "Collision")
        .ReadOnly<&Collision::collider>("collider")
        .ReadOnly<&Collision::point>("point")
        .ReadOnly<&Collision::normal>("normal");

    Class<RaycastHit>(lua, "RaycastHit")
        .ReadOnly<&RaycastHit::collider>("collider")
        .ReadOnly<&RaycastHit::point>("point")
        .ReadOnly<&RaycastHit::normal>("normal")
        .ReadOnly<&RaycastHit::distance>("distance");
}

// The time, name and three parameters are all read-only, so a handler can tell events apart but
// not alter them.
void BindAnimation(LuaState& lua) {
    Class<AnimationEvent>(lua, "AnimationEvent")
        .ReadOnly<&AnimationEvent::time>("time")
        .ReadOnly<&AnimationEvent::name>("name")
        .ReadOnly<&AnimationEvent::intParameter>("intParameter")
        .ReadOnly<&AnimationEvent::floatParameter>("floatParameter")
        .ReadOnly<&AnimationEvent::stringParameter>("stringParameter");
}

// Number, After, MoveAnchored, Rotate and Scale are called on the class, while SetEase, SetDelay
// and the rest are called on one tween. KillAll belongs to the class and Kill to a single tween.
void BindTween(LuaState& lua) {
    Enum<Ease>(lua, "Ease");
    Class<Tween>(lua, "Tween")
        .Function<&Tween::Number>("Number")
        .Function<&Tween::After>("After")
        .Function<&Tween::MoveAnchored>("MoveAnchored")
        .Function<&Tween::Rotate>("Rotate")
        .Function("Scale", [](Node& node, float scale, float seconds) { return Tween::Scale(node, scale, seconds); })
        .Function<&Tween::KillAll>("KillAll")
        .Method<&Tween::SetEase>("SetEase")
        .Method<&Tween::SetDelay>("SetDelay")
        .Method("SwingForever", [](Tween& self) { return self.SetLoops(Tween::Forever, LoopMode::Yoyo); })
        .Method<&Tween::OnComplete>("OnComplete")
        .Method<&Tween::Kill>("Kill");
}

}  // namespace

// Nodes lead because Collider needs the Component that BindNode binds.
void detail::BindScene(LuaState& lua) {
    BindNode(lua);
    BindPhysics(lua);
    BindAnimation(lua);
    BindTween(lua);
}

}  // namespace binding
