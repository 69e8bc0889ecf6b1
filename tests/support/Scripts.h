#pragma once

#include <string>

#include "binding/LuaState.h"

namespace support {

/// Runs Lua code and gives its results as texts joined by spaces ("nil" for nil, tables as JSON).
inline std::string Evaluate(binding::LuaState& lua, std::string_view code) {
    std::string text;
    for (const engine::Value& result : lua.DoString(code, "test"))
        text += (text.empty() ? "" : " ") + (result.IsNull() ? "nil" : binding::ToData(result).ToText());
    return text;
}

}  // namespace support
