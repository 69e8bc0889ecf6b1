#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/TextGenerator.h"

namespace engine {

/// A code point of a text, with the style that the tags before it have given it.
struct StyledCharacter {
    /// `Hidden` is a character of a tag, or one that is never drawn.
    enum class Kind : std::uint8_t { Glyph, Blank, LineBreak, Placeholder, Hidden };

    char32_t code = 0;
    Color32 color;
    float size = 0;
    float aspect = 1;  ///< a placeholder's width over its size
    Kind kind = Kind::Glyph;
    bool bold = false;
    bool italic = false;
};

/// Whether a code point outside a tag is drawn: it is no blank, line break or control character.
bool HasGlyph(char32_t code);

/// Replaces `characters` by one for each code point of the text. `TextGenerator` lists the tags.
void ReadMarkup(std::string_view text, const TextSettings& settings, std::vector<StyledCharacter>& characters);

}  // namespace engine
