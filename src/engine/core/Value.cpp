/*
 * Implements a value of variable type and the ordered map that nests inside it. The map is a plain
 * vector of entries searched from the front, which keeps the order of insertion. Reads of a value
 * go through `GetKind` or `Expect`: the first treats dead references as null, the second turns a
 * mismatch into an exception that names both kinds. Lookups that miss share one static null, so
 * they can return references.
 */
#include "engine/core/Value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

const Value& NullValue() {
    static const Value null;
    return null;
}

}  // namespace

// The special members are defined here because `Value` is still incomplete where the header
// defines `ValueMap`.
ValueMap::ValueMap() = default;
ValueMap::ValueMap(const ValueMap&) = default;
ValueMap::ValueMap(ValueMap&&) noexcept = default;
ValueMap& ValueMap::operator=(const ValueMap&) = default;
ValueMap& ValueMap::operator=(ValueMap&&) noexcept = default;
ValueMap::~ValueMap() = default;
// Keys are not compared here. If one is repeated, both entries stay and `Find` gives the first.
ValueMap::ValueMap(std::initializer_list<Entry> entries) : _entries(entries) {}

ValueMap ValueMap::FromDistinct(std::vector<Entry> entries) {
    ValueMap map;
    map._entries = std::move(entries);
    return map;
}

// Takes time linear in the length of the map. The pointer is good only until the map is changed.
const Value* ValueMap::Find(std::string_view key) const {
    const auto found = std::ranges::find(_entries, key, &Entry::first);
    return found == _entries.end() ? nullptr : &found->second;
}

const Value& ValueMap::operator[](std::string_view key) const {
    const Value* value = Find(key);
    return value ? *value : NullValue();
}

// A key that is already there keeps its place and only its value changes; a new one goes to the
// end.
void ValueMap::Set(std::string_view key, Value value) {
    if (const auto found = std::ranges::find(_entries, key, &Entry::first); found != _entries.end())
        found->second = std::move(value);
    else
        _entries.emplace_back(key, std::move(value));
}

void ValueMap::Merge(const ValueMap& other) {
    // Looking each key up by itself would cost time quadratic in the length of a long map, so the keys are indexed
    // once. The room is made first, so that the indexed keys stay where they are.
    _entries.reserve(_entries.size() + other.size());
    // The views point into the strings of both maps, and short strings lie inside the entries
    // themselves, so a reallocation would leave these keys dangling.
    std::unordered_map<std::string_view, std::size_t> places;
    places.reserve(_entries.size() + other.size());
    for (std::size_t i = 0; i < _entries.size(); ++i)
        places.try_emplace(_entries[i].first, i);
    for (const auto& [key, value] : other) {
        // For a new key the index is that of the entry about to be appended: with 3 entries
        // present it is 3.
        const auto [place, added] = places.try_emplace(key, _entries.size());
        if (added)
            _entries.emplace_back(key, value);
        else
            _entries[place->second].second = value;
    }
}

bool ValueMap::Remove(std::string_view key) {
    return std::erase_if(_entries, [key](const Entry& entry) { return entry.first == key; }) > 0;
}

std::size_t ValueMap::size() const {
    return _entries.size();
}

bool ValueMap::empty() const {
    return _entries.empty();
}

const ValueMap::Entry* ValueMap::begin() const {
    return _entries.data();
}

const ValueMap::Entry* ValueMap::end() const {
    return _entries.data() + _entries.size();
}

// The order counts: two maps with the same entries in another order are not equal.
bool ValueMap::operator==(const ValueMap& other) const {
    return _entries == other._entries;
}

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(double value) : _data(value) {}
Value::Value(const char* value) : _data(std::string(value)) {}
Value::Value(std::string_view value) : _data(std::string(value)) {}
Value::Value(std::string value) : _data(std::move(value)) {}
Value::Value(ValueList value) : _data(std::move(value)) {}
Value::Value(ValueMap value) : _data(std::move(value)) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value::Kind Value::GetKind() const {
    // The variant's index is used as the `Kind`, so the enumerators must stay in the order of the
    // variant's alternatives.
    const auto kind = static_cast<Kind>(_data.index());
    const bool gone = (kind == Kind::Object && !std::get<Ref<Object>>(_data)) ||
                      (kind == Kind::Shared && !std::get<std::shared_ptr<Shared>>(_data));
    return gone ? Kind::Null : kind;
}

template <class T>
const T& Value::Expect(const char* expected) const {
    if (const T* held = std::get_if<T>(&_data))
        return *held;
    // Indexed by `Kind`, so it needs one name for each enumerator, in the same order. A destroyed
    // object is reported as null.
    constexpr std::array Names{"null",   "a boolean", "a number",  "a number", "a text",
                               "a list", "a map",     "an object", "an object"};
    throw Error("expected {}, found {}", expected, Names[static_cast<int>(GetKind())]);
}

bool Value::AsBool() const {
    return Expect<bool>("a boolean");
}

std::int64_t Value::AsInteger() const {
    const double* number = std::get_if<double>(&_data);
    // 3.0 passes and 2.5 does not; NaN fails the first comparison and infinity the second. The
    // bound is strict because 2^63 itself does not fit, and converting it would be undefined.
    if (number && *number == std::trunc(*number) && std::abs(*number) < 0x1p63)
        return static_cast<std::int64_t>(*number);
    return Expect<std::int64_t>("a whole number");
}

double Value::AsNumber() const {
    // An integer beyond 2^53 may be rounded here.
    return IsInteger() ? static_cast<double>(AsInteger()) : Expect<double>("a number");
}

const std::string& Value::AsString() const {
    return Expect<std::string>("a text");
}

const ValueList& Value::AsList() const {
    return Expect<ValueList>("a list");
}

const ValueMap& Value::AsMap() const {
    return Expect<ValueMap>("a map");
}

// What is no map answers null instead of throwing, so lookups can be chained through levels that
// may be absent.
const Value& Value::operator[](std::string_view key) const {
    return IsMap() ? AsMap()[key] : NullValue();
}

std::string Value::ToText() const {
    // `GetKind` has already turned dead objects and empty pointers into `Null`, so the cases below
    // may dereference what they get.
    switch (GetKind()) {
        case Kind::Null: return {};
        case Kind::String: return AsString();
        case Kind::Number: return fmt::format("{}", AsNumber());
        case Kind::Object: return AsObject()->Label();
        case Kind::Shared: {
            const Shared& shared = *AsShared();
            // `typeid` of the reference, not of the pointer, gives the class of the object itself.
            return ClassName(typeid(shared));
        }
        default: return ToJson(*this);
    }
}

bool Value::operator==(const Value& other) const {
    // The integer 2 and the number 2.0 differ in kind but are equal.
    if (GetKind() != other.GetKind())
        return IsNumber() && other.IsNumber() && AsNumber() == other.AsNumber();
    // Null is tested first, because two nulls may hold different alternatives, such as nothing and
    // a destroyed object. Shared pointers are equal only if they point to the same object, so two
    // boxes with equal contents differ.
    return IsNull() || _data == other._data;
}

}  // namespace engine
