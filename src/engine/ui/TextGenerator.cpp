/*
 * Lays out text in four passes and then reads the result as a size, quads or carets. `Run` parses
 * the markup, finds an advance for each character, cuts the characters into lines and places these
 * in the rectangle. Characters and glyphs share their indices, and a line is a range of them. Each
 * public call runs the whole layout again and overwrites the previous one, so nothing may rely on
 * an earlier call's lines.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/core/Engine.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/LineBreaker.h"
#include "engine/ui/Markup.h"

namespace engine {
namespace {

using Kind = StyledCharacter::Kind;

/// Lets a text fit the rectangle that was sized for it, whatever the rounding.
constexpr float Slack = 0.05f;
// A tab has this fixed width wherever it stands; there are no tab stops.
constexpr float BlanksPerTab = 4;

}  // namespace

/// The lines of the text that was last laid out. It is kept for its buffers.
class TextGenerator::Layout {
public:
    // Covers the characters from `begin` up to, but not including, `end`. The next line begins at
    // this one's `end`.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;  ///< without the blanks at which it was wrapped
        float size = 0;   ///< of its largest character
        Vec2 origin;      ///< the left end of its baseline
    };

    // The order matters: breaking needs the advances, and placing needs the width and size of each
    // line.
    void Run(std::string_view text, const TextSettings& settings) {
        _font = settings.font ? settings.font : &Font::Default();
        ReadMarkup(text, settings, _characters);
        FindGlyphs();
        BreakLines(settings);
        PlaceLines(settings);
    }

    Vec2 Size() const { return _size; }

    void AddQuads(const TextSettings& settings, VertexList& mesh) const {
        GlyphAtlas& atlas = The<GlyphAtlas>();
        // The lower limit also keeps the divisions by `scale` below from dividing by zero.
        const float scale = Clamp(settings.pixelsPerUnit, 0.001f, 1000.0f);
        for (const Line& line : _lines) {
            const float baseline = std::floor(line.origin.y * scale + 0.5f);
            float x = line.origin.x;
            for (std::size_t i = line.begin; i < line.end; x += _glyphs[i++].advance) {
                const StyledCharacter& character = _characters[i];
                if (character.kind == Kind::Glyph) {
                    const Font::Look look{character.size * scale, settings.outlineWidth * scale, character.bold,
                                          character.italic};
                    // A glyph of size zero is not looked up in the atlas, but still adds its quad,
                    // so the number of quads does not depend on the size.
                    const auto [rect, uv] =
                        character.size > 0 ? atlas.Find(*_font, _glyphs[i].index, look) : GlyphAtlas::Entry();
                    // Snaps the pen to a whole pixel: at scale 2, an x of 10.3 becomes pixel 21,
                    // which is 10.5 units. `x` itself stays unrounded, so the errors do not add up
                    // along the line.
                    const Vec2 pen(std::floor(x * scale + 0.5f), baseline);
                    mesh.AddQuad(Rect::Between((pen + rect.Min()) / scale, (pen + rect.Max()) / scale), character.color,
                                 uv);
                } else if (character.kind == Kind::Placeholder) {
                    mesh.AddQuad({x, line.origin.y, _glyphs[i].advance, character.size}, character.color, {});
                } else if (settings.quadLayout == QuadLayout::EveryCharacter) {
                    // Keeps four vertices for each laid-out character, so that the character's
                    // index leads to its quad. Characters of truncated lines have none.
                    mesh.AddQuad({x, line.origin.y, 0, 0}, character.color, {});
                }
            }
        }
    }

    std::vector<Rect> Carets() const {
        std::vector<Rect> carets;
        Rect caret;
        for (const Line& line : _lines) {
            caret = {line.origin.x, line.origin.y - line.size * _font->Descent(), 0, line.size * Height()};
            for (std::size_t i = line.begin; i < line.end; caret.x += _glyphs[i++].advance)
                carets.push_back(caret);
        }
        // The last caret also serves the end of the text and the characters of truncated lines.
        // "ab" has three carets, and an empty text has one, since there is at least one line.
        carets.resize(_characters.size() + 1, caret);
        return carets;
    }

private:
    float Height() const { return _font->Ascent() + _font->Descent(); }

    // Adds one entry for each character, whatever its kind, to keep the indices in step. Advances
    // are found for size 1 and then scaled: with a blank of 0.25, a tab at size 20 is 0.25 * 4 *
    // 20 = 20 units wide.
    void FindGlyphs() {
        _glyphs.clear();
        for (const StyledCharacter& character : _characters) {
            Font::Glyph glyph;
            if (character.kind == Kind::Glyph) {
                glyph = _font->GlyphFor(character.code);
                glyph.advance += character.bold ? Font::BoldWidening : 0;
            } else if (character.kind == Kind::Blank) {
                const bool tab = character.code == '\t';
                glyph.advance = _font->GlyphFor(tab ? ' ' : character.code).advance * (tab ? BlanksPerTab : 1);
            } else if (character.kind == Kind::Placeholder) {
                glyph.advance = character.aspect;
            }
            glyph.advance *= character.size;
            _glyphs.push_back(glyph);
        }
    }

    // Only a glyph or placeholder can overflow; blanks may hang over the edge. With advances of 10
    // and a width of 35, "aa bb" overflows at the first "b" (40), and wraps there into "aa " and
    // "bb".
    void BreakLines(const TextSettings& settings) {
        _lines.clear();
        _mayBegin.clear();
        const auto plainSize = static_cast<float>(std::max(settings.fontSize, 0));
        std::size_t begin = 0;
        float width = 0;
        bool hasGlyph = false;
        for (std::size_t i = 0; i < _characters.size();) {
            const Kind kind = _characters[i].kind;
            const bool shown = kind == Kind::Glyph || kind == Kind::Placeholder;
            const bool overflows = settings.wrap && shown && width + _glyphs[i].advance > settings.rect.width + Slack;
            // A line takes its first glyph even when that is too wide, or the loop would never get
            // past it.
            if (kind == Kind::LineBreak || (overflows && hasGlyph)) {
                // Wrapping may step back to the start of a word, whose characters are then
                // measured again on the new line. A line break belongs to the line that it ends.
                i = overflows ? WrapPoint(begin, i) : i + 1;
                AddLine(std::exchange(begin, i), i, overflows, plainSize);
                width = 0;
                hasGlyph = false;
            } else {
                width += _glyphs[i++].advance;
                hasGlyph |= shown;
            }
        }
        // Runs for an empty text and after a final line break too, which gives those an empty last
        // line.
        AddLine(begin, _characters.size(), false, plainSize);
    }

    /// A word that is wider than the line is cut where it overflows.
    std::size_t WrapPoint(std::size_t begin, std::size_t overflowing) {
        // Break points are found at the first overflow and serve the rest of the text.
        if (_mayBegin.empty())
            _breaker.Find(_characters, _mayBegin);
        // Stops before `begin`, since breaking there would make an empty line and no progress.
        for (std::size_t i = overflowing; i > begin; --i)
            if (_mayBegin[i])
                return i;
        return overflowing;
    }

    void AddLine(std::size_t begin, std::size_t end, bool wrapped, float plainSize) {
        Line line{begin, end};
        float pen = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const Kind kind = _characters[i].kind;
            // A line break counts only on a line that has no size yet, so that an empty line gets
            // its height from the break.
            if (kind == Kind::Hidden || (kind == Kind::LineBreak && line.size > 0))
                continue;
            pen += _glyphs[i].advance;
            line.size = std::max(line.size, _characters[i].size);
            // Blanks at the end of a wrapped line are left out, so that they do not disturb the
            // alignment. Elsewhere they count: "aa " with advances of 10 is 20 wide when wrapped,
            // otherwise 30.
            if (kind != Kind::Blank || !wrapped)
                line.width = pen;
        }
        if (line.size == 0)
            line.size = plainSize;
        _lines.push_back(line);
    }

    // Stacks the lines downwards from y = 0, then moves them into the rectangle. The second step
    // must wait, as it needs the height of the whole block.
    void PlaceLines(const TextSettings& settings) {
        _size = {};
        float top = 0;
        for (std::size_t i = 0; i < _lines.size(); ++i) {
            Line& line = _lines[i];
            const float bottom = top + line.size * Height();
            if (settings.truncate && i > 0 && bottom > settings.rect.height + Slack) {
                _lines.resize(i);
                break;
            }
            line.origin.y = -top - line.size * _font->Ascent();
            _size = glm::max(_size, Vec2(line.width, bottom));
            // Spacing stretches the distance between lines, but not the block below the last one:
            // two lines of height 40 at spacing 1.5 start at 0 and 60, and the block is 100 high.
            top += line.size * Height() * settings.lineSpacing;
        }

        const Rect& rect = settings.rect;
        const Vec2 shares = AlignmentShares(settings.alignment);
        // Each line is shifted by its own spare width, but all by the same spare height. With a
        // share of 0.5, a line of 60 in a width of 100 moves by 20.
        for (Line& line : _lines)
            line.origin +=
                Vec2(rect.x + (rect.width - line.width) * shares.x, rect.Max().y - (rect.height - _size.y) * shares.y);
    }

    Font* _font = nullptr;
    std::vector<StyledCharacter> _characters;
    std::vector<Font::Glyph> _glyphs;  ///< with their advances in canvas units
    std::vector<Line> _lines;
    std::vector<bool> _mayBegin;  ///< empty until a line overflows
    LineBreaker _breaker;
    Vec2 _size;
};

TextGenerator::TextGenerator() : _layout(std::make_unique<Layout>()) {}

// Defined here, where `Layout` is complete, as the `unique_ptr` needs that to delete it.
TextGenerator::~TextGenerator() = default;

Vec2 TextGenerator::Measure(std::string_view text, const TextSettings& settings) {
    _layout->Run(text, settings);
    return _layout->Size();
}

void TextGenerator::Generate(std::string_view text, const TextSettings& settings, VertexList& mesh) {
    _layout->Run(text, settings);
    // When the atlas starts again on the way, the quads made before that point at nothing.
    constexpr int MostAttempts = 6;
    // Repeats until the atlas keeps its generation throughout a pass: if it goes from 4 to 5
    // during the first, a second follows. After the last attempt the mesh stays as it is.
    for (int attempt = 0, generation = -1; attempt < MostAttempts && generation != The<GlyphAtlas>().Generation();
         ++attempt) {
        generation = The<GlyphAtlas>().Generation();
        mesh.Clear();
        _layout->AddQuads(settings, mesh);
    }
}

std::vector<Rect> TextGenerator::Carets(std::string_view text, const TextSettings& settings) {
    _layout->Run(text, settings);
    return _layout->Carets();
}

}  // namespace engine
