#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/VertexList.h"

namespace engine {

class Font;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
constexpr std::string_view EnumNames(FontStyle) {
    return "Normal Bold Italic BoldAndItalic";
}

/// Which characters have a quad in the mesh. A character is a code point.
enum class QuadLayout {
    VisibleGlyphs,  ///< none for blanks, line breaks, tabs and tags
    EveryCharacter  ///< those get a quad without area; a placeholder's quad is that of its "<"
};
constexpr std::string_view EnumNames(QuadLayout) {
    return "VisibleGlyphs EveryCharacter";
}

struct TextSettings {
    Font* font = nullptr;  ///< the default one when there is none
    Rect rect;
    Color color;
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1;
    float outlineWidth = 0;
    bool richText = true;
    bool wrap = true;
    bool truncate = false;  ///< leaves out the lines below the rectangle, but never the first
    QuadLayout quadLayout = QuadLayout::VisibleGlyphs;
    float pixelsPerUnit = 1;  ///< decides how fine the glyphs are, and nothing about the layout
};

/// Lays text out in lines and makes its quads; all lengths are canvas units. Rich text knows `<b>`, `<i>`,
/// `<color=#rrggbb>` (or a name), `<size=40>` and the placeholder `<quad size=40 width=1 />`. Any other tag is shown as
/// it is written, and one that is never closed holds to the end.
class TextGenerator {
public:
    TextGenerator();
    ~TextGenerator();

    /// The size of the block of lines.
    Vec2 Measure(std::string_view text, const TextSettings& settings);
    /// Replaces the mesh.
    void Generate(std::string_view text, const TextSettings& settings, VertexList& mesh);
    /// For each code point, and for the end of the text, a rectangle without width: where a caret before it stands.
    std::vector<Rect> Carets(std::string_view text, const TextSettings& settings);

private:
    class Layout;
    std::unique_ptr<Layout> _layout;
};

}  // namespace engine
