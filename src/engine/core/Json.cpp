#include "engine/core/Json.h"

#include <limits>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t MaxDepth = 200;

Json ToLibrary(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return value.AsBool();
        case Value::Kind::Integer: return value.AsInteger();
        case Value::Kind::Number: return value.AsNumber();
        case Value::Kind::List: {
            Json list = Json::array();
            for (const Value& item : value.AsList())
                list.push_back(ToLibrary(item));
            return list;
        }
        case Value::Kind::Map: {
            Json map = Json::object();
            // The keys of a map differ, so they are appended without the library's search for each.
            auto& entries = map.get_ref<Json::object_t&>();
            entries.reserve(value.AsMap().size());
            for (const auto& [key, item] : value.AsMap())
                entries.emplace_back(key, ToLibrary(item));
            return map;
        }
        default: return value.ToText();
    }
}

std::string Scalar(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Ends a list or map after its members, each of which has been followed by a comma.
void Close(std::string& text, char end) {
    if (text.back() == ',')
        text.back() = end;
    else
        text += end;
}

/// The library's compact form, written as it goes rather than through a copy of the whole in the library's own values,
/// which takes many times the memory of the text. Strings and numbers are the library's own.
void WriteCompact(const Value& value, std::string& text) {
    switch (value.GetKind()) {
        case Value::Kind::Null: text += "null"; return;
        case Value::Kind::Bool: text += value.AsBool() ? "true" : "false"; return;
        case Value::Kind::Integer: text += std::to_string(value.AsInteger()); return;
        case Value::Kind::Number: text += Scalar(value.AsNumber()); return;
        case Value::Kind::List: {
            text += '[';
            for (const Value& item : value.AsList()) {
                WriteCompact(item, text);
                text += ',';
            }
            Close(text, ']');
            return;
        }
        case Value::Kind::Map: {
            text += '{';
            for (const auto& [key, item] : value.AsMap()) {
                text += Scalar(key);
                text += ':';
                WriteCompact(item, text);
                text += ',';
            }
            Close(text, '}');
            return;
        }
        default: text += Scalar(value.ToText());
    }
}

/// Builds values as the library's reader meets them, in time and memory linear in the text. Each open list and map
/// keeps its finished members on one shared stack, and moves them into a container of the right size when it ends.
/// A repeated key keeps its first place and takes the last value, as it always has.
class Reader {
public:
    Reader(std::string_view text, bool allowComments) {
        if (!nlohmann::json::sax_parse(text, this, nlohmann::json::input_format_t::json, true, allowComments))
            throw Error("{}", _problem.empty() ? "malformed" : _problem);
    }

    Value Take() { return std::move(_root); }

    bool null() { return Add({}); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(std::int64_t value) { return Add(value); }
    bool number_unsigned(std::uint64_t value) {
        if (value <= std::numeric_limits<std::int64_t>::max())
            return Add(static_cast<std::int64_t>(value));
        return Add(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) { return Add(value); }
    bool string(std::string& value) { return Add(std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }

    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        const auto first = _items.begin() + static_cast<std::ptrdiff_t>(_open.back().first);
        ValueList list(std::make_move_iterator(first), std::make_move_iterator(_items.end()));
        _items.erase(first, _items.end());
        _open.pop_back();
        return Add(std::move(list));
    }

    bool start_object(std::size_t) { return Open(true); }
    bool key(std::string& key) {
        Container& map = _open.back();
        if (const std::optional<std::size_t> earlier = Lookup(map, key)) {
            map.slot = *earlier;
            return true;
        }
        map.slot = _entries.size();
        _entries.emplace_back(std::move(key), Value());
        if (map.index)
            map.index->emplace(_entries.back().first, map.slot);
        else if (_entries.size() - map.first == IndexedFrom)
            Index(map);
        return true;
    }
    bool end_object() {
        const auto first = _entries.begin() + static_cast<std::ptrdiff_t>(_open.back().first);
        std::vector<ValueMap::Entry> entries(std::make_move_iterator(first), std::make_move_iterator(_entries.end()));
        _entries.erase(first, _entries.end());
        _open.pop_back();
        return Add(ValueMap::FromDistinct(std::move(entries)));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        _problem = error.what();
        return false;
    }

private:
    /// A map of a few keys is searched, a longer one looked up.
    static constexpr std::size_t IndexedFrom = 16;

    struct Container {
        bool isMap = false;
        /// Where its members begin on the stack.
        std::size_t first = 0;
        /// A map's place for the value of the last key.
        std::size_t slot = 0;
        /// A long map's keys and their places.
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool Open(bool isMap) {
        if (_open.size() == MaxDepth) {
            _problem = "nested too deeply";
            return false;
        }
        _open.push_back({.isMap = isMap, .first = isMap ? _entries.size() : _items.size()});
        return true;
    }

    bool Add(Value value) {
        if (_open.empty())
            _root = std::move(value);
        else if (_open.back().isMap)
            _entries[_open.back().slot].second = std::move(value);
        else
            _items.push_back(std::move(value));
        return true;
    }

    std::optional<std::size_t> Lookup(const Container& map, const std::string& key) const {
        if (map.index) {
            const auto found = map.index->find(key);
            return found == map.index->end() ? std::nullopt : std::optional(found->second);
        }
        for (std::size_t i = map.first; i < _entries.size(); ++i)
            if (_entries[i].first == key)
                return i;
        return std::nullopt;
    }

    void Index(Container& map) const {
        map.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
        for (std::size_t i = map.first; i < _entries.size(); ++i)
            map.index->emplace(_entries[i].first, i);
    }

    std::vector<Container> _open;
    std::vector<Value> _items;
    std::vector<ValueMap::Entry> _entries;
    Value _root;
    std::string _problem;
};

Value Parse(std::string_view text, bool allowComments) {
    return Reader(text, allowComments).Take();
}

}  // namespace

Value ParseJson(std::string_view text, std::string_view source) {
    try {
        return Parse(text, true);
    } catch (const std::exception& error) {
        std::string_view problem = error.what();
        if (problem.starts_with('['))  // the library's own error number
            problem.remove_prefix(problem.find(' ') + 1);
        throw Error("{}: {}", source, problem);
    }
}

std::optional<Value> TryParseJson(std::string_view text) {
    try {
        return Parse(text, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string ToJson(const Value& value, int indent) {
    if (indent >= 0)
        return ToLibrary(value).dump(indent, ' ', false, Json::error_handler_t::replace);
    std::string text;
    WriteCompact(value, text);
    return text;
}

}  // namespace engine
