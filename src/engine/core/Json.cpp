#include "engine/core/Json.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr int MaxDepth = 200;

Value FromLibrary(const Json& json) {
    switch (json.type()) {
        case Json::value_t::boolean: return json.get<bool>();
        case Json::value_t::number_integer: return json.get<std::int64_t>();
        case Json::value_t::number_unsigned:
            if (json.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
                return json.get<std::int64_t>();
            [[fallthrough]];
        case Json::value_t::number_float: return json.get<double>();
        case Json::value_t::string: return json.get<std::string>();
        case Json::value_t::array: {
            ValueList list;
            list.reserve(json.size());
            for (const Json& item : json)
                list.push_back(FromLibrary(item));
            return list;
        }
        case Json::value_t::object: {
            ValueMap map;
            for (auto entry = json.begin(); entry != json.end(); ++entry)
                map.Set(entry.key(), FromLibrary(entry.value()));
            return map;
        }
        default: return {};
    }
}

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
            for (const auto& [key, item] : value.AsMap())
                map[key] = ToLibrary(item);
            return map;
        }
        default: return value.ToText();
    }
}

Value Parse(std::string_view text, bool allowComments) {
    const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth)
            throw Error("nested too deeply");
        return true;
    };
    return FromLibrary(Json::parse(text, limitDepth, true, allowComments));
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
    return ToLibrary(value).dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
