/*
 * Changes the finished mesh of a text or another graphic. `GraphicOutline` and `BoldTextEffect`
 * take it as a triangle stream, add copies and write it back, whereas `TextSpacing` and
 * `CircleText` move the vertices in place, four to a character. `TextSpacing` matches quads to
 * characters by counting, which is why it asks the text for a quad for every character while it is
 * enabled.
 */
#include "widgets/ui/TextEffects.h"

#include "engine/core/Strings.h"
#include "engine/ui/Text.h"
#include "host/base/ScriptLog.h"
#include "widgets/ui/ObjectPool.h"

namespace widgets {

using namespace engine;

namespace {

/// The character of a line of `length` that stays in place; it may lie between two.
float FixedCharacter(TextSpacing::HorizontalAligmentType alignment, int length) {
    using enum TextSpacing::HorizontalAligmentType;
    // A line of 5 stays fixed at character 0, 2 or 4 for left, center and right; a centered line
    // of 4 at 1.5, between two characters.
    const auto last = static_cast<float>(length - 1);
    return alignment == Left ? 0 : alignment == Center ? last / 2 : last;
}

}  // namespace

void GraphicOutline::Describe(TypeBuilder<GraphicOutline>& type) {
    type.Base<Shadow>().Field("bevelAngleCoefficient", &GraphicOutline::bevelAngleCoefficient);
}

void GraphicOutline::ModifyMesh(VertexList& mesh) {
    if (EffectDistance() == Vec2())
        return;
    std::vector<Vertex>& stream = ListPool<Vertex>::Get();
    // The list is borrowed from the pool and goes back even when something below throws.
    const ScopeExit giveBack([&] { ListPool<Vertex>::Release(stream); });
    mesh.GetStream(stream);
    const std::size_t length = stream.size();
    // Room for the original and its eight copies.
    stream.reserve(9 * length);

    const float k = bevelAngleCoefficient;
    // Each call gets the last `length` vertices of the stream as its range. The direction scales
    // the distance by component: with `k` at 0.7071, a distance of (2, 2) shifts by about (1.41,
    // 0) along the x axis.
    for (const Vec2& direction : {Vec2(1, 1), {k, 0}, {1, -1}, {0, k}, {-1, 1}, {-k, 0}, {-1, -1}, {0, -k}})
        ApplyShadow(stream, EffectColor(), stream.size() - length, stream.size(), direction * EffectDistance());
    mesh.SetStream(stream);
}

void TextSpacing::Describe(TypeBuilder<TextSpacing>& type) {
    type.Base<MeshEffect>().Field("spacing", &TextSpacing::spacing);
}

void TextSpacing::OnEnable() {
    MeshEffect::OnEnable();
    _text = Owner().Get<Text>();
    if (_text)
        _text->RequestEveryCharacter(true);
}

void TextSpacing::OnDisable() {
    MeshEffect::OnDisable();
    // Withdraws the request from the text that received it in `OnEnable`, which is why that text
    // is remembered.
    if (_text)
        _text->RequestEveryCharacter(false);
    _text = nullptr;
}

void TextSpacing::ModifyMesh(VertexList& mesh) {
    if (mesh.Count() == 0)
        return;
    const Ref<Text> text = Owner().Get<Text>();
    if (!text) {
        host::CLuaFunction::Log("Missing Text component");
        return;
    }
    // Relies on alignments numbered in rows of left, center, right: 4 % 3 = 1 is `Center`.
    const auto alignment = static_cast<HorizontalAligmentType>(static_cast<int>(text->GetAlignment()) % 3);
    const std::vector<std::string_view> pieces = Split(text->GetText(), "\n");
    int start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The first line counts a line break even when it is the only one.
        const bool last = i + 1 == pieces.size();
        // A line break has a quad of its own and counts toward the line it ends. In "ab\ncd" the
        // first line has 3 characters and stream vertices 0 to 17, the second has 2 and 18 to 29.
        const Line line(start, static_cast<int>(ToUtf32(pieces[i]).size()) + (last && i > 0 ? 0 : 1));
        const float fixed = FixedCharacter(alignment, line.VertexCount / 6 - (last ? 0 : 1));
        const int first = line.StartVertexIndex / 6;
        // The second condition stops at the end of the mesh when it holds fewer quads than the
        // text has characters.
        for (int quad = first; 6 * quad < line.EndVertexIndex && 4 * quad + 3 < mesh.Count(); ++quad)
            for (Vertex& vertex : mesh.Vertices().subspan(4 * static_cast<std::size_t>(quad), 4))
                vertex.position.x += spacing * (static_cast<float>(quad - first) - fixed);
        start = line.EndVertexIndex + 1;
    }
}

void CircleText::Describe(TypeBuilder<CircleText>& type) {
    type.Base<MeshEffect>().Field("radius", &CircleText::radius).Field("spaceCoff", &CircleText::spaceCoff);
}

void CircleText::ModifyMesh(VertexList& mesh) {
    if (radius == 0)
        return;
    const auto r = static_cast<float>(radius);
    for (std::span<Vertex> rest = mesh.Vertices(); rest.size() >= 4; rest = rest.subspan(4)) {
        // Corners 0 and 2 lie opposite each other, so their midpoint is the middle of the
        // character.
        const Vec2 center = (rest[0].position + rest[2].position) / 2.0f;
        // In radians. With a `spaceCoff` of 1 the arc is as long as the straight distance was: 50
        // on a radius of 100 turns by 0.5.
        const float turn = spaceCoff * center.x / r;
        const Vec2 up(std::sin(turn), std::cos(turn));
        const Vec2 right(up.y, -up.x);
        for (Vertex& vertex : rest.first(4)) {
            const Vec2 offset = Vec2(vertex.position) - center;
            // Turns the character about a circle's centre that lies `r` below its own height. A
            // character at x = 0 stays where it is, and a negative radius bends the text the other
            // way.
            vertex.position = Vec3(right * offset.x + up * (offset.y + r) + Vec2(0, center.y - r), 0);
        }
    }
}

void BoldTextEffect::Describe(TypeBuilder<BoldTextEffect>& type) {
    type.Base<MeshEffect>().Field("Alpha", &BoldTextEffect::Alpha).Field("Strength", &BoldTextEffect::Strength);
}

Ref<Text> BoldTextEffect::TextComp() {
    if (!m_Text)
        m_Text = Owner().Get<Text>();
    return m_Text;
}

void BoldTextEffect::ModifyMesh(VertexList& mesh) {
    const Color32 color = TextComp() ? TextComp()->GetColor() : Color::Black();
    std::vector<Vertex> stream;
    mesh.GetStream(stream);
    // Each pass doubles the stream, and the limit can end this before `Strength` does: 600
    // vertices reach 38,400 after six passes, and a seventh would exceed 65,000.
    for (int pass = 0; pass < Strength && !stream.empty() && 2 * stream.size() <= VertexLimit; ++pass) {
        // `count` is fixed beforehand because the loop appends to the stream. The unchanged
        // vertices move to the end, and the recoloured ones take their places in front.
        for (std::size_t i = 0, count = stream.size(); i < count; ++i) {
            stream.push_back(stream[i]);
            // Two alphas of 128 blend to 64, which an `Alpha` of 0.5 makes 32.
            const int blended = color.a * stream[i].color.a / 255;
            stream[i].color = color;
            stream[i].color.a = static_cast<std::uint8_t>(Clamp(Alpha * static_cast<float>(blended), 0.0f, 255.0f));
        }
    }
    mesh.SetStream(stream);
}

}  // namespace widgets
