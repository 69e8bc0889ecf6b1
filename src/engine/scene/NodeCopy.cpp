/*
 * Copies a tree of nodes in two passes. The first builds all nodes and components and pairs each
 * original with its copy in a Twins; the second copies the component fields with those pairs at
 * hand, so that a field can refer to a part of the tree that comes later.
 */
#include "engine/scene/Node.h"

namespace engine {

Ref<Node> Node::Clone(Ref<Node> parent) const {
    std::unique_ptr<Node> copy = CopyTree(false);
    // Takes the nearest origin on the way up, or the template itself once its root is reached. The
    // shared pointer keeps that template alive for the copy.
    for (const Node* node = this; node && !copy->_origin; node = node->_parent)
        copy->_origin = node->_origin ? node->_origin : node->_template.lock();
    return Place(std::move(copy), parent);
}

std::unique_ptr<Node> Node::CopyTree(bool inTemplate) const {
    Twins twins;
    std::unique_ptr<Node> copy = CopyStructure(twins, inTemplate);
    twins.Seal();
    CopyFieldsTo(*copy, twins);
    return copy;
}

std::unique_ptr<Node> Node::CopyStructure(Twins& twins, bool inTemplate) const {
    std::unique_ptr<Node> copy(new Node(_name));
    twins.Add(*this, *copy);
    copy->_inTemplate = inTemplate;
    copy->_origin = _origin;
    copy->_activeSelf = _activeSelf;
    copy->_layer = _layer;
    copy->_offset = _offset;
    copy->_rotation = _rotation;
    copy->_scale = _scale;
    copy->_hasRect = _hasRect;
    copy->_anchorMin = _anchorMin;
    copy->_anchorMax = _anchorMax;
    copy->_pivot = _pivot;
    copy->_sizeDelta = _sizeDelta;
    copy->_size = _size;

    copy->_components.reserve(_components.size());
    for (const auto& component : _components)
        twins.Add(*component, copy->Attach(component->Type()));
    copy->_children.reserve(_children.size());
    for (const auto& child : _children)
        copy->AttachChild(child->CopyStructure(twins, inTemplate));
    return copy;
}

void Node::CopyFieldsTo(Node& copy, const Twins& twins) const {
    // Originals and copies are matched by index, so nothing may add, remove or reorder components
    // or children between the two passes.
    for (std::size_t i = 0; i < _components.size(); ++i)
        _components[i]->Type().Copy(copy._components[i]->MostDerived(), _components[i]->MostDerived(), twins);
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->CopyFieldsTo(*copy._children[i], twins);
}

}  // namespace engine
