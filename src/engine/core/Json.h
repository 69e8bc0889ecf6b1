#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

/// Reads a file that a person wrote, so comments are allowed. An error names `source`, the line and the column.
Value ParseJson(std::string_view text, std::string_view source);
/// Reads strict JSON from the outside; nothing when it is malformed or nested absurdly deep.
std::optional<Value> TryParseJson(std::string_view text);

/// Compact unless `indent` is given. Keys keep their order; objects are written as their label.
std::string ToJson(const Value& value, int indent = -1);

}  // namespace engine
