/*
 * Turns link tags into blue text, sets images over placeholders and finds the link that was
 * clicked. UpdateQuadImages rewrites the text and records vertex indices, counting four vertices
 * for every character of the output, tags included, which relies on the quad layout that OnWake
 * selects. OnPopulateMesh uses those indices to place the images and to build the boxes that
 * OnPointerClick searches.
 */
#include "widgets/ui/LinkImageText.h"

#include "host/assets/CAssetManager.h"

namespace widgets {

using namespace engine;

struct LinkImageText::ClassWide {
    // Shared by all instances, so its content lasts only until the next GetOutputText, which
    // returns a copy.
    std::string s_TextBuilder;
    Regex s_ImageRegex{PlaceholderPattern, Regex::Dot::MatchesLineBreak};
    Regex s_HrefRegex{R"(<a href=([^>\n\s]+)>(.*?)(</a>))", Regex::Dot::MatchesLineBreak};
    SpriteLoader funLoadSprite;
};

LinkImageText::SpriteLoader& LinkImageText::funLoadSprite() {
    return The<ClassWide>().funLoadSprite;
}

std::string LinkImageText::GetOutputText(const std::string& text) {
    std::string& output = The<ClassWide>().s_TextBuilder;
    output.clear();
    m_HrefInfos.clear();
    std::size_t end = 0;
    for (const Regex::Match& match : The<ClassWide>().s_HrefRegex.FindAll(text)) {
        output.append(match.gap).append("<color=blue>");
        const int start = CountCodePoints(output);
        // For a text that is just a link around "ok", the colour tag takes 12 characters, so the
        // link covers vertices 48 to 55.
        m_HrefInfos.push_back({4 * start, 4 * (start + CountCodePoints(match[2])) - 1, std::string(match[1])});
        output.append(match[2]).append("</color>");
        end = match.position + match[0].size();
    }
    return output.append(text, end);
}

void LinkImageText::UpdateQuadImages() {
    const std::string output = m_OutputText = GetOutputText(GetText());
    int position = 0;
    for (const Regex::Match& match : The<ClassWide>().s_ImageRegex.FindAll(output)) {
        position += CountCodePoints(match.gap);
        // A placeholder after two characters starts at quad 2, so its last vertex is 11.
        Image& image = AddPlaceholder(4 * position + 3);
        position += CountCodePoints(match[0]);

        const std::string name(match[1]);
        // A pooled image keeps its sprite from the last rewrite, so only a changed name needs a
        // load.
        if (!image.GetSprite() || image.GetSprite()->name != name)
            image.SetSprite(funLoadSprite() ? funLoadSprite()(name)
                                            : host::CAssetManager::GetAssetSprite(name, "Textures/ui/UIEmojis.png"));
        image.Owner().SetSize(Vec2(ReadLength(match[2])));
        image.SetEnabled(true);
    }
    // Surplus images are hidden but stay in the pool for a later text.
    for (std::size_t i = m_ImagesVertexIndex.size(); i < m_ImagesPool.size(); ++i)
        if (m_ImagesPool[i])
            m_ImagesPool[i]->SetEnabled(false);
}

void LinkImageText::OnPopulateMesh(VertexList& mesh) {
    Text::OnPopulateMesh(mesh);
    PlaceImages(mesh, 0.25f);
    m_ImagesVertexIndex.clear();

    for (HrefInfo& link : m_HrefInfos) {
        link.boxes.clear();
        // The last vertex is left out, because the other three corners of its quad already span
        // the box.
        for (int k = link.startIndex; k < std::min(link.endIndex, mesh.Count()); ++k) {
            const Vec2 point = mesh[k].position;
            // A vertex to the left of the current box is taken as a wrap to the next line, which
            // gets its own box.
            if (link.boxes.empty() || point.x < link.boxes.back().x)
                link.boxes.push_back(Rect::Between(point, point));
            link.boxes.back() = Enclosing(link.boxes.back(), point);
        }
    }
}

void LinkImageText::OnPointerClick(const PointerEvent& event) {
    const HrefInfo* link = LinkUnder(event, m_HrefInfos);
    // Copies, because the callback may replace itself or the text.
    if (const HrefClickEvent callback = m_OnHrefClick; link && callback)
        callback(std::string(link->name));
}

}  // namespace widgets
