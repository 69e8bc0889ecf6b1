#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

/// Whether a search also looks at inactive nodes.
enum class Search { Active, All };

/// An object of the scene: a place in the hierarchy, a transform, perhaps a UI rectangle, and components.
///
/// Its parent (or the scene) owns it. A `Node&` or a component pointer stays valid memory until the frame ends, even if
/// the object is destroyed; anything kept for longer is a `Ref`.
class Node final : public Object {
public:
    static Ref<Node> Create(std::string name, Ref<Node> parent = {});
    /// With a centred rectangle of 100 x 100, on its parent's layer.
    static Ref<Node> CreateRect(std::string name, Ref<Node> parent = {});
    /// Copies the node, its descendants and the described fields of their components. References among them lead to
    /// the copies. Local values are kept. The copy wakes before this returns, if it is active.
    Ref<Node> Clone(Ref<Node> parent = {}) const;
    ~Node() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down, joined by "/".
    std::string Path() const;
    std::string Label() const override { return Path(); }
    int Layer() const { return _layer; }
    /// From 0 to 31.
    void SetLayer(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    /// Whether the node and all its ancestors are active. Never true inside a template.
    bool IsActive() const { return _active; }
    void SetActive(bool active);
    bool IsInTemplate() const { return _inTemplate; }
    /// Lets this node's root survive when another scene is loaded.
    void KeepAcrossScenes() { Root()._kept = true; }

    // Hierarchy

    Ref<Node> Parent() const { return _parent; }
    Node& Root();
    /// Makes it the last child, or a root. Without `keepWorld` the local values (and the anchored position) stay.
    void SetParent(Ref<Node> parent, bool keepWorld = false);
    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(const Node& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Throws for an index out of range.
    Node& Child(int index) const;
    /// A copy of the list, so the children may be changed while it is walked.
    std::vector<Ref<Node>> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveFirst() { SetSiblingIndex(0); }
    /// The last sibling is drawn on top.
    void MoveLast() { SetSiblingIndex(INT32_MAX); }

    /// The descendant at a path of child names such as "Panel/Title", active or not; this node for an empty path.
    Ref<Node> Find(std::string_view path);
    /// The first descendant of that name at any depth, active or not.
    Ref<Node> FindDescendant(std::string_view name) const;

    /// Calls `visit(Node&)` for this node and then its descendants, depth first. It must not change the hierarchy.
    /// `Search::Active` leaves out the descendants that are switched off, and what lies below them.
    template <class F>
    void Visit(Search search, F&& visit) {
        visit(*this);
        for (const auto& child : _children)
            if (search == Search::All || child->_activeSelf)
                child->Visit(search, visit);
    }

    // Components

    /// On an active node the component wakes and is enabled before this returns.
    template <class T>
    Ref<T> Add() {
        return static_cast<T*>(Add(TypeOf<T>()).Get());
    }
    Ref<Component> Add(const TypeInfo& type);

    /// The first component that is a `T`.
    template <class T>
    Ref<T> Get() const {
        return Implementing<T>();
    }
    Ref<Component> Get(const TypeInfo& type) const;

    /// Like `Get`, for an interface that is no `Component` itself.
    template <class T>
    T* Implementing() const {
        for (const auto& component : _components)
            if (T* found = dynamic_cast<T*>(component.get()))
                return found;
        return nullptr;
    }

    template <class T>
    Ref<T> GetOrAdd() {
        const Ref<T> existing = Get<T>();
        return existing ? existing : Add<T>();
    }

    /// The `T` of the node at `path`; empty when either is missing.
    template <class T>
    Ref<T> GetAt(std::string_view path) {
        const Ref<Node> node = Find(path);
        return node ? node->Get<T>() : nullptr;
    }

    template <class T>
    std::vector<Ref<T>> GetAll() const {
        std::vector<Ref<T>> found;
        Collect(found);
        return found;
    }

    /// These three include the node itself.
    template <class T>
    Ref<T> GetInChildren(Search search = Search::Active) const {
        Ref<T> found = Get<T>();
        for (std::size_t i = 0; !found && i < _children.size(); ++i)
            if (search == Search::All || _children[i]->_activeSelf)
                found = _children[i]->GetInChildren<T>(search);
        return found;
    }

    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::Active) {
        std::vector<Ref<T>> found;
        Visit(search, [&](Node& node) { node.Collect(found); });
        return found;
    }

    template <class T>
    Ref<T> GetInParents() const {
        const Ref<T> found = Get<T>();
        return found || !_parent ? found : _parent->GetInParents<T>();
    }

    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component& ComponentAt(int index) const { return *_components[index]; }

    /// Hands a message to every component that answers it, if the node is active. False when none did.
    bool SendMessage(std::string_view message, const Value& argument = {});
    /// The same, active or not.
    bool Deliver(std::string_view message, const Value& argument);
    bool Answers(std::string_view message) const;

    // Transform

    Vec3 LocalPosition() const { return _offset + Vec3(AnchorPoint(), 0); }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return _rotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalEuler() const { return ToEuler(_rotation); }
    void SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 scale);
    /// The same on all three axes.
    void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }

    Vec3 Position() const { return LocalToWorld()[3]; }
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 WorldScale() const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }

    const Mat4& LocalToWorld() const {
        if (_moved)
            UpdateMatrix();
        return _localToWorld;
    }
    Mat4 WorldToLocal() const { return InverseAffine(LocalToWorld()); }
    Vec3 ToWorld(Vec3 local) const { return TransformPoint(LocalToWorld(), local); }
    Vec3 ToLocal(Vec3 world) const { return TransformPoint(WorldToLocal(), world); }

    // UI rectangle. The anchors are fractions of the parent's rectangle, the pivot of its own, and the pivot is the
    // node's position. Setting any of these gives the node a rectangle.

    bool HasRect() const { return _hasRect; }
    void AddRect();
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchors(Vec2 both) { SetAnchors(both, both); }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot);
    /// From the anchors to the pivot.
    Vec2 AnchoredPosition() const { return _offset; }
    void SetAnchoredPosition(Vec2 position);
    /// How much larger than the space between the anchors the rectangle is: its size, when they coincide.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 delta);
    Vec2 Size() const { return _size; }
    /// Whatever the anchors are.
    void SetSize(Vec2 size);
    /// From the lower left anchor to the lower left corner, and from the upper right to the upper right.
    Vec2 OffsetMin() const { return Vec2(_offset) - _sizeDelta * _pivot; }
    Vec2 OffsetMax() const { return OffsetMin() + _sizeDelta; }
    void SetOffsets(Vec2 min, Vec2 max);
    /// In the node's own space.
    Rect LocalRect() const { return {-_size.x * _pivot.x, -_size.y * _pivot.y, _size.x, _size.y}; }
    Vec3 WorldCenter() const { return ToWorld(Vec3(LocalRect().Center(), 0)); }
    /// Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> WorldCorners() const;

private:
    friend class Scene;
    friend class Template;
    friend class TemplateReader;
    friend void DestroyNow(Ref<Object> object);

    using Owned = std::vector<std::unique_ptr<Node>>;

    explicit Node(std::string name) : _name(std::move(name)) {}

    template <class T>
    void Collect(std::vector<Ref<T>>& found) const {
        for (const auto& component : _components)
            if (T* each = dynamic_cast<T*>(component.get()))
                found.emplace_back(each);
    }

    Component& Attach(const TypeInfo& type);
    Node& AttachChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();
    /// Puts a tree that nobody owns yet into the scene.
    static Ref<Node> Place(std::unique_ptr<Node> node, Ref<Node> parent);
    std::unique_ptr<Node> CopyTree(bool inTemplate) const;
    std::unique_ptr<Node> CopyStructure(Twins& twins, bool inTemplate) const;
    void CopyFieldsTo(Node& copy, const Twins& twins) const;
    Owned& Siblings() const;

    void RefreshActive();
    void SpreadActive(std::vector<Component*>& affected);
    static void WakeAndSettle(const std::vector<Component*>& affected);
    void Notify(void (Component::*hook)());
    void ChildrenChanged(Node* parent);

    Vec2 ParentSize() const { return _parent ? _parent->_size : Vec2(); }
    Vec2 AnchorPoint() const;
    void MarkMoved();
    void UpdateMatrix() const;
    /// Works out the size again, here and below, and tells the components of those that changed.
    void RefreshRect();

    Node* _parent = nullptr;
    Vec3 _offset;  ///< the local position; with a rectangle, measured from the anchors
    Quat _rotation{1, 0, 0, 0};
    Vec3 _scale{1};
    mutable Mat4 _localToWorld{1};
    mutable bool _moved = true;
    bool _hasRect = false;
    bool _activeSelf = true;
    bool _active = false;
    bool _inTemplate = false;
    bool _kept = false;
    bool _dying = false;
    int _layer = 0;
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _sizeDelta;
    Vec2 _size;
    Owned _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _name;
    std::weak_ptr<const Asset> _template;  ///< of which this is the root
    /// The template that this node was copied from. It keeps alive the other templates that the components refer to.
    std::shared_ptr<const Asset> _origin;
};

/// Copies the node of a component, as `Node::Clone` does, and returns the copy's component.
template <std::derived_from<Component> T>
Ref<T> Clone(const T& original, Ref<Node> parent = {}) {
    int index = 0;
    while (&original.Owner().ComponentAt(index) != &original)
        ++index;
    const Ref<Node> copy = original.Owner().Clone(parent);
    return copy && index < copy->ComponentCount() ? dynamic_cast<T*>(&copy->ComponentAt(index)) : nullptr;
}

/// Destroys a node or a component once this frame's updates are over. An empty handle is ignored.
void Destroy(Ref<Object> object);
/// Disables and destroys it before returning.
void DestroyNow(Ref<Object> object);

}  // namespace engine
