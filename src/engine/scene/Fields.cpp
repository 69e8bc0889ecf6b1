/*
 * Turns JSON values into the fields of components and records, and carries references over when
 * objects are copied. A FieldReader holds the context: the place for error messages, where assets
 * are looked up, and the nodes that paths start from. Plain values need none of it beyond the
 * place; references, assets and event wires are resolved through it. Twins serves copying: pairs
 * are added first, sealed once, and then looked up.
 */
#include "engine/scene/Fields.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Strings.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

Node& FindOnlyNamed(Node& root, std::string_view name) {
    std::vector<Node*> found;
    root.Visit(Search::All, [&](Node& node) {
        if (node.Name() == name)
            found.push_back(&node);
    });
    if (found.size() != 1)
        throw Error("{} nodes are named \"{}\"", found.size(), name);
    return *found.front();
}

void Keep(Asset* keeper, std::shared_ptr<Asset> kept) {
    if (keeper)
        keeper->Keep(std::move(kept));
}

}  // namespace

// A first key stands alone and later ones follow a dot, so key "items", index 2 and key "name"
// give items[2].name.
FieldReader::Step::Step(FieldReader& reader, std::string_view key) : _reader(reader), _length(reader.place.size()) {
    reader.place.append(_length == 0 ? "" : ".").append(key);
}

FieldReader::Step::Step(FieldReader& reader, std::size_t index) : _reader(reader), _length(reader.place.size()) {
    reader.place += fmt::format("[{}]", index);
}

FieldReader::Step::~Step() {
    // A higher count than at construction means that an exception is leaving this scope, and the
    // place must survive for its message. Comparing counts also works when the step was made
    // during another unwinding.
    if (std::uncaught_exceptions() == _exceptions)
        _reader.place.resize(_length);
}

Node& FieldReader::ResolveNode(std::string_view path) {
    if (path.starts_with('@')) {
        const auto other = std::static_pointer_cast<Template>(ReadAsset(path.substr(1), TypeOf<Template>()));
        // The reference returned below owns nothing, so the asset being loaded has to hold the
        // template.
        Keep(asset, other);
        return other->Root();
    }
    if (!root)
        throw Error("expected \"@\" and the path of a template, found \"{}\"", path);

    Node* node = nullptr;
    for (const std::string_view name : Split(path, "/")) {
        const bool first = !node;
        // The first piece only picks the start: the root for a leading slash, self for a dot or
        // two, otherwise the one node of that name. For "../Title" that is self, and the test
        // below then goes up before Title is looked for among the parent's children.
        if (first)
            node = name.empty() ? root : name == "." || name == ".." ? self : &FindOnlyNamed(*root, name);
        if (name == "..")
            node = node->Parent().Get();
        else if (!first && !name.empty() && name != ".")
            node = node->Find(name).Get();
        if (!node)
            throw Error("there is no node at \"{}\"", path);
    }
    return *node;
}

Ref<Object> FieldReader::ReadObject(const Value& json, const TypeInfo& type) {
    if (json.IsNull())
        return nullptr;
    if (const Ref<Object> object = json.AsObject(); object && type.matches(*object))
        return object;

    const std::vector<std::string_view> pieces = Split(json.AsString(), ":");
    Node& node = ResolveNode(pieces.front());
    // "Panel:Button" asks for the Button on Panel; without a colon the field's own type decides.
    const TypeInfo* wanted = pieces.size() > 1 ? The<TypeRegistry>().Find(pieces[1]) : &type;
    if (!wanted)
        throw Error("unknown component {}", pieces[1]);
    const Ref<Object> found = wanted->matches(node) ? Ref<Object>(node) : Ref<Object>(node.Get(*wanted));
    if (!found || !type.matches(*found))
        throw Error("\"{}\" has no {}", json.AsString(), found ? type.name : wanted->name);
    return found;
}

std::shared_ptr<Asset> FieldReader::ReadAsset(const Value& json, const TypeInfo& type) {
    if (json.IsNull())
        return nullptr;
    if (json.IsMap())
        return ReadDataAsset(type, json, *this);
    const std::string& path = json.AsString();
    std::shared_ptr<Asset> found = source ? source->Find(path) : nullptr;
    if (!found)
        found = The<Assets>().Find(path);
    if (!found || !type.matches(*found))
        throw Error("there is no {} at \"{}\"", type.name, path);
    return found;
}

void FieldReader::ReadWires(EventBase& event, const Value& json) {
    event.Clear();
    for (std::size_t i = 0; i < json.AsList().size(); ++i) {
        const Step step(*this, i);
        const Value& entry = json.AsList()[i];
        // Counting the keys catches extra ones: target and method make 2, an argument makes 3. An
        // argument written as null still counts as a key but allows only 2, so it is refused.
        if (entry.AsMap().size() != (entry["argument"].IsNull() ? 2u : 3u) || entry["target"].IsNull())
            throw Error("expected a target, a method and at most an argument");
        Wire wire{ReadObject(entry["target"], TypeOf<Object>()), entry["method"].AsString(), entry["argument"]};
        const Ref<Node> node = wire.target.As<Node>();
        // Checked while reading, so that a wrong method name fails here and not when the event is
        // sent.
        if (!(node ? node->Answers(wire.method) : wire.target.As<Component>()->Type().Answers(wire.method)))
            throw Error("{} does not answer \"{}\"", wire.target->Label(), wire.method);
        event.AddWire(std::move(wire));
    }
}

void Wire::Send(const Value& eventArgument) const {
    const Value& sent = argument.IsNull() ? eventArgument : argument;
    if (const Ref<Node> node = target.As<Node>())
        node->Deliver(method, sent);
    else
        target.As<Component>()->Receive(method, sent);
}

void Twins::Seal() {
    // Orders by the original's address, which the binary search in Of depends on.
    std::ranges::sort(_pairs);
}

Object* Twins::Of(Object* original) const {
    const auto found = std::ranges::lower_bound(_pairs, original, {}, [](const auto& pair) { return pair.first; });
    return found != _pairs.end() && found->first == original ? found->second : original;
}

void Twins::CopyWires(EventBase& to, const EventBase& from) const {
    for (Wire& wire : from.Wires()) {
        wire.target = Of(wire.target);
        to.AddWire(std::move(wire));
    }
}

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.starts_with('#'))
        return std::nullopt;
    text.remove_prefix(1);
    // "f80" has one digit per channel and "ff8800" two. Five characters leave a remainder and are
    // refused.
    const std::size_t digits = text.size() > 4 ? 2 : 1;
    const std::size_t count = text.size() / digits;
    if (text.size() % digits != 0 || count < 3 || count > 4)
        return std::nullopt;
    std::array<float, 4> channels{1, 1, 1, 1};
    for (std::size_t i = 0; i < count; ++i) {
        const auto channel = ParseNumber<unsigned>(text.substr(i * digits, digits), 16);
        if (!channel)
            return std::nullopt;
        channels[i] = static_cast<float>(*channel) / (digits == 1 ? 15.0f : 255.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

void detail::ReadFloats(float* out, std::size_t count, const Value& json) {
    if (!json.IsNumber() && json.AsList().size() != count)
        throw Error("expected {} numbers", count);
    // The bounds lie inside the range of a float, which ends near 3.4e38, so that a huge number
    // cannot overflow in the cast.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(Clamp((json.IsNumber() ? json : json.AsList()[i]).AsNumber(), -3e38, 3e38));
}

void ReadField(std::string& out, const Value& json, FieldReader&) {
    out = json.AsString();
}

void ReadField(Value& out, const Value& json, FieldReader&) {
    out = json;
}

void ReadField(Vec2& out, const Value& json, FieldReader&) {
    detail::ReadFloats(&out[0], 2, json);
}

void ReadField(Vec3& out, const Value& json, FieldReader&) {
    // A list of two leaves z as it was.
    detail::ReadFloats(&out[0], json.IsList() && json.AsList().size() == 2 ? 2 : 3, json);
}

void ReadField(Vec4& out, const Value& json, FieldReader&) {
    detail::ReadFloats(&out[0], 4, json);
}

void ReadField(Vec2i& out, const Value& json, FieldReader& reader) {
    std::array<int, 2> pair{};
    // The array reader checks each integer's range and allows a shorter list: [5] gives (5, 0).
    ReadField(pair, json, reader);
    out = {pair[0], pair[1]};
}

void ReadField(Quat& out, const Value& json, FieldReader& reader) {
    Vec3 degrees;
    ReadField(degrees, json, reader);
    // A single number has filled all three angles; only z is kept, so 90 is a turn about the z
    // axis alone.
    out = FromEuler(json.IsNumber() ? Vec3(0, 0, degrees.z) : degrees);
}

void ReadField(Color& out, const Value& json, FieldReader&) {
    if (json.IsString()) {
        const std::optional<Color> color = ParseColor(json.AsString());
        if (!color)
            throw Error("\"{}\" is no colour", json.AsString());
        out = *color;
        return;
    }
    Vec4 channels(1);
    detail::ReadFloats(&channels[0], json.AsList().size() == 3 ? 3 : 4, json);
    out = {channels.r, channels.g, channels.b, channels.a};
}

void ReadField(Rect& out, const Value& json, FieldReader& reader) {
    Vec4 numbers;
    ReadField(numbers, json, reader);
    out = {numbers.x, numbers.y, numbers.z, numbers.w};
}

}  // namespace engine
