#include "widgets/ui/RichText.h"

#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/ui/Markup.h"
#include "framework/resources/Resources.h"
#include "host/assets/CAssetManager.h"
#include "host/base/GameEntry.h"

namespace widgets {

using namespace engine;

namespace {

constexpr float FrameSeconds = 0.1f;
/// The share of the glyph "_" at either end of an underline that is left out, because it is soft.
constexpr float UnderlineTrim = 0.2f;

int CountGlyphs(std::string_view textWithoutTags) {
    return static_cast<int>(std::ranges::count_if(ToUtf32(textWithoutTags), HasGlyph));
}

}  // namespace

struct RichText::ClassWide {
    static constexpr Regex::Dot AcrossLines = Regex::Dot::MatchesLineBreak;

    std::string s_TextBuilder;
    Regex s_Regex{PlaceholderPattern, AcrossLines};
    Regex s_SpriteRegex{R"(<#([_/:\w]+)\^?([\d]*)\^?([\d*\.?\d+]*)>)", AcrossLines};
    Regex s_HrefRegex{R"(<a=([^>\n\s]+)>(.*?)(?:</a>))", AcrossLines};
    Regex s_UnderlineRegex{R"(<uline(?:=color=(.+?))?>(.*?)(?:</uline>))", AcrossLines};
    Regex s_VertexFilter{R"((<(.+?)>|[ \n\r\t]+))", AcrossLines};
    Regex placeholder{"<quad name=(.+?)/>"};
    Regex colorTag{"<color=(.+?)>"};
    Regex linkTag{"<a=(.+?)>"};
    Regex sizeTag{"<size=(.+?)>"};
    Regex underlineTag{"<uline(.*?)>"};
};

void RichText::Describe(TypeBuilder<RichText>& type) {
    type.Base<InlineImageText>()
        .Field("spritePathFormat", &RichText::spritePathFormat)
        .Field("m_OnHrefClick", &RichText::m_OnHrefClick);
}

std::string RichText::ReplaceSpace(std::string_view text) {
    return ReplaceAll(text, " ", "<color=#00000000>.</color>");
}

std::string RichText::ReplaceRichText(std::string_view text) {
    const ClassWide& patterns = The<ClassWide>();
    // One step after the other, so that removing a tag may leave another one to be removed.
    std::string glyphs = patterns.placeholder.Replace(text, "1");
    glyphs = ReplaceAll(patterns.colorTag.Replace(glyphs, ""), "</color>", "");
    glyphs = ReplaceAll(patterns.linkTag.Replace(glyphs, ""), "</a>", "");
    glyphs = ReplaceAll(patterns.sizeTag.Replace(glyphs, ""), "</size>", "");
    glyphs = ReplaceAll(patterns.underlineTag.Replace(glyphs, ""), "</uline>", "");
    glyphs = ReplaceAll(glyphs, "\r\n", "1");
    for (const std::string_view style : {"<b>", "</b>", "<i>", "</i>"})
        glyphs = ReplaceAll(glyphs, style, "");
    std::erase_if(glyphs, [](char c) { return c == '\n' || c == '\t' || c == '\r' || c == ' '; });
    return glyphs;
}

std::optional<Color32> RichText::HexToColor(std::string_view text) {
    static constexpr std::pair<std::string_view, Color32> Names[] = {
        {"cyan", {0, 255, 255}},   {"green", {0, 255, 0}},     {"red", {255, 0, 0}},       {"black", {0, 0, 0}},
        {"yellow", {255, 235, 4}}, {"blue", {0, 0, 255}},      {"magenta", {255, 0, 255}}, {"gray", {128, 128, 128}},
        {"grey", {128, 128, 128}}, {"white", {255, 255, 255}}, {"clear", {0, 0, 0, 0}}};
    for (const auto& [name, color] : Names)
        if (name == text)
            return color;
    if (text.size() < 3)
        return std::nullopt;

    std::uint8_t channels[] = {255, 255, 255, 255};
    const std::size_t given = text.size() == 9 ? 4 : std::min<std::size_t>((text.size() - 1) / 2, 3);
    for (std::size_t i = 0; i < given; ++i) {
        const auto channel = ParseNumber<std::uint8_t>(text.substr(1 + 2 * i, 2), 16);
        if (!channel)
            return std::nullopt;
        channels[i] = *channel;
    }
    return Color32(channels[0], channels[1], channels[2], channels[3]);
}

template <class Info, class Complete>
std::string RichText::ExtractSpans(std::string_view text, const Regex& pattern, std::vector<Info>& infos,
                                   Complete complete) {
    const auto verticesOf = [](std::string_view piece) {
        // The mesh has no glyph for a line break, however that is written.
        return 4 * CountGlyphs(ReplaceRichText(ReplaceAll(piece, "\r\n", "\n")));
    };
    std::string& output = The<ClassWide>().s_TextBuilder;
    output.clear();
    infos.clear();
    std::size_t end = 0;
    for (const Regex::Match& match : pattern.FindAll(text)) {
        Info info;
        info.startIndex = (infos.empty() ? 0 : infos.back().endIndex + 1) + 4 * CountCodePoints(match.gap);
        info.endIndex = info.startIndex + 4 * CountCodePoints(match[2]) - 1;
        info.newStartIndex = (infos.empty() ? 0 : infos.back().newEndIndex) + verticesOf(match.gap);
        info.newEndIndex = info.newStartIndex + verticesOf(match[2]);
        complete(infos.emplace_back(std::move(info)), match[1]);
        output.append(match.gap).append(match[2]);
        end = match.position + match[0].size();
    }
    return output.append(text.substr(end));
}

std::string RichText::GetOutputText(std::string_view text) {
    const ClassWide& patterns = The<ClassWide>();
    std::string output = patterns.s_SpriteRegex.Replace(ReplaceSpace(text), [this](const Regex::Match& match) {
        const std::string size = match[2].empty() ? std::to_string(FontSize()) : std::string(match[2]);
        return fmt::format("<quad name={0} size={1} width={2} />", match[1], size, match[3].empty() ? "1" : match[3]);
    });
    output = ExtractSpans(output, patterns.s_HrefRegex, m_HrefInfos,
                          [](HrefInfo& link, std::string_view name) { link.name = name; });
    return ExtractSpans(output, patterns.s_UnderlineRegex, m_UnderlineInfos,
                        [](UnderlineInfo& line, std::string_view color) { line.color = HexToColor(color); });
}

void RichText::UpdateQuadImages() {
    const ClassWide& patterns = The<ClassWide>();
    const std::string output = m_OutputText = GetOutputText(GetText());
    m_ImageSprites.clear();
    m_ImagesIndex.clear();
    int glyphs = 0;
    int ordinal = 0;
    for (const Regex::Match& match : patterns.s_Regex.FindAll(output)) {
        glyphs += CountGlyphs(patterns.s_VertexFilter.Replace(match.gap, "")) + 1;
        Image& image = AddPlaceholder(4 * glyphs - 1);
        image.Owner().SetSize(ReadLength(match[2]) * Vec2(ReadLength(match[3]), 1));
        ShowSprite(ordinal++, image, match[1]);
    }
    for (std::size_t i = m_ImagesVertexIndex.size(); i < m_ImagesPool.size(); ++i)
        if (m_ImagesPool[i])
            m_ImagesPool[i]->Owner().SetLocalScale(0);
}

void RichText::ShowSprite(int ordinal, Image& image, std::string_view nameAndFrames) {
    const std::vector<std::string_view> parts = Split(nameAndFrames, ":");
    const std::string_view name = parts.front();
    const int frames = parts.size() > 1 ? ParseNumber<int>(parts[1]).value_or(1) : 1;
    image.Owner().SetLocalScale(name.empty() ? 0 : 1);
    _awaited.erase(image.Id());
    if (frames > 1) {
        Sprites sprites = GetSpritesList(name, frames);
        image.SetSprite(sprites.empty() ? nullptr : sprites.front());
        if (!sprites.empty()) {
            m_ImageSprites[ordinal] = std::move(sprites);
            m_ImagesIndex[ordinal] = 0;
        }
    } else if (!image.GetSprite() || image.GetSprite()->name != name) {
        LoadSprite(name, image);
    }
}

std::string RichText::SpritePath(std::string_view name) const {
    return spritePathFormat.empty() ? std::string(name) : ReplaceAll(spritePathFormat, "{0}", name);
}

RichText::Sprites RichText::GetSpritesList(std::string_view name, int frames) const {
    Sprites sprites;
    if (const std::optional<int> first = ParseNumber<int>(name))
        for (std::int64_t frame = 0; frame < std::min(frames, MostFrames); ++frame)
            if (std::shared_ptr<Sprite> sprite = GetSprite(std::to_string(*first + frame)))
                sprites.push_back(std::move(sprite));
    return sprites;
}

std::shared_ptr<Sprite> RichText::GetSprite(std::string_view name) const {
    return host::CAssetManager::GetAssetSprite(SpritePath(name));
}

void RichText::LoadSprite(std::string_view name, Image& image) {
    const std::string path = _awaited[image.Id()] = "Assets/" + SpritePath(name);
    const auto show = [this, path, target = Ref(image)](const std::shared_ptr<Asset>& asset) {
        if (!target || _awaited[target.Id()] != path)
            return;
        if (const auto sprite = std::dynamic_pointer_cast<Sprite>(asset))
            target->SetSprite(sprite);
        else if (const auto texture = std::dynamic_pointer_cast<Texture>(asset))
            target->SetSprite(Sprite::Create(texture));
    };
    if (const Ref<framework::Resources> resources = host::GameEntry::Resource())
        resources->LoadAsset(path, this, show);
}

void RichText::OnUpdate() {
    fTime += The<Time>().Delta();
    if (fTime < FrameSeconds)
        return;
    fTime = 0;
    for (const auto& [ordinal, sprites] : m_ImageSprites) {
        int& frame = m_ImagesIndex[ordinal];
        frame = NextIndex(static_cast<int>(sprites.size()), frame);
        if (const Ref<Image> image = m_ImagesPool[ordinal])
            image->SetSprite(sprites[frame]);
    }
}

void RichText::OnPopulateMesh(VertexList& mesh) {
    Text::OnPopulateMesh(mesh);
    PlaceImages(mesh, 0.375f);
    for (HrefInfo& link : m_HrefInfos)
        FindBoxes(link, mesh);
    if (!m_UnderlineInfos.empty())
        AddUnderlines(mesh);
}

void RichText::FindBoxes(Span& span, const VertexList& mesh) const {
    // Glyphs of one line differ in depth, so only a drop of half a line means the next.
    const float lineDrop = static_cast<float>(FontSize()) / 2;
    std::vector<Rect>& boxes = span.boxes;
    boxes.clear();
    for (int k = span.newStartIndex + 3; k < std::min(span.newEndIndex, mesh.Count()); k += 4) {
        const Vec2 bottomLeft = mesh[k].position;
        if (boxes.empty() || bottomLeft.x < boxes.back().x || boxes.back().y - bottomLeft.y >= lineDrop)
            boxes.push_back(Rect::Between(bottomLeft, bottomLeft));
        boxes.back() = Enclosing(Enclosing(boxes.back(), bottomLeft), mesh[k - 2].position);
    }
}

void RichText::AddUnderlines(VertexList& mesh) {
    for (UnderlineInfo& underline : m_UnderlineInfos)
        FindBoxes(underline, mesh);
    VertexList glyph;
    The<TextGenerator>().Generate("_", Settings(), glyph);
    for (const UnderlineInfo& underline : m_UnderlineInfos)
        for (const Rect& box : underline.boxes)
            AddUnderlineQuad(mesh, glyph.Vertices(), box.Min(), box.Max(), underline.color);
}

void RichText::AddUnderlineQuad(VertexList& mesh, std::span<const Vertex> glyph, Vec2 start, Vec2 end,
                                std::optional<Color32> color) {
    if (glyph.size() < 4)
        return;
    const int uvAxis = glyph[1].uv.x != glyph[0].uv.x ? 0 : 1;  // a glyph may lie turned in its texture
    const float trim = UnderlineTrim * (glyph[1].uv - glyph[0].uv)[uvAxis];
    const float width = glyph[1].position.x - glyph[0].position.x;
    const float step = glyph.size() > 4 ? glyph[4].position.x - glyph[0].position.x : 0;
    const int pieces = step > 0 ? std::max(ToInt((end.x - start.x) / step), 1) : 1;

    for (int piece = 0; piece < pieces; ++piece) {
        const bool last = piece == pieces - 1;
        const float left = start.x + step * static_cast<float>(piece);
        const float right = last ? end.x : left + width;
        std::array<Vertex, 4> quad{glyph[0], glyph[1], glyph[2], glyph[3]};
        for (int corner = 0; corner < 4; ++corner) {
            Vertex& vertex = quad[corner];
            const bool onLeft = corner == 0 || corner == 3;
            vertex.position = {onLeft ? left : right, vertex.position.y + start.y - glyph[0].position.y, 0};
            vertex.uv[uvAxis] += onLeft ? trim : last ? -trim : 0;
            vertex.color = color.value_or(vertex.color);
        }
        mesh.AddQuad(quad);
    }
}

void RichText::OnPointerClick(const PointerEvent& event) {
    const HrefInfo* link = LinkUnder(event, m_HrefInfos);
    m_OnHrefClick(link ? link->name : std::string());
}

}  // namespace widgets
