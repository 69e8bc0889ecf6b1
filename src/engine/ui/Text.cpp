/*
 * Turns the fields of a text into a mesh, leaving the layout to the shared `TextGenerator`.
 * Measuring and mesh building both pass it `ShownText()` and a fresh `Settings()`, so they agree
 * on font, size and spacing. Once the plain mesh is built, `OnMeshRebuilt` rewrites it with a
 * second set of quads for the outline.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::_text)
        .Field("font", &Text::_font)
        .Field("fontSize", &Text::_fontSize)
        .Field("fontStyle", &Text::_fontStyle)
        .Field("alignment", &Text::_alignment)
        .Field("lineSpacing", &Text::_lineSpacing)
        .Field("richText", &Text::_richText)
        .Field("wrap", &Text::_wrap)
        .Field("truncate", &Text::_truncate)
        .Field("quadLayout", &Text::_quadLayout)
        .Field("outlineColor", &Text::_outlineColor)
        .Field("outlineWidth", &Text::_outlineWidth)
        .Message<&Text::SetText>("SetText");
}

Text::Text() {
    _drawsGlyphs = true;
}

TextSettings Text::Settings() const {
    const Ref<Canvas> canvas = GetCanvas();
    return {.font = _font.get(),
            .rect = Owner().LocalRect(),
            .color = GetColor(),
            .fontSize = _fontSize,
            .fontStyle = _fontStyle,
            .alignment = _alignment,
            .lineSpacing = _lineSpacing,
            .outlineWidth = _outlineWidth,
            .richText = _richText,
            .wrap = _wrap,
            .truncate = _truncate,
            .quadLayout = _everyCharacterRequests > 0 ? QuadLayout::EveryCharacter : _quadLayout,
            .pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1};
}

// Counts the requests, so one caller's release does not end another's: from 2 to 1 nothing
// changes, and only the step between 0 and 1 dirties the mesh. A surplus release stays at 0.
void Text::RequestEveryCharacter(bool wanted) {
    const bool before = _everyCharacterRequests > 0;
    _everyCharacterRequests = std::max(_everyCharacterRequests + (wanted ? 1 : -1), 0);
    if (before != (_everyCharacterRequests > 0))
        SetVerticesDirty();
}

float Text::PreferredWidth() const {
    TextSettings settings = Settings();
    // Without wrapping, the rectangle's width cannot influence the result; without truncation,
    // lines below its edge count too.
    settings.wrap = settings.truncate = false;
    return The<TextGenerator>().Measure(ShownText(), settings).x;
}

float Text::PreferredHeight() const {
    TextSettings settings = Settings();
    settings.truncate = false;
    return The<TextGenerator>().Measure(ShownText(), settings).y;
}

const Texture* Text::MainTexture() const {
    return &The<GlyphAtlas>().GetTexture();
}

void Text::OnPopulateMesh(VertexList& mesh) {
    The<TextGenerator>().Generate(ShownText(), Settings(), mesh);
}

// All outlines go behind all glyphs, so that none covers its neighbour; shadows go behind both.
void Text::OnMeshRebuilt(VertexList& mesh) {
    if (!(_outlineWidth > 0))
        return;
    // The copy is needed because `mesh` is cleared and refilled from it.
    const VertexList plain = mesh;
    const int count = plain.Count();
    mesh.Clear();
    for (const Vertex& vertex : plain.Vertices())
        mesh.AddVertex(vertex);
    for (Vertex vertex : plain.Vertices()) {
        vertex.uv.x += GlyphAtlas::OutlinedShift;
        // The factor brings in the vertex's own alpha, so that an outline fades with its glyph. A
        // shadow keeps its colour.
        if (!vertex.silhouette)
            vertex.color = Color32(_outlineColor) * Color32(255, 255, 255, vertex.color.a);
        mesh.AddVertex(vertex);
    }

    // Vertices from 0 are the plain ones, those from `count` their outlined twins, so the shift
    // picks the set. A triangle's first corner decides whether it is a shadow.
    const auto addTriangles = [&](bool silhouettes, int shift) {
        const auto indices = plain.Indices();
        const auto at = [&](std::size_t i) { return static_cast<int>(indices[i]); };
        for (std::size_t i = 0; i < indices.size(); i += 3)
            if (plain[at(i)].silhouette == silhouettes)
                mesh.AddTriangle(at(i) + shift, at(i + 1) + shift, at(i + 2) + shift);
    };
    // Later triangles cover earlier ones. Plain shadow vertices stay in the mesh, but no triangle
    // uses them.
    addTriangles(true, count);
    addTriangles(false, count);
    addTriangles(false, 0);
}

}  // namespace engine
