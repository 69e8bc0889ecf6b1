#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8, and so are these helpers. Binary data travels in `std::string` too.
namespace engine {

/// Keeps empty pieces. An empty separator gives the whole text.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
/// Without ASCII white space at either end.
std::string_view Trim(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// ASCII letters only.
std::string ToLower(std::string_view text);

inline bool Contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

/// The whole text as a number, whatever the locale. An integer may be given a base.
template <class T, class... Base>
std::optional<T> ParseNumber(std::string_view text, Base... base) {
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    return error == std::errc{} && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// Reads the code point at `position`, which must lie inside the text, and moves past it. A byte that begins none
/// reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& position);
void AppendUtf8(std::string& text, char32_t codePoint);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u32string_view text);

}  // namespace engine
