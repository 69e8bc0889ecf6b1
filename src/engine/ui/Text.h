#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutProvider.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

/// Shows text. Its glyphs are made for the pixels that they cover, so it is sharp at any size of the screen.
class Text : public Graphic, public LayoutProvider {
public:
    static void Describe(TypeBuilder<Text>& type);
    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { Reflow(_text, std::move(text)); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { Reflow(_fontSize, size); }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { Change(_alignment, alignment); }
    void SetLineSpacing(float factor) { Reflow(_lineSpacing, factor); }
    void SetRichText(bool rich) { Reflow(_richText, rich); }
    void SetWrap(bool wrap) { Reflow(_wrap, wrap); }
    void SetTruncate(bool truncate) { Change(_truncate, truncate); }
    /// The text's own layout, which is copied with it.
    QuadLayout GetQuadLayout() const { return _quadLayout; }
    void SetQuadLayout(QuadLayout layout) { Change(_quadLayout, layout); }
    /// While anything asks for it, every character has a quad, whatever the text's own layout. A copy of the text
    /// starts without the requests, so that the text's own layout is never lost.
    void RequestEveryCharacter(bool wanted);

    /// The outline lies around the glyphs, and takes no room in the layout. Mesh effects do not see its quads.
    void SetOutlineColor(Color color) { Change(_outlineColor, color); }
    void SetOutlineWidth(float width) { Change(_outlineWidth, width); }

    /// Without wrapping.
    float PreferredWidth() const;
    /// At the rectangle's current width.
    float PreferredHeight() const;
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    /// For `The<TextGenerator>()`.
    TextSettings Settings() const;

    const Texture* MainTexture() const override;

protected:
    /// What is laid out and measured; a subclass may put its own rewriting of the text in its place.
    virtual const std::string& ShownText() const { return _text; }

    void OnPopulateMesh(VertexList& mesh) override;
    void OnMeshRebuilt(VertexList& mesh) override;

private:
    template <class T>
    void Reflow(T& field, std::type_identity_t<T> value) {
        if (Change(field, std::move(value)))
            SetLayoutDirty();
    }

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 36;
    FontStyle _fontStyle = FontStyle::Normal;
    Alignment _alignment = Alignment::UpperLeft;
    QuadLayout _quadLayout = QuadLayout::VisibleGlyphs;
    int _everyCharacterRequests = 0;
    float _lineSpacing = 1;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0;
    bool _richText = true;
    bool _wrap = true;
    bool _truncate = false;
};

}  // namespace engine
