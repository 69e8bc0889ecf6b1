#pragma once

#include <functional>

#include "widgets/ui/InlineImageText.h"

namespace widgets {

/// The older twin of `RichText`. It knows `<a href=name>text</a>`, shown in blue, and shows an emoji over each
/// `<quad name=smile size=32 width=1 />`.
class LinkImageText : public InlineImageText {
public:
    using HrefClickEvent = std::function<void(const std::string& name)>;
    using SpriteLoader = std::function<std::shared_ptr<engine::Sprite>(const std::string& name)>;

    /// The indices are those of the link's first and last vertex.
    struct HrefInfo {
        int startIndex = 0;
        int endIndex = 0;
        std::string name;
        std::vector<engine::Rect> boxes;
    };

    /// When set, it is asked for the sprites in place of the emoji atlas.
    static SpriteLoader& funLoadSprite();

    HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
    const std::vector<HrefInfo>& Links() const { return m_HrefInfos; }
    virtual std::string GetOutputText(const std::string& text);

    void OnWake() override { SetQuadLayout(engine::QuadLayout::EveryCharacter); }
    void OnPointerClick(const engine::PointerEvent& event) override;

protected:
    void UpdateQuadImages() override;
    void OnPopulateMesh(engine::VertexList& mesh) override;

private:
    struct ClassWide;

    std::vector<HrefInfo> m_HrefInfos;
    HrefClickEvent m_OnHrefClick;
};

}  // namespace widgets
