#pragma once

#include <string>
#include <vector>

#include "engine/pattern/Regex.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"

namespace widgets {

/// What `RichText` and `LinkImageText` share: a rewritten text is shown in place of the given one, child images stand
/// over its placeholders, and its links are boxes in the mesh.
class InlineImageText : public engine::Text, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<InlineImageText>& type);

    void SetVerticesDirty() override;

    const std::string& OutputText() const { return m_OutputText; }
    const std::vector<engine::Ref<engine::Image>>& Images() const { return m_ImagesPool; }

protected:
    /// Its groups are the name, the size and the width factor.
    static constexpr std::string_view PlaceholderPattern =
        R"(<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />)";

    /// Rewrites the text and sets up the images.
    virtual void UpdateQuadImages() = 0;
    const std::string& ShownText() const override { return m_OutputText; }

    static int CountCodePoints(std::string_view text);
    static engine::Rect Enclosing(const engine::Rect& box, engine::Vec2 point) {
        return engine::Rect::Between(glm::min(box.Min(), point), glm::max(box.Max(), point));
    }
    /// A size or a width of a placeholder. A percent sign is ignored.
    static float ReadLength(std::string_view text);
    /// The image for the placeholder whose last vertex that is, from the pool or new.
    engine::Image& AddPlaceholder(int lastVertex);
    /// Shrinks each placeholder's quad to a point, and puts its image's centre `lift` heights above its bottom.
    void PlaceImages(engine::VertexList& mesh, float lift);

    /// The first of the links that has a box under the pointer.
    template <class Link>
    const Link* LinkUnder(const engine::PointerEvent& event, const std::vector<Link>& links) const {
        const auto found = std::ranges::find_if(links, [&](const Link& link) { return IsOver(event, link.boxes); });
        return found == links.end() ? nullptr : &*found;
    }

    std::string m_OutputText;
    std::vector<engine::Ref<engine::Image>> m_ImagesPool;
    std::vector<int> m_ImagesVertexIndex;

private:
    bool IsOver(const engine::PointerEvent& event, const std::vector<engine::Rect>& boxes) const;
};

}  // namespace widgets
