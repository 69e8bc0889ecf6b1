#pragma once

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "widgets/ui/InlineImageText.h"

namespace widgets {

/// A text with three more kinds of markup:
///
/// - `<#icon>`, `<#icon^40^2>`: a sprite, perhaps with a height and a width factor; `<#100:4>` plays 100 to 103.
/// - `<a=shop>text</a>`: a link.
/// - `<uline>text</uline>`, `<uline=color=#ff0000>text</uline>`: an underline.
class RichText : public InlineImageText, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    using HrefClickEvent = engine::Event<const std::string&>;
    using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

    /// A stretch of the text, in vertices: four to each character of the output, and four to each glyph.
    struct Span {
        int startIndex = 0;
        int endIndex = 0;
        int newStartIndex = 0;
        int newEndIndex = 0;
        std::vector<engine::Rect> boxes;  ///< one a line
    };
    struct HrefInfo : Span {
        std::string name;
    };
    struct UnderlineInfo : Span {
        std::optional<engine::Color32> color;
    };

    /// Frames beyond this are not looked for.
    static constexpr int MostFrames = 256;

    static void Describe(engine::TypeBuilder<RichText>& type);

    /// Makes each blank a transparent dot, so that it has a glyph.
    static std::string ReplaceSpace(std::string_view text);
    /// One character for each glyph of the text.
    static std::string ReplaceRichText(std::string_view text);
    static std::optional<engine::Color32> HexToColor(std::string_view text);
    static int NextIndex(int count, int index) { return index < count - 1 ? index + 1 : 0; }
    /// Adds copies of the glyph "_" that reach from `start` to `end`, just below `start`.
    static void AddUnderlineQuad(engine::VertexList& mesh, std::span<const engine::Vertex> glyph, engine::Vec2 start,
                                 engine::Vec2 end, std::optional<engine::Color32> color);

    /// Also records the text's links and underlines.
    std::string GetOutputText(std::string_view text);
    const std::vector<HrefInfo>& Links() const { return m_HrefInfos; }
    const std::vector<UnderlineInfo>& Underlines() const { return m_UnderlineInfos; }
    /// Comes with every click: with the name of the link that was hit, or with an empty text.
    HrefClickEvent& onHrefClick() { return m_OnHrefClick; }

    Sprites GetSpritesList(std::string_view name, int frames) const;
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
    void LoadSprite(std::string_view name, engine::Image& image);
    void ClearSprites() {}

    void OnUpdate() override;
    /// The next frame of an animated picture; `Never` without one.
    double SecondsToNextUpdate() const override;
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnPointerDown(const engine::PointerEvent&) override {}
    void OnPointerUp(const engine::PointerEvent&) override {}

    /// "{0}" stands for a sprite's name. When empty, the name is the path.
    std::string spritePathFormat = "Package/{0}.png";
    HrefClickEvent m_OnHrefClick;

protected:
    void UpdateQuadImages() override;
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    struct ClassWide;
    /// How the text generator reads the output text: the quads before each byte and before its end, and where the
    /// placeholders begin.
    struct Reading {
        std::vector<int> quadsBefore;
        std::vector<bool> placeholders;
    };
    /// A placeholder tag of the output text.
    struct Placeholder {
        std::size_t position = 0;
        std::string_view name;
        std::string_view size;
        std::string_view width;
    };

    static std::vector<Placeholder> FindPlaceholders(std::string_view text);
    /// Reads the output text as the text generator does.
    void ReadOutput(std::string_view output);
    /// Sets the indices of the spans whose texts stand at `places` of `text`; `shift` moves a place of `text` to the
    /// output.
    template <class Info>
    void Record(std::vector<Info>& infos, std::string_view text,
                const std::vector<std::pair<std::size_t, std::size_t>>& places, std::string_view output,
                const std::function<std::size_t(std::size_t)>& shift) const;
    std::string SpritePath(std::string_view name) const;
    void ShowSprite(int ordinal, engine::Image& image, std::string_view nameAndFrames);
    void FindBoxes(Span& span, const engine::VertexList& mesh) const;
    void AddUnderlines(engine::VertexList& mesh);

    std::map<int, Sprites> m_ImageSprites;
    std::map<int, int> m_ImagesIndex;
    /// The path that each image waits for, so that a late answer cannot replace a newer sprite.
    std::unordered_map<engine::ObjectId, std::string> _awaited;
    Reading _reading;
    std::vector<HrefInfo> m_HrefInfos;
    std::vector<UnderlineInfo> m_UnderlineInfos;
    float fTime = 0;
};

}  // namespace widgets
