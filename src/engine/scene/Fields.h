#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeInfo.h"

/// How each kind of field is read from JSON and copied. docs/content.md gives the notations.
///
/// A field can be: bool, a number, a string, an enum, a vector of Math.h, `Color`, `Rect`, `Value`; a `Ref` to a node
/// or component; a `shared_ptr` to an asset; an `Event`; a record with a `Describe` (or a `shared_ptr` to one); a class
/// with `void Read(const Value&, FieldReader&)`; or a `vector`, `array` or `optional` of any of these.
namespace engine {

class AssetSource;
class Node;

/// Knows where in which file a value stands, for resolving references and for naming the place of an error.
class FieldReader {
public:
    /// Adds a key or an index to the place while it lives. After an exception the place stays as it was then.
    class Step {
    public:
        Step(FieldReader& reader, std::string_view key);
        Step(FieldReader& reader, std::size_t index);
        ~Step();

    private:
        FieldReader& _reader;
        std::size_t _length;
        int _exceptions = std::uncaught_exceptions();
    };

    Ref<Object> ReadObject(const Value& json, const TypeInfo& type);
    std::shared_ptr<Asset> ReadAsset(const Value& json, const TypeInfo& type);
    void ReadWires(EventBase& event, const Value& json);

    std::string place;
    AssetSource* source = nullptr;  ///< looked into first for other assets
    Asset* asset = nullptr;         ///< the one being loaded; it keeps the templates that it refers to
    Node* root = nullptr;
    Node* self = nullptr;

private:
    Node& ResolveNode(std::string_view path);
};

/// Pairs the objects of an original with those of its copy.
class Twins {
public:
    void Add(const Object& original, Object& copy) { _pairs.emplace_back(&original, &copy); }
    void Seal();

    /// The copy of an object inside the original; any other object stays what it is.
    template <class T>
    Ref<T> Of(Ref<T> original) const {
        return static_cast<T*>(Of(static_cast<Object*>(original.Get())));
    }
    void CopyWires(EventBase& to, const EventBase& from) const;

private:
    Object* Of(Object* original) const;

    std::vector<std::pair<const Object*, Object*>> _pairs;
};

/// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseColor(std::string_view text);

namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool IsA = false;
template <class... Parameters, template <class...> class Template>
inline constexpr bool IsA<Template<Parameters...>, Template> = true;

template <class T>
inline constexpr bool IsArray = false;
template <class T, std::size_t N>
inline constexpr bool IsArray<std::array<T, N>> = true;

template <class T>
concept Described = requires {
    &T::Describe;
};

/// Reads a list of exactly `count` numbers, or one number for all.
void ReadFloats(float* out, std::size_t count, const Value& json);

}  // namespace detail

void ReadField(std::string& out, const Value& json, FieldReader& reader);
void ReadField(Value& out, const Value& json, FieldReader& reader);
void ReadField(Vec2& out, const Value& json, FieldReader& reader);
void ReadField(Vec3& out, const Value& json, FieldReader& reader);
void ReadField(Vec4& out, const Value& json, FieldReader& reader);
void ReadField(Vec2i& out, const Value& json, FieldReader& reader);
void ReadField(Quat& out, const Value& json, FieldReader& reader);
void ReadField(Color& out, const Value& json, FieldReader& reader);
void ReadField(Rect& out, const Value& json, FieldReader& reader);

template <class T>
void ReadField(Ref<T>& out, const Value& json, FieldReader& reader) {
    out = reader.ReadObject(json, TypeOf<T>()).template As<T>();
}

template <class T>
void ReadField(T& out, const Value& json, FieldReader& reader) {
    if constexpr (std::same_as<T, bool>) {
        out = json.AsBool();
    } else if constexpr (std::integral<T>) {
        if (!std::in_range<T>(json.AsInteger()))
            throw Error("{} is out of range", json.AsInteger());
        out = static_cast<T>(json.AsInteger());
    } else if constexpr (std::floating_point<T>) {
        out = static_cast<T>(Clamp(json.AsNumber(), -3e38, 3e38));
    } else if constexpr (NamedEnum<T>) {
        const std::optional<T> value =
            ParseEnum<T>(json.IsString() ? json.AsString() : NameOf(static_cast<T>(json.AsInteger())));
        if (!value)
            throw Error("expected one of: {}", EnumNames(T{}));
        out = *value;
    } else if constexpr (std::derived_from<T, EventBase>) {
        reader.ReadWires(out, json);
    } else if constexpr (detail::IsA<T, std::vector> || detail::IsArray<T>) {
        const ValueList& list = json.AsList();
        if constexpr (!detail::IsArray<T>)
            out = T(list.size());
        if (list.size() > out.size())
            throw Error("expected at most {} entries", out.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const FieldReader::Step step(reader, i);
            typename T::value_type item{};
            ReadField(item, list[i], reader);
            out[i] = std::move(item);
        }
    } else if constexpr (detail::IsA<T, std::optional>) {
        out.reset();
        if (!json.IsNull())
            ReadField(out.emplace(), json, reader);
    } else if constexpr (detail::IsA<T, std::shared_ptr>) {
        using Pointee = std::remove_const_t<typename T::element_type>;
        if constexpr (std::derived_from<Pointee, Asset>) {
            out = std::static_pointer_cast<Pointee>(reader.ReadAsset(json, TypeOf<Pointee>()));
        } else {
            const auto record = json.IsNull() ? nullptr : std::make_shared<Pointee>();
            if (record)
                ReadField(*record, json, reader);
            out = record;
        }
    } else if constexpr (requires { out.Read(json, reader); }) {
        out.Read(json, reader);
    } else {
        static_assert(detail::Described<T>, "a field of this type cannot be read; see the top of Fields.h");
        TypeOf<T>().Read(&out, json, reader);
    }
}

template <class T>
void CopyField(T& to, const T& from, const Twins& twins) {
    if constexpr (detail::IsA<T, Ref>) {
        to = twins.Of(from);
    } else if constexpr (std::derived_from<T, EventBase>) {
        twins.CopyWires(to, from);
    } else if constexpr (detail::IsA<T, std::vector> || detail::IsArray<T>) {
        if constexpr (std::is_scalar_v<typename T::value_type>) {
            to = from;
        } else {
            if constexpr (!detail::IsArray<T>)
                to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i)
                CopyField(to[i], from[i], twins);
        }
    } else if constexpr (detail::IsA<T, std::optional>) {
        to.reset();
        if (from)
            CopyField(to.emplace(), *from, twins);
    } else if constexpr (detail::IsA<T, std::shared_ptr>) {
        using Pointee = typename T::element_type;
        to = from;
        if constexpr (!std::derived_from<Pointee, Asset> && !std::is_const_v<Pointee>)
            if (from)
                CopyField(*(to = std::make_shared<Pointee>()), *from, twins);
    } else if constexpr (detail::Described<T>) {
        TypeOf<T>().Copy(&to, &from, twins);
    } else {
        to = from;
    }
}

/// A `Value` as the parameter of a message takes it. Throws when it is something else.
template <class T>
T FromValue(const Value& value) {
    if (const T* boxed = value.Unbox<T>())
        return *boxed;
    if constexpr (requires { requires std::derived_from<typename T::element_type, Shared>; }) {
        return value.AsShared<typename T::element_type>();
    } else {
        T result{};
        FieldReader reader;
        ReadField(result, value, reader);
        return result;
    }
}

}  // namespace engine
