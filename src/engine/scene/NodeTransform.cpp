/*
 * Keeps the local placement and rectangle of a node and derives its world matrix from them. The
 * setters store local values and mark the node and its descendants as moved; UpdateMatrix composes
 * the matrix later and clears the mark. With a rectangle, _offset counts from an anchor point that
 * depends on the size and pivot of the parent, so a change of size is passed down through the
 * children.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"

namespace engine {

// A node that has moved has only descendants that have moved too, so the walk can stop at the first.
void Node::MarkMoved() {
    if (std::exchange(_moved, true))
        return;
    for (const auto& child : _children)
        child->MarkMoved();
}

void Node::UpdateMatrix() const {
    const Mat4 local = Compose(LocalPosition(), _rotation, _scale);
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    _moved = false;
}

void Node::SetLocalPosition(Vec3 position) {
    _offset = position - Vec3(AnchorPoint(), 0);
    MarkMoved();
}

void Node::SetLocalRotation(Quat rotation) {
    _rotation = glm::normalize(rotation);
    MarkMoved();
}

void Node::SetLocalScale(Vec3 scale) {
    if (std::exchange(_scale, scale) != scale)
        MarkMoved();
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->ToLocal(position) : position);
}

Quat Node::Rotation() const {
    return _parent ? _parent->Rotation() * _rotation : _rotation;
}

void Node::SetRotation(Quat rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Vec3 Node::WorldScale() const {
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

Vec2 Node::AnchorPoint() const {
    if (!_hasRect || !_parent)
        return {};
    // Measured from the parent's pivot: in a parent 800 wide, with its pivot at 0.5 and both
    // anchors at 1, this is 800 * (1 - 0.5) = 400, the right edge.
    return _parent->_size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot - _parent->_pivot);
}

void Node::RefreshRect() {
    MarkMoved();
    const Vec2 size = _hasRect ? ParentSize() * (_anchorMax - _anchorMin) + _sizeDelta : Vec2();
    // Children derive their size from this one, so an equal size ends the walk; MarkMoved has
    // already dealt with their matrices.
    if (std::exchange(_size, size) == size)
        return;
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->RefreshRect();
    Notify(&Component::OnResized);
}

void Node::AddRect() {
    if (_hasRect)
        return;
    // The anchor point counts as soon as _hasRect is set, so the position is saved before and
    // turned into a new offset after, which keeps the node in place.
    const Vec3 position = LocalPosition();
    _hasRect = true;
    _sizeDelta = Vec2(100);
    SetLocalPosition(position);
    RefreshRect();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    AddRect();
    _anchorMin = min;
    _anchorMax = max;
    RefreshRect();
}

void Node::SetPivot(Vec2 pivot) {
    AddRect();
    if (std::exchange(_pivot, pivot) == pivot)
        return;
    MarkMoved();
    Notify(&Component::OnResized);  // the local rectangle has shifted
}

void Node::SetAnchoredPosition(Vec2 position) {
    AddRect();
    if (AnchoredPosition() == position)
        return;
    _offset = Vec3(position, _offset.z);
    MarkMoved();
}

void Node::SetSizeDelta(Vec2 delta) {
    AddRect();
    if (std::exchange(_sizeDelta, delta) != delta)
        RefreshRect();
}

void Node::SetSize(Vec2 size) {
    // Solves the sum in RefreshRect for _sizeDelta: a width of 300 between anchors 0 and 1 in a
    // parent 800 wide is stored as -500.
    SetSizeDelta(size - ParentSize() * (_anchorMax - _anchorMin));
}

void Node::SetOffsets(Vec2 min, Vec2 max) {
    SetAnchoredPosition(min + (max - min) * _pivot);
    SetSizeDelta(max - min);
}

std::array<Vec3, 4> Node::WorldCorners() const {
    const Vec2 min = LocalRect().Min();
    const Vec2 max = LocalRect().Max();
    return {ToWorld({min.x, min.y, 0}), ToWorld({min.x, max.y, 0}), ToWorld({max.x, max.y, 0}),
            ToWorld({max.x, min.y, 0})};
}

}  // namespace engine
