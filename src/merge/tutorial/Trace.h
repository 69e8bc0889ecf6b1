#pragma once

#include <string_view>

/// The words of the tutorial's trace in the log.
namespace merge {

constexpr std::string_view TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

template <class Handle>
std::string_view Presence(const Handle& handle) {
    return handle ? "有值" : "null";
}

}  // namespace merge
