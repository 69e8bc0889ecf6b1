#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/scene/Node.h"

namespace engine {

/// A tree of nodes that never wakes and is only there to be copied. A scene is one too: its root's children.
class Template final : public Asset {
public:
    /// Reads the JSON of a root node; docs/content.md gives the format.
    static std::shared_ptr<Template> Read(const Value& json, FieldReader& reader);

    Node& Root() const { return *_root; }
    Ref<Node> Create(Ref<Node> parent = {}) const { return _root->Clone(parent); }

private:
    std::unique_ptr<Node> _root;
};

}  // namespace engine
