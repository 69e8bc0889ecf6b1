/*
 * Keeps a pool of child images in step with the placeholders of a text. Whenever the vertices
 * become dirty, the index list is emptied and the subclass rewrites the text, calling
 * AddPlaceholder for its placeholders in order. PlaceImages reads the same list while the mesh is
 * built, so entry i of the list must belong to image i of the pool.
 */
#include "widgets/ui/InlineImageText.h"

#include "engine/core/Strings.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenSpace.h"

namespace widgets {

using namespace engine;

void InlineImageText::Describe(TypeBuilder<InlineImageText>& type) {
    // A field, so that a copy knows the images that it was copied with.
    type.Base<Text>().Field("m_ImagesPool", &InlineImageText::m_ImagesPool);
}

void InlineImageText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    m_ImagesVertexIndex.clear();
    UpdateQuadImages();
}

int InlineImageText::CountCodePoints(std::string_view text) {
    return static_cast<int>(ToUtf32(text).size());
}

float InlineImageText::ReadLength(std::string_view text) {
    // "50%" gives 50, not a half, and text that is no number gives 0.
    return ParseNumber<float>(text.substr(0, text.find('%'))).value_or(0);
}

Image& InlineImageText::AddPlaceholder(int lastVertex) {
    m_ImagesVertexIndex.push_back(lastVertex);
    // Dead images go first, so that the pool's size counts usable ones. An emptied pool adopts the
    // images among the children before new ones are made.
    std::erase_if(m_ImagesPool, [](Ref<Image> image) { return !image; });
    if (m_ImagesPool.empty())
        m_ImagesPool = Owner().GetAllInChildren<Image>();
    while (m_ImagesPool.size() < m_ImagesVertexIndex.size()) {
        const Ref<Node> node = Node::CreateRect("Image", Owner());
        node->SetAnchors(Owner().Pivot());
        node->Add<LayoutElement>()->SetIgnoreLayout(true);
        m_ImagesPool.push_back(node->Add<Image>());
    }
    Image& image = *m_ImagesPool[m_ImagesVertexIndex.size() - 1];
    image.raycastTarget = false;
    return image;
}

void InlineImageText::PlaceImages(VertexList& mesh, float lift) {
    for (std::size_t i = 0; i < m_ImagesVertexIndex.size(); ++i) {
        const int last = m_ImagesVertexIndex[i];
        // The mesh may hold fewer quads than the text has placeholders.
        if (last >= mesh.Count())
            continue;
        Vertex corner = mesh[last];
        if (const Ref<Image> image = m_ImagesPool[i])
            image->Owner().SetLocalPosition(corner.position + Vec3(image->Owner().Size() * Vec2(0.5f, lift), 0));
        // The image was placed from the old corner, so the quad may collapse now: its other three
        // vertices move onto the first.
        corner.position = mesh[last - 3].position;
        mesh[last] = mesh[last - 1] = mesh[last - 2] = corner;
    }
}

bool InlineImageText::IsOver(const PointerEvent& event, const std::vector<Rect>& boxes) const {
    const std::optional<Vec2> point = ScreenToLocal(Owner(), event.position, event.PressCamera());
    return point && std::ranges::any_of(boxes, [&](const Rect& box) { return box.Contains(*point); });
}

}  // namespace widgets
