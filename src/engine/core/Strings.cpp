#include "engine/core/Strings.h"

#include <array>

namespace engine {
namespace {

std::string ShiftLetters(std::string_view text, char first, char newFirst) {
    std::string result(text);
    for (char& c : result)
        if (c >= first && c < first + 26)
            c = static_cast<char>(c - first + newFirst);
    return result;
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t at; !separator.empty() && (at = text.find(separator)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const std::string& piece : pieces)
        text.append(&piece == pieces.data() ? "" : separator).append(piece);
    return text;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(Space);
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(Space) - first + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    const std::vector<std::string_view> pieces = Split(text, from);
    return Join({pieces.begin(), pieces.end()}, to);
}

std::string ToLower(std::string_view text) {
    return ShiftLetters(text, 'A', 'a');
}

char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80)
        return lead;
    const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC2 || lead > 0xF4 || position + more > text.size())
        return ReplacementCharacter;
    char32_t codePoint = lead & (0x3F >> more);
    for (std::size_t i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if ((next & 0xC0) != 0x80)
            return ReplacementCharacter;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    constexpr std::array<char32_t, 4> Smallest{0, 0x80, 0x800, 0x10000};
    if (codePoint < Smallest[more] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000))
        return ReplacementCharacter;
    position += more;
    return codePoint;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    const int more = codePoint < 0x80 ? 0 : codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
    constexpr std::array<char32_t, 4> Lead{0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(Lead[more] | codePoint >> 6 * more);
    for (int i = more - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (codePoint >> 6 * i & 0x3F));
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    for (std::size_t position = 0; position < text.size();)
        result += NextCodePoint(text, position);
    return result;
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t codePoint : text)
        AppendUtf8(result, codePoint);
    return result;
}

}  // namespace engine
