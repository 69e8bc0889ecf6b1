#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Value.h"

/// Records that are exchanged with the outside as JSON. One lists its fields, in the order in which they are written:
///
///     static void Fields(auto& self, auto visit) { visit("top", self.top), visit("bottom", self.bottom); }
///
/// A field is a bool, a number, an enum (as its number), a string, a `Value`, another record, or a `vector` or
/// `optional` of these; a `map` or a pointer can be written only. Unlike content, a peer's JSON may have unknown keys
/// and leave out known ones.
namespace engine {

template <class T>
Value RecordToValue(const T& record) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(record);
    } else if constexpr (requires { *record; }) {
        return record ? RecordToValue(*record) : Value();
    } else if constexpr (std::is_convertible_v<const T&, Value>) {
        return record;
    } else if constexpr (requires { typename T::mapped_type; }) {
        std::vector<ValueMap::Entry> entries;  // the keys of a map differ
        for (const auto& [key, item] : record)
            entries.emplace_back(key, RecordToValue(item));
        return ValueMap::FromDistinct(std::move(entries));
    } else if constexpr (requires { record.begin(); }) {
        ValueList list;
        for (const auto& item : record)
            list.push_back(RecordToValue(item));
        return list;
    } else {
        ValueMap map;
        T::Fields(record, [&map](std::string_view name, const auto& field) { map.Set(name, RecordToValue(field)); });
        return map;
    }
}

/// Null leaves the record as it is. Throws when a value is of the wrong type.
template <class T>
void ReadRecord(T& record, const Value& json) {
    if (json.IsNull())
        return;
    if constexpr (std::same_as<T, Value>) {
        record = json;
    } else if constexpr (std::same_as<T, bool>) {
        record = json.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        record = static_cast<T>(json.AsInteger());
    } else if constexpr (std::integral<T>) {
        if (!std::in_range<T>(json.AsInteger()))
            throw Error("{} is out of range", json.AsInteger());
        record = static_cast<T>(json.AsInteger());
    } else if constexpr (std::floating_point<T>) {
        record = static_cast<T>(json.AsNumber());
    } else if constexpr (std::same_as<T, std::string>) {
        record = json.AsString();
    } else if constexpr (requires { record.has_value(); }) {
        ReadRecord(record.emplace(), json);
    } else if constexpr (requires { record.begin(); }) {
        record.clear();
        for (const Value& item : json.AsList())
            ReadRecord(record.emplace_back(), item);
    } else {
        T::Fields(record, [&map = json.AsMap()](std::string_view name, auto& field) { ReadRecord(field, map[name]); });
    }
}

}  // namespace engine
