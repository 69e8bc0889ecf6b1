/*
 * Turns the JSON of a node tree into a Template. Build creates each node, from scratch or as a
 * copy of another template, and Apply lays the JSON's properties, components, overrides and
 * children over it. Component fields are only noted in _pending on the way; Read fills them in
 * when the tree is complete and the rectangles have their sizes. An unknown property, component,
 * preset or override path throws an Error.
 */
#include "engine/scene/Template.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

struct AnchorPreset {
    std::string_view name;
    Vec4 anchors;
};

// Returns min x, min y, max x, max y. Two numbers stand for a single point, so [0.5, 1] becomes
// (0.5, 1, 0.5, 1), the same as "top"; otherwise four are read.
Vec4 ReadAnchors(const Value& json, FieldReader& reader) {
    static const AnchorPreset presets[] = {
        {"center", {0.5, 0.5, 0.5, 0.5}}, {"stretch", {0, 0, 1, 1}},    {"top", {0.5, 1, 0.5, 1}},
        {"bottom", {0.5, 0, 0.5, 0}},     {"left", {0, 0.5, 0, 0.5}},   {"right", {1, 0.5, 1, 0.5}},
        {"top-left", {0, 1, 0, 1}},       {"top-right", {1, 1, 1, 1}},  {"bottom-left", {0, 0, 0, 0}},
        {"bottom-right", {1, 0, 1, 0}},   {"top-edge", {0, 1, 1, 1}},   {"bottom-edge", {0, 0, 1, 0}},
        {"left-edge", {0, 0, 0, 1}},      {"right-edge", {1, 0, 1, 1}},
    };
    if (json.IsString()) {
        const auto* preset = std::ranges::find(presets, json.AsString(), &AnchorPreset::name);
        if (preset == std::end(presets))
            throw Error("unknown anchors \"{}\"", json.AsString());
        return preset->anchors;
    }
    Vec4 anchors;
    if (json.AsList().size() == 2) {
        Vec2 point;
        ReadField(point, json, reader);
        return {point, point};
    }
    ReadField(anchors, json, reader);
    return anchors;
}

}  // namespace

/// Builds all nodes and components first and reads the fields afterwards, so that references may point forward.
class TemplateReader {
public:
    explicit TemplateReader(FieldReader& reader) : _reader(reader) {}

    std::unique_ptr<Node> Read(const Value& json) {
        std::unique_ptr<Node> root = Build(json);
        // SetProperty writes the rectangle fields directly, so the sizes are worked out here,
        // before any component reads its fields.
        root->Visit(Search::All, [](Node& node) { node.RefreshRect(); });
        _reader.root = root.get();
        // Read in the order they were noted, so if a component is listed twice, the later fields
        // go on top of the earlier ones.
        for (const PendingFields& pending : _pending) {
            _reader.place = pending.place;
            _reader.self = &pending.component->Owner();
            pending.component->Type().Read(pending.component->MostDerived(), *pending.json, _reader);
        }
        return root;
    }

private:
    // The JSON is only pointed to and must outlive Read. The place is stored as a copy, because
    // the reader has moved on by the time the fields are read.
    struct PendingFields {
        Component* component;
        const Value* json;
        std::string place;
    };

    template <class T>
    T As(const Value& json, T value = {}) {
        ReadField(value, json, _reader);
        return value;
    }

    std::unique_ptr<Node> Build(const Value& json) {
        const FieldReader::Step step(_reader, json["name"].IsString() ? json["name"].AsString() : "(unnamed)");
        std::unique_ptr<Node> node(new Node(""));
        if (!json["template"].IsNull()) {
            const FieldReader::Step inTemplate(_reader, "template");
            const auto base = As<std::shared_ptr<Template>>(json["template"]);
            _reader.asset->Keep(base);
            // The copy replaces the blank node, and Apply then changes only what the JSON
            // mentions; without a "name" the node keeps that of the template's root.
            node = base->Root().CopyTree(true);
        }
        node->_inTemplate = true;
        Apply(*node, json);
        return node;
    }

    void Apply(Node& node, const Value& json) {
        for (const auto& [key, value] : json.AsMap()) {
            if (key == "children") {
                // Build takes its own step, named after the child, so "children" does not take
                // one.
                for (const Value& child : value.AsList())
                    node.AttachChild(Build(child));
                continue;
            }
            const FieldReader::Step step(_reader, key);
            if (key == "components")
                AddComponents(node, value.AsMap());
            else if (key == "overrides")
                Override(node, value.AsMap());
            else if (key != "template")
                SetProperty(node, key, value);
        }
        if (const Value& margins = json["margins"]; !margins.IsNull()) {  // last, because it depends on the pivot
            const FieldReader::Step step(_reader, "margins");
            const Vec4 inset = As<Vec4>(margins);
            // Margins run left, top, right, bottom. With 10, 20, 30, 40 the offsets are (10, 40)
            // and (-30, -20), so the size delta is (-40, -60), and a pivot of 0.5 puts the
            // anchored position at (-10, 10).
            node.SetOffsets({inset[0], inset[3]}, {-inset[2], -inset[1]});
        }
    }

    void SetProperty(Node& node, std::string_view key, const Value& value) {
        if (key == "name") {
            node._name = value.AsString();
        } else if (key == "active") {
            node._activeSelf = value.AsBool();
        } else if (key == "layer") {
            node.SetLayer(As<int>(value));
        } else if (key == "position") {
            // This is the raw offset, so for a node with a rectangle the position counts from its
            // anchor point.
            node._offset = As<Vec3>(value);
        } else if (key == "rotation") {
            node._rotation = As<Quat>(value);
        } else if (key == "scale") {
            // Starts from ones, so that a part which is not read leaves the size as it is.
            node._scale = As(value, Vec3(1));
        } else if (key == "anchors") {
            const Vec4 anchors = ReadAnchors(value, _reader);
            node._anchorMin = {anchors.x, anchors.y};
            node._anchorMax = {anchors.z, anchors.w};
            node._hasRect = true;
        } else if (key == "pivot") {
            node._pivot = As<Vec2>(value);
            node._hasRect = true;
        } else if (key == "size") {
            node._sizeDelta = As<Vec2>(value);
            node._hasRect = true;
        } else if (key == "margins") {
            // Only turns the rectangle on; Apply sets the values. With _hasRect already true,
            // AddRect returns early and does not put in its default size.
            node._hasRect = true;
        } else {
            throw Error("a node has no such property");
        }
    }

    void AddComponents(Node& node, const ValueMap& components) {
        for (const auto& [key, fields] : components) {
            const FieldReader::Step step(_reader, key);
            const std::string_view name = std::string_view(key).substr(0, key.find('#'));
            const TypeInfo* type = The<TypeRegistry>().Find(name);
            if (!type)
                throw Error("unknown component");
            // A component that came with the node's template is changed; "Shadow#2" always adds another.
            const auto inherited = std::ranges::find(node._components, type, [](auto& each) { return &each->Type(); });
            // "Shadow" equals its name and may change an inherited component; "Shadow#2" is cut to
            // "Shadow", differs from its key and so attaches a new one.
            const bool change = name == key && inherited != node._components.end();
            _pending.push_back({change ? inherited->get() : &node.Attach(*type), &fields, _reader.place});
        }
    }

    void Override(Node& node, const ValueMap& overrides) {
        for (const auto& [path, json] : overrides) {
            const FieldReader::Step step(_reader, path);
            const Ref<Node> target = node.Find(path);
            if (!target)
                throw Error("the template has no such node");
            // The whole of Apply is used, so an override can also add components and children, or
            // hold overrides of its own.
            Apply(*target, json);
        }
    }

    FieldReader& _reader;
    std::vector<PendingFields> _pending;
};

std::shared_ptr<Template> Template::Read(const Value& json, FieldReader& reader) {
    auto result = std::make_shared<Template>();
    // Set before reading, because Build hands each base template to this asset to keep.
    reader.asset = result.get();
    result->_root = TemplateReader(reader).Read(json);
    // A weak pointer, since the template owns this root and a shared one would keep both alive
    // forever. Clone finds the template through it.
    result->_root->_template = result;
    return result;
}

}  // namespace engine
