#pragma once

#include "engine/ui/MeshEffect.h"

/// Mesh effects that outline, space, bend and embolden text.
namespace engine {
class Text;
}

namespace widgets {

/// Puts eight shifted copies behind the graphic.
class GraphicOutline : public engine::Shadow {
public:
    static void Describe(engine::TypeBuilder<GraphicOutline>& type);

    void ModifyMesh(engine::VertexList& mesh) override;

    float bevelAngleCoefficient = 0.7071f;  ///< scales the four shifts that lie along an axis
};

/// Moves the characters of each line apart. It counts lines by their line breaks, so it does not suit wrapped text.
class TextSpacing : public engine::MeshEffect {
public:
    enum class HorizontalAligmentType { Left, Center, Right };

    /// A line's place in the triangle stream.
    struct Line {
        Line(int start, int characters)
            : StartVertexIndex(start), EndVertexIndex(start + 6 * characters - 1), VertexCount(6 * characters) {}

        int StartVertexIndex;
        int EndVertexIndex;
        int VertexCount;
    };

    static void Describe(engine::TypeBuilder<TextSpacing>& type);

    float Spacing() const { return spacing; }
    void SetSpacing(float distance) { spacing = distance; }

    /// Asks the text for a quad for every character, while the effect is enabled.
    void OnEnable() override;
    void OnDisable() override;
    void ModifyMesh(engine::VertexList& mesh) override;

private:
    float spacing = 1;
    /// The text that was asked for a quad for every character.
    engine::Ref<engine::Text> _text;
};

/// Bends text along an arc whose top is at the node's origin.
class CircleText : public engine::MeshEffect {
public:
    static void Describe(engine::TypeBuilder<CircleText>& type);

    void ModifyMesh(engine::VertexList& mesh) override;

    int radius = 100;
    float spaceCoff = 1;
};

/// Thickens the soft edges of glyphs by drawing them many times over.
class BoldTextEffect : public engine::MeshEffect {
public:
    static constexpr std::size_t VertexLimit = 65'000;

    static void Describe(engine::TypeBuilder<BoldTextEffect>& type);

    engine::Ref<engine::Text> TextComp();
    void ModifyMesh(engine::VertexList& mesh) override;

    float Alpha = 0;
    int Strength = 0;  ///< how often the mesh is doubled

private:
    engine::Ref<engine::Text> m_Text;
};

}  // namespace widgets
