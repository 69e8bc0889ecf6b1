#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// An enum names its values once, for content files, scripts and the log, in a function beside it:
///
///     constexpr std::string_view EnumNames(Side) { return "Left Right Both=4"; }
///
/// Values count on from 0 or from the last `=`. For an enum inside a class, make the function a `friend`.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    EnumNames(value);
};

std::vector<std::pair<std::string_view, int>> SplitEnumNames(std::string_view names);

/// The name of a value, or its number when it has none.
template <NamedEnum E>
std::string NameOf(E value) {
    for (const auto& [name, number] : SplitEnumNames(EnumNames(value)))
        if (number == static_cast<int>(value))
            return std::string(name);
    return std::to_string(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [name, number] : SplitEnumNames(EnumNames(E{})))
        if (name == text)
            return static_cast<E>(number);
    return std::nullopt;
}

}  // namespace engine
