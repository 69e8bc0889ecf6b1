#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Value;
using ValueList = std::vector<Value>;

/// Named values, in the order in which they were set.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;

    ValueMap();
    ValueMap(std::initializer_list<Entry> entries);
    /// Takes entries whose keys are known to differ, without comparing them, so that a long map costs linear time.
    static ValueMap FromDistinct(std::vector<Entry> entries);
    ValueMap(const ValueMap&);
    ValueMap(ValueMap&&) noexcept;
    ValueMap& operator=(const ValueMap&);
    ValueMap& operator=(ValueMap&&) noexcept;
    ~ValueMap();

    const Value* Find(std::string_view key) const;
    /// The value under `key`, or null.
    const Value& operator[](std::string_view key) const;
    void Set(std::string_view key, Value value);
    /// Sets every entry of `other`.
    void Merge(const ValueMap& other);
    bool Remove(std::string_view key);

    std::size_t size() const;
    bool empty() const;
    const Entry* begin() const;
    const Entry* end() const;
    bool operator==(const ValueMap& other) const;

private:
    std::vector<Entry> _entries;
};

/// A value of any type: a JSON document, the argument of a message, user data on its way to or from the scripts.
class Value {
public:
    enum class Kind { Null, Bool, Integer, Number, String, List, Map, Object, Shared };

    Value();
    Value(std::nullptr_t);
    template <std::same_as<bool> T>
    Value(T value) : _data(value) {}
    template <std::integral T>
    Value(T value) requires(!std::same_as<T, bool>) : _data(static_cast<std::int64_t>(value)) {}
    Value(double value);
    Value(const char* value);
    Value(std::string_view value);
    Value(std::string value);
    Value(ValueList value);
    Value(ValueMap value);
    template <class T>
    Value(Ref<T> value) : _data(Ref<Object>(value)) {}
    template <std::derived_from<Object> T>
    Value(T* value) : Value(Ref<T>(value)) {}
    template <std::derived_from<Shared> T>
    Value(std::shared_ptr<T> value) : _data(std::shared_ptr<Shared>(std::move(value))) {}

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    /// Holds a copy of any plain value; `Unbox` finds it again.
    template <class T>
    static Value Box(T value) {
        return std::make_shared<Boxed<T>>(std::move(value));
    }

    /// A destroyed object and an empty pointer are `Null`.
    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    /// True for integers too.
    bool IsNumber() const { return IsInteger() || GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsMap() const { return GetKind() == Kind::Map; }

    /// Each of these throws when the value is of another kind. `AsInteger` takes a number without a fraction.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsNumber() const;
    const std::string& AsString() const;
    const ValueList& AsList() const;
    const ValueMap& AsMap() const;

    /// Each of these is empty when the value holds something else.
    template <class T = Object>
    Ref<T> AsObject() const {
        const auto* object = std::get_if<Ref<Object>>(&_data);
        return object ? object->As<T>() : nullptr;
    }
    template <class T = Shared>
    std::shared_ptr<T> AsShared() const {
        const auto* shared = std::get_if<std::shared_ptr<Shared>>(&_data);
        return shared ? std::dynamic_pointer_cast<T>(*shared) : nullptr;
    }
    template <class T>
    const T* Unbox() const {
        const auto boxed = AsShared<Boxed<T>>();
        return boxed ? &boxed->value : nullptr;
    }

    /// The entry of a map; null when there is none, or when this is no map.
    const Value& operator[](std::string_view key) const;
    /// For people: a string as it is, null as nothing, lists and maps as JSON.
    std::string ToText() const;
    bool operator==(const Value& other) const;

private:
    template <class T>
    const T& Expect(const char* expected) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueList, ValueMap, Ref<Object>,
                 std::shared_ptr<Shared>>
        _data;
};

}  // namespace engine
