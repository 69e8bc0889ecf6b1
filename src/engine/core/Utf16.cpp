/*
 * Converts text between UTF-8 and UTF-16 and carries surrogate halves across by hand, so that
 * broken pairs survive a round trip from UTF-16.
 */
#include "engine/core/Utf16.h"

#include "engine/core/Strings.h"

namespace engine {

std::u16string ToUtf16(std::string_view text) {
    const auto byteAt = [text](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
    std::u16string units;
    for (std::size_t at = 0; at < text.size();) {
        // ED followed by A0 to BF is a surrogate: ED A0 80 gives 0xD000 | 0x20 << 6 | 0 = 0xD800.
        // Past the end `byteAt` answers 0, so a cut-off sequence fails this test.
        if (byteAt(at) == 0xED && (byteAt(at + 1) & 0xE0) == 0xA0 && (byteAt(at + 2) & 0xC0) == 0x80) {
            units += static_cast<char16_t>(0xD000 | (byteAt(at + 1) & 0x3F) << 6 | (byteAt(at + 2) & 0x3F));
            at += 3;
        } else if (const char32_t codePoint = NextCodePoint(text, at); codePoint < 0x10000) {
            units += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 leaves 0xF600 after the subtraction, which gives D83D and DE00.
            units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t codePoint = units[i];
        // Only a high half directly before a low half is joined; the `++i` then skips the low one.
        if ((codePoint & 0xFC00) == 0xD800 && i + 1 < units.size() && (units[i + 1] & 0xFC00) == 0xDC00)
            codePoint = 0x10000 + ((codePoint & 0x3FF) << 10 | (units[++i] & 0x3FF));
        AppendUtf8(text, codePoint);
    }
    return text;
}

}  // namespace engine
