/*
 * Keeps the tree of nodes and their components, and tells the components when activity, parents or
 * children change. A parent owns its children and the scene owns the roots, so moving a node means
 * taking it from one list and giving it to another. Activity spreads downwards: flags are set and
 * components collected first, then these wake and settle. Hooks run once the links and flags are
 * set, because they may change the tree again.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

Ref<Node> Node::Create(std::string name, Ref<Node> parent) {
    return Place(std::unique_ptr<Node>(new Node(std::move(name))), parent);
}

Ref<Node> Node::CreateRect(std::string name, Ref<Node> parent) {
    std::unique_ptr<Node> node(new Node(std::move(name)));
    node->AddRect();
    node->_layer = parent ? parent->_layer : 0;
    return Place(std::move(node), parent);
}

Ref<Node> Node::Place(std::unique_ptr<Node> node, Ref<Node> parent) {
    if (parent && parent->_inTemplate)
        throw Error("Nothing can be added to the template {}", parent->Path());
    Node& placed = parent ? parent->AttachChild(std::move(node)) : *The<Scene>()._roots.emplace_back(std::move(node));
    placed.RefreshRect();
    placed.RefreshActive();
    placed.ChildrenChanged(placed._parent);
    return placed;
}

Node::~Node() = default;

std::string Node::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw Error("There is no layer {}", layer);
    _layer = layer;
}

void Node::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) == active)
        return;
    RefreshActive();
    ChildrenChanged(_parent);
}

// All flags are set before any hook runs, and each hook is then decided from the flags as they are at that moment. So
// a hook may activate, re-parent or destroy anything.
void Node::RefreshActive() {
    std::vector<Component*> affected;
    SpreadActive(affected);
    WakeAndSettle(affected);
}

void Node::WakeAndSettle(const std::vector<Component*>& affected) {
    // All wake before any is enabled, so OnEnable can rely on what the others did in OnWake. A
    // component destroyed by a hook meanwhile is still valid memory until the frame ends.
    for (Component* component : affected)
        component->Wake();
    for (Component* component : affected)
        component->Settle();
}

void Node::SpreadActive(std::vector<Component*>& affected) {
    // The parent's flag already covers every ancestor. When the result is unchanged, nothing below
    // can change either, since descendants derive theirs from it, and the walk stops.
    const bool active = _activeSelf && !_inTemplate && !_dying && (!_parent || _parent->_active);
    if (std::exchange(_active, active) == active)
        return;
    ++The<Scene>()._hierarchyVersion;
    for (const auto& component : _components)
        affected.push_back(component.get());
    for (const auto& child : _children)
        child->SpreadActive(affected);
}

void Node::Notify(void (Component::*hook)()) {
    // Goes by index and asks for the size each time, since a hook may add components and so move
    // the array.
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (Component* component = _components[i].get(); component->_live)
            Guarded(component, [&] { (component->*hook)(); });
}

void Node::ChildrenChanged(Node* parent) {
    ++The<Scene>()._hierarchyVersion;
    if (parent)
        parent->Notify(&Component::OnChildrenChanged);
}

Node& Node::Root() {
    return _parent ? _parent->Root() : *this;
}

bool Node::IsWithin(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

Node::Owned& Node::Siblings() const {
    return _parent ? _parent->_children : The<Scene>()._roots;
}

Node& Node::AttachChild(std::unique_ptr<Node> child) {
    child->_parent = this;
    return *_children.emplace_back(std::move(child));
}

std::unique_ptr<Node> Node::Detach() {
    Owned& siblings = Siblings();
    const auto place = siblings.begin() + SiblingIndex();
    // Moved out first, or erasing the slot would destroy the whole subtree. The parent link is
    // cleared last, as finding the slot depends on it.
    std::unique_ptr<Node> self = std::move(*place);
    siblings.erase(place);
    _parent = nullptr;
    return self;
}

void Node::SetParent(Ref<Node> parent, bool keepWorld) {
    if (_dying || parent == _parent)
        return;
    if (_inTemplate || (parent && parent->_inTemplate))
        throw Error("The hierarchy of a template cannot be changed");
    // Covers the node itself as well. A loop of parents would belong to no root, and walks such as
    // Root would not end.
    if (parent && parent->IsWithin(*this))
        throw Error("{} cannot become its own descendant", Path());

    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    Node* const formerParent = _parent;
    if (parent)
        parent->AttachChild(Detach());
    else
        The<Scene>()._roots.push_back(Detach());
    MarkMoved();
    if (keepWorld) {
        const Vec3 parentScale = _parent ? _parent->WorldScale() : Vec3(1);
        // A world scale of 6 under a parent of 2 becomes 3. A parent scale of 0 cannot be divided
        // by, and gives 0.
        for (int axis = 0; axis < 3; ++axis)
            _scale[axis] = parentScale[axis] == 0 ? 0 : scale[axis] / parentScale[axis];
        // Keeps the size although the anchors now span another parent: 100 in a parent of 300 with
        // anchors 0 and 1 gives -200.
        _sizeDelta = _hasRect ? _size - ParentSize() * (_anchorMax - _anchorMin) : Vec2();
        SetRotation(rotation);
        SetPosition(position);
    }

    // Listed before any hook runs, because a hook may change the hierarchy during the walk, which
    // Visit does not allow.
    std::vector<Node*> moved;
    Visit(Search::Active, [&](Node& node) { moved.push_back(&node); });
    RefreshActive();
    RefreshRect();
    for (Node* node : moved)
        node->Notify(&Component::OnParentChanged);
    ChildrenChanged(formerParent);
    ChildrenChanged(_parent);
}

Node& Node::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        throw Error("{} has no child {}", Path(), index);
    return *_children[index];
}

std::vector<Ref<Node>> Node::Children() const {
    std::vector<Ref<Node>> children;
    children.reserve(_children.size());
    for (const auto& child : _children)
        children.emplace_back(*child);
    return children;
}

int Node::SiblingIndex() const {
    const Owned& siblings = Siblings();
    // From the back, where most nodes that come and go are.
    const auto found =
        std::find_if(siblings.rbegin(), siblings.rend(), [this](auto& each) { return each.get() == this; });
    return found == siblings.rend() ? 0 : static_cast<int>(siblings.rend() - found) - 1;
}

void Node::SetSiblingIndex(int index) {
    if (_inTemplate || _dying)
        return;
    Owned& siblings = Siblings();
    const auto from = siblings.begin() + SiblingIndex();
    const auto to = siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to)
        return;
    // Rotating moves one node and shifts those in between, keeping their order: B to place 3 turns
    // A B C D into A C D B.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    ChildrenChanged(_parent);
}

Ref<Node> Node::Find(std::string_view path) {
    if (path.empty())
        return this;
    const std::string_view name = path.substr(0, path.find('/'));
    // Siblings may share a name, so when the rest of the path fails below one, the next is tried.
    // At the last piece the min keeps substr in range and passes on an empty path, which returns
    // the child itself.
    for (const auto& child : _children)
        if (child->_name == name)
            if (const Ref<Node> found = child->Find(path.substr(std::min(name.size() + 1, path.size()))))
                return found;
    return nullptr;
}

Ref<Node> Node::FindDescendant(std::string_view name) const {
    for (const auto& child : _children)
        if (const Ref<Node> found = child->_name == name ? Ref(*child) : child->FindDescendant(name))
            return found;
    return nullptr;
}

Component& Node::Attach(const TypeInfo& type) {
    if (!type.isComponent || !type.create)
        throw Error("A {} cannot be added to a node", type.name);
    Component& component = *_components.emplace_back(static_cast<Component*>(type.create()));
    component._node = this;
    component._type = &type;
    return component;
}

Ref<Component> Node::Add(const TypeInfo& type) {
    if (!IsAlive())
        detail::ThrowEmptyRef(typeid(Node));
    Component& component = Attach(type);
    component.Wake();
    component.Settle();
    return component;
}

Ref<Component> Node::Get(const TypeInfo& type) const {
    for (const auto& component : _components)
        if (type.matches && type.matches(*component))
            return *component;
    return nullptr;
}

bool Node::SendMessage(std::string_view message, const Value& argument) {
    return _active && Deliver(message, argument);
}

bool Node::Deliver(std::string_view message, const Value& argument) {
    bool answered = false;
    // Walks a copy of handles, so a receiver may add or destroy components. Every one left gets
    // the message, even after another has answered.
    for (const Ref<Component> component : GetAll<Component>())
        answered |= component && component->Receive(message, argument);
    return answered;
}

bool Node::Answers(std::string_view message) const {
    return std::ranges::any_of(_components, [&](const auto& component) { return component->Type().Answers(message); });
}

}  // namespace engine
