/*
 * Writes the visible characters as UTF-16, lets ICU find the line breaks in it, and maps each
 * break back to an index in the styled characters. The buffers and the iterator are kept for the
 * next call.
 */
#include "engine/ui/LineBreaker.h"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include "engine/core/Log.h"

namespace engine {

LineBreaker::~LineBreaker() {
    if (_iterator)
        ubrk_close(_iterator);
}

void LineBreaker::Find(std::span<const StyledCharacter> characters, std::vector<bool>& mayBegin) {
    constexpr char32_t InlineObject = 0xFFFC;
    constexpr char32_t ZeroWidthSpace = 0x200B;
    _units.clear();
    _characterOfUnit.clear();
    std::size_t afterShown = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const StyledCharacter& character = characters[i];
        if (character.kind == StyledCharacter::Kind::Hidden && character.code != ZeroWidthSpace)
            continue;
        char32_t code = character.kind == StyledCharacter::Kind::Placeholder ? InlineObject : character.code;
        if (code == U'.' && character.color == Color32(Color::Clear()))
            code = U' ';  // how a blank is written where it needs a quad
        if (U_IS_BMP(code))
            _units.push_back(static_cast<char16_t>(code));
        else
            _units.append({U16_LEAD(code), U16_TRAIL(code)});
        // Each unit maps to the position just after the previous visible character. If index 2 is
        // hidden and 3 is a glyph, a break before the glyph is marked at 2. Both halves of a
        // surrogate pair get the same index.
        _characterOfUnit.resize(_units.size(), std::exchange(afterShown, i + 1));
    }

    UErrorCode status = U_ZERO_ERROR;
    if (!_iterator)
        _iterator = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    const auto length = static_cast<std::int32_t>(_units.size());
    // ICU does not copy the text, so _units must stay untouched until the loop below is done.
    if (U_SUCCESS(status))
        ubrk_setText(_iterator, _units.data(), length, &status);
    if (U_FAILURE(status))
        throw Error("Lines cannot be broken: {}", u_errorName(status));

    mayBegin.assign(characters.size(), false);
    // Neither the start nor the end of the text is marked.
    for (std::int32_t unit = ubrk_next(_iterator); unit != UBRK_DONE && unit < length; unit = ubrk_next(_iterator))
        mayBegin[_characterOfUnit[unit]] = true;
}

}  // namespace engine
