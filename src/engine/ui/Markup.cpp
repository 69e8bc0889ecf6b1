/*
 * Turns a text into one styled record per code point, in a single pass. `ReadMarkup` copies the
 * current style of a `Styles` object into each character and, at a `<`, looks ahead for a whole
 * tag. A tag changes that style at once, for the characters that follow. Its own characters stay
 * in the list, so the result keeps one entry per code point, and what is no known tag stays plain
 * text.
 */
#include "engine/ui/Markup.h"

#include "engine/core/Strings.h"
#include "engine/scene/Fields.h"

namespace engine {
namespace {

using Kind = StyledCharacter::Kind;

constexpr float LargestSize = 4096;

constexpr std::pair<std::string_view, std::string_view> ColorNames[] = {
    {"aqua", "#0ff"},      {"black", "#000"},     {"blue", "#00f"},        {"brown", "#a52a2a"},
    {"clear", "#0000"},    {"cyan", "#0ff"},      {"darkblue", "#0000a0"}, {"fuchsia", "#f0f"},
    {"gray", "#808080"},   {"green", "#008000"},  {"grey", "#808080"},     {"lightblue", "#add8e6"},
    {"lime", "#0f0"},      {"magenta", "#f0f"},   {"maroon", "#800000"},   {"navy", "#000080"},
    {"olive", "#808000"},  {"orange", "#ffa500"}, {"purple", "#800080"},   {"red", "#f00"},
    {"silver", "#c0c0c0"}, {"teal", "#008080"},   {"white", "#fff"},       {"yellow", "#ff0"},
};

// Strips one pair of equal quotes. A lone quote stays, as it cannot be both the opening and the
// closing one.
std::string_view Unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == value.back() && Contains("\"'", value.substr(0, 1));
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// Names are compared in lower case, so `Red` works. All else goes to `ParseColor`, and a value
// that it cannot read makes the whole tag plain text.
std::optional<Color> ReadColor(std::string_view value) {
    const std::string lower = ToLower(Unquoted(value));
    for (const auto& [name, digits] : ColorNames)
        if (name == lower)
            return ParseColor(digits);
    return ParseColor(lower);
}

std::optional<float> ReadLength(std::string_view value) {
    const std::optional<float> number = ParseNumber<float>(Unquoted(value));
    return number ? std::optional(Clamp(*number, 0.0f, LargestSize)) : std::nullopt;
}

Kind KindOf(char32_t code) {
    if (code > 0x20 && code < 0x7F)
        return Kind::Glyph;
    if (code == '\n')
        return Kind::LineBreak;
    if (code == ' ' || code == '\t' || code == 0xA0 || code == 0x3000)
        return Kind::Blank;
    // Newline, tab and space lie in the first range too, so they must have been sorted out above,
    // or they would be hidden.
    const bool invisible = code < 0xA0 || (code >= 0x200B && code <= 0x200F) || (code >= 0xFE00 && code <= 0xFE0F);
    return invisible || code == 0xFEFF ? Kind::Hidden : Kind::Glyph;
}

/// The style at one place in the text. Each kind of tag nests by itself.
class Styles {
public:
    explicit Styles(const TextSettings& settings) : _alpha(settings.color.a) {
        const FontStyle style = settings.fontStyle;
        current.bold = _alwaysBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        current.italic = _alwaysItalic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
        current.color = settings.color;
        current.size = Clamp(static_cast<float>(settings.fontSize), 0.0f, LargestSize);
    }

    /// Takes what stands between the angle brackets. False when that is no tag.
    bool Apply(std::string_view tag) {
        if (tag == "b" || tag == "/b") {
            // `Nest` stands on the left so that it counts the tag even when the text is bold
            // throughout.
            current.bold = Nest(_bold, tag) || _alwaysBold;
        } else if (tag == "i" || tag == "/i") {
            current.italic = Nest(_italic, tag) || _alwaysItalic;
        } else if (tag == "/color") {
            // A closing tag without an opening one changes nothing, yet it still counts as a tag
            // and is hidden.
            Pop(_colors, current.color);
        } else if (tag == "/size") {
            Pop(_sizes, current.size);
        } else if (const auto color = tag.starts_with("color=") ? ReadColor(tag.substr(6)) : std::nullopt) {
            // Saves the outer colour for `</color>`. The alpha is scaled by that of the settings,
            // not of the enclosing tag, so nesting does not fade the text further: 0.5 in a text
            // of 0.5 gives 0.25 at any depth.
            _colors.push_back(std::exchange(current.color, color->WithAlpha(color->a * _alpha)));
        } else if (const auto size = tag.starts_with("size=") ? ReadLength(tag.substr(5)) : std::nullopt) {
            _sizes.push_back(std::exchange(current.size, *size));
        } else {
            // Also reached by `color=` or `size=` with an unreadable value.
            return false;
        }
        return true;
    }

    StyledCharacter current;

private:
    static bool Nest(int& depth, std::string_view tag) {
        // Stops at 0, so that a stray `</b>` does not cancel a later `<b>`. In `<b><b>x</b>y</b>`
        // the depth at `y` is 1, still bold.
        depth = std::max(depth + (tag.starts_with('/') ? -1 : 1), 0);
        return depth > 0;
    }

    template <class T>
    static void Pop(std::vector<T>& outer, T& value) {
        if (outer.empty())
            return;
        value = outer.back();
        outer.pop_back();
    }

    float _alpha;
    bool _alwaysBold = false;
    bool _alwaysItalic = false;
    int _bold = 0;
    int _italic = 0;
    std::vector<Color32> _colors;
    std::vector<float> _sizes;
};

void ReadPlaceholder(std::string_view tag, StyledCharacter& placeholder) {
    placeholder.kind = Kind::Placeholder;
    // `quad size=20 width=2/` loses its slash and gives size 20 and aspect 2. An unreadable size
    // keeps that of the surrounding text.
    for (const std::string_view word : Split(tag.substr(0, tag.size() - (tag.ends_with('/') ? 1 : 0)), " ")) {
        if (word.starts_with("size="))
            placeholder.size = ReadLength(word.substr(5)).value_or(placeholder.size);
        else if (word.starts_with("width="))
            placeholder.aspect = ReadLength(word.substr(6)).value_or(1);
    }
}

}  // namespace

bool HasGlyph(char32_t code) {
    return KindOf(code) == Kind::Glyph;
}

void ReadMarkup(std::string_view text, const TextSettings& settings, std::vector<StyledCharacter>& characters) {
    characters.clear();
    Styles styles(settings);
    // Characters that start before this offset belong to a tag already read. In `<b>A` it becomes
    // 3, which hides `b` and `>` but not `A`.
    std::size_t tagEnd = 0;
    for (std::size_t position = 0; position < text.size();) {
        const bool inTag = position < tagEnd;
        StyledCharacter& character = characters.emplace_back(styles.current);
        character.code = NextCodePoint(text, position);
        character.kind = inTag ? Kind::Hidden : KindOf(character.code);
        if (character.code != '<' || !settings.richText)
            continue;

        // Another `<` before the `>` means that this one opens no tag, so in `1 < <b>` the first
        // stays visible.
        const std::size_t close = text.find_first_of("<>", position);
        if (close == std::string_view::npos || text[close] != '>')
            continue;
        const std::string_view tag = text.substr(position, close - position);
        if (tag.starts_with("quad "))
            ReadPlaceholder(tag, character);
        else if (styles.Apply(tag))
            character.kind = Kind::Hidden;
        else
            continue;
        tagEnd = close + 1;
    }
}

}  // namespace engine
