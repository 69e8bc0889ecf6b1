#include "widgets/ui/RichText.h"

#include <optional>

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
constexpr std::size_t None = std::string_view::npos;

/// The places of one thing in a text, found in one pass, so that markup that is left open costs no second reading.
class Places {
public:
    template <class Find>
    explicit Places(Find find) {
        for (std::size_t at = find(0); at != None; at = find(at + 1))
            _places.push_back(at);
    }
    explicit Places(std::vector<std::size_t> places) : _places(std::move(places)) {}
    static Places Of(std::string_view text, std::string_view needle) {
        return Places([=](std::size_t from) { return text.find(needle, from); });
    }
    /// Where a byte stands that begins no character. Like a character class, the markup's dot never takes one.
    static Places Unreadable(std::string_view text) {
        return Places([=](std::size_t from) {
            for (std::size_t position = from; position < text.size();) {
                const std::size_t begin = position;
                if (NextCodePoint(text, position) == ReplacementCharacter && position == begin + 1)
                    return begin;
            }
            return None;
        });
    }

    /// The first at `from` or after it.
    std::size_t From(std::size_t from) const {
        const auto found = std::ranges::lower_bound(_places, from);
        return found == _places.end() ? None : *found;
    }

private:
    std::vector<std::size_t> _places;
};

/// A stretch of markup: its opening tag, what the tag marks, and the closing tag.
struct Marked {
    std::size_t begin = 0;
    std::size_t textBegin = 0;
    std::size_t textEnd = 0;  ///< where the closing tag begins
    std::size_t end = 0;
    std::string_view argument;
};

/// What an opening tag gives: where the marked text begins, the tag's argument, and where the characters begin that
/// must all be readable up to the closing tag.
struct Opening {
    std::size_t textBegin = 0;
    std::string_view argument;
    std::size_t readableFrom = 0;
};

/// Each span begins at the first opening tag after the last span, and ends at the first closing tag after that, as
/// a lazy pattern would find them; `open` reads an opening tag, or finds none.
template <class Open>
std::vector<Marked> FindMarked(std::string_view text, std::string_view opener, std::string_view closer, Open open) {
    std::vector<Marked> spans;
    std::size_t candidate = text.find(opener);
    if (candidate == None)
        return spans;
    const Places closers = Places::Of(text, closer);
    const Places unreadable = Places::Unreadable(text);
    for (; candidate != None; candidate = text.find(opener, candidate + 1)) {
        const std::optional<Opening> opening = open(candidate);
        if (!opening)
            continue;
        const std::size_t close = closers.From(opening->textBegin);
        if (close == None)
            break;  // nor is there one for any later tag
        if (unreadable.From(opening->readableFrom) < close)
            continue;
        spans.push_back({candidate, opening->textBegin, close, close + closer.size(), opening->argument});
        candidate = spans.back().end - 1;
    }
    return spans;
}

/// Positions in a text before some of its pieces were taken out, moved to where they stand after it. A position inside
/// a piece moves to where the piece stood. The positions asked for must not decrease.
class Shift {
public:
    explicit Shift(const std::vector<Marked>& removed) : _removed(removed) {}

    std::size_t operator()(std::size_t position) {
        for (; _next < 2 * _removed.size(); ++_next) {
            const auto [begin, end] = Piece(_next);
            if (end > position)
                return begin < position ? begin - _gone : position - _gone;
            _gone += end - begin;
        }
        return position - _gone;
    }

private:
    std::pair<std::size_t, std::size_t> Piece(std::size_t i) const {
        const Marked& span = _removed[i / 2];
        return i % 2 == 0 ? std::pair(span.begin, span.textBegin) : std::pair(span.textEnd, span.end);
    }

    const std::vector<Marked>& _removed;
    std::size_t _next = 0;
    std::size_t _gone = 0;
};

/// `\d*\.?\d+%?` where the caller has found the number to be made of digits, points and percent signs.
bool IsLength(std::string_view number) {
    if (number.ends_with('%'))
        number.remove_suffix(1);
    const std::size_t point = number.find('.');
    const std::string_view fraction = point == None ? number : number.substr(point + 1);
    return !number.empty() && !Contains(number, "%") && !fraction.empty() && !Contains(fraction, ".");
}

/// The text without the tags of the spans, and where each span's text stands in it.
std::string TakeOut(std::string_view text, const std::vector<Marked>& spans,
                    std::vector<std::pair<std::size_t, std::size_t>>& texts) {
    std::string rest;
    rest.reserve(text.size());
    texts.clear();
    std::size_t end = 0;
    for (const Marked& span : spans) {
        rest.append(text.substr(end, span.begin - end));
        texts.emplace_back(rest.size(), rest.size() + span.textEnd - span.textBegin);
        rest.append(text.substr(span.textBegin, span.textEnd - span.textBegin));
        end = span.end;
    }
    return rest.append(text.substr(end));
}

/// Counts the code points of a text up to positions that do not decrease.
class CodePoints {
public:
    explicit CodePoints(std::string_view text) : _text(text) {}

    int Before(std::size_t position) {
        for (; _position < position; ++_count)
            NextCodePoint(_text, _position);
        return _count;
    }

private:
    std::string_view _text;
    std::size_t _position = 0;
    int _count = 0;
};

}  // namespace

struct RichText::ClassWide {
    static constexpr Regex::Dot AcrossLines = Regex::Dot::MatchesLineBreak;

    std::string s_TextBuilder;
    // The patterns of the markup are read by hand, as these would read them, but in one pass. A run that a pattern
    // takes whole is written possessive here, which changes no match and saves going back over it.
    Regex s_SpriteRegex{R"(<#([_/:\w]++)\^?([\d]*+)\^?([\d*\.?\d+]*+)>)", AcrossLines};
    Regex nameEnd{R"([>\s])"};
    Regex placeholderTail{R"( size=([\d.%]++) width=([\d.%]++) />)"};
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

void RichText::ReadOutput(std::string_view output) {
    std::vector<StyledCharacter> characters;
    const TextSettings settings = Settings();
    ReadMarkup(output, settings, characters);
    Reading& reading = _reading;
    reading.quadsBefore.assign(output.size() + 1, 0);
    reading.placeholders.assign(output.size() + 1, false);
    int quads = 0;
    std::size_t position = 0;
    for (const StyledCharacter& character : characters) {
        const std::size_t begin = position;
        NextCodePoint(output, position);
        reading.placeholders[begin] = character.kind == StyledCharacter::Kind::Placeholder;
        reading.quadsBefore[begin] = quads;
        quads += character.kind == StyledCharacter::Kind::Glyph || reading.placeholders[begin] ||
                 settings.quadLayout == QuadLayout::EveryCharacter;
        std::fill(reading.quadsBefore.begin() + static_cast<std::ptrdiff_t>(begin) + 1,
                  reading.quadsBefore.begin() + static_cast<std::ptrdiff_t>(position) + 1, quads);
    }
}

template <class Info>
void RichText::Record(std::vector<Info>& infos, std::string_view text,
                      const std::vector<std::pair<std::size_t, std::size_t>>& places, std::string_view output,
                      const std::function<std::size_t(std::size_t)>& shift) const {
    CodePoints codePoints(text);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto [begin, end] = places[i];
        Info& info = infos[i];
        info.startIndex = 4 * codePoints.Before(begin);
        info.endIndex = 4 * codePoints.Before(end) - 1;
        info.newStartIndex = 4 * _reading.quadsBefore[std::min(shift(begin), output.size())];
        info.newEndIndex = 4 * _reading.quadsBefore[std::min(shift(end), output.size())];
    }
}

std::string RichText::GetOutputText(std::string_view text) {
    const ClassWide& patterns = The<ClassWide>();
    const std::string sprites = patterns.s_SpriteRegex.Replace(ReplaceSpace(text), [this](const Regex::Match& match) {
        const std::string size = match[2].empty() ? std::to_string(FontSize()) : std::string(match[2]);
        return fmt::format("<quad name={0} size={1} width={2} />", match[1], size, match[3].empty() ? "1" : match[3]);
    });

    // Links as "<a=([^>\n\s]+)>(.*?)(?:</a>)" finds them, across lines.
    std::optional<Places> nameEnds;
    const std::vector<Marked> links = FindMarked(sprites, "<a=", "</a>", [&](std::size_t at) -> std::optional<Opening> {
        if (!nameEnds) {
            std::vector<std::size_t> places;
            for (const Regex::Match& match : patterns.nameEnd.FindAll(sprites))
                places.push_back(match.position);
            nameEnds.emplace(std::move(places));
        }
        const std::size_t name = at + 3;
        const std::size_t end = nameEnds->From(name);
        if (end == None || end == name || sprites[end] != '>')
            return std::nullopt;
        return Opening{end + 1, std::string_view(sprites).substr(name, end - name), name};
    });
    std::vector<std::pair<std::size_t, std::size_t>> linkTexts;
    const std::string linked = TakeOut(sprites, links, linkTexts);

    // Underlines as "<uline(?:=color=(.+?))?>(.*?)(?:</uline>)" finds them, across lines.
    std::optional<Places> tagEnds;
    const std::vector<Marked> lines =
        FindMarked(linked, "<uline", "</uline>", [&](std::size_t at) -> std::optional<Opening> {
            constexpr std::string_view Colored = "=color=";
            std::size_t after = at + 6;
            if (std::string_view(linked).substr(after).starts_with('>'))
                return Opening{after + 1, {}, after + 1};
            if (!std::string_view(linked).substr(after).starts_with(Colored) || after + Colored.size() >= linked.size())
                return std::nullopt;
            const std::size_t color = after += Colored.size();
            NextCodePoint(linked, after);  // a colour has a character at least
            if (!tagEnds)
                tagEnds.emplace(Places::Of(linked, ">"));
            const std::size_t end = tagEnds->From(after);
            if (end == None)
                return std::nullopt;
            return Opening{end + 1, std::string_view(linked).substr(color, end - color), color};
        });
    std::vector<std::pair<std::size_t, std::size_t>> lineTexts;
    std::string& output = The<ClassWide>().s_TextBuilder;
    output = TakeOut(linked, lines, lineTexts);

    // The generator that draws the text also counts its glyphs, so that no markup can move a link off them.
    ReadOutput(output);
    m_HrefInfos.resize(links.size());
    for (std::size_t i = 0; i < links.size(); ++i)
        m_HrefInfos[i].name = links[i].argument;
    Shift shift(lines);
    Record(m_HrefInfos, linked, linkTexts, output, std::ref(shift));
    m_UnderlineInfos.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        m_UnderlineInfos[i].color = lines[i].argument.empty() ? std::nullopt : HexToColor(lines[i].argument);
    Record(m_UnderlineInfos, output, lineTexts, output, [](std::size_t position) { return position; });
    return output;
}

/// As "<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />" finds them, across lines.
std::vector<RichText::Placeholder> RichText::FindPlaceholders(std::string_view text) {
    constexpr std::string_view Opener = "<quad name=";
    std::vector<Placeholder> found;
    std::size_t candidate = text.find(Opener);
    if (candidate == None)
        return found;
    // The placeholder ends at the first of these after its name that reads as its end.
    std::vector<Regex::Match> ends;
    for (std::size_t at = text.find(" size="); at != None; at = text.find(" size=", at + 1))
        if (auto end = The<ClassWide>().placeholderTail.MatchAt(text, at);
            end && IsLength((*end)[1]) && IsLength((*end)[2]))
            ends.push_back(std::move(*end));
    const Places unreadable = Places::Unreadable(text);
    for (; candidate != None; candidate = text.find(Opener, candidate + 1)) {
        const std::size_t name = candidate + Opener.size();
        const auto end = std::ranges::lower_bound(ends, name + 1, {}, &Regex::Match::position);
        if (end == ends.end())
            break;
        if (unreadable.From(name) < end->position)
            continue;
        found.push_back({candidate, text.substr(name, end->position - name), (*end)[1], (*end)[2]});
        candidate = end->position + (*end)[0].size() - 1;
    }
    return found;
}

void RichText::UpdateQuadImages() {
    const std::string output = m_OutputText = GetOutputText(GetText());
    m_ImageSprites.clear();
    m_ImagesIndex.clear();
    int ordinal = 0;
    for (const Placeholder& placeholder : FindPlaceholders(output)) {
        // One that the generator does not read as a placeholder has no quad to stand on.
        if (!_reading.placeholders[placeholder.position])
            continue;
        Image& image = AddPlaceholder(4 * _reading.quadsBefore[placeholder.position] + 3);
        image.Owner().SetSize(ReadLength(placeholder.size) * Vec2(ReadLength(placeholder.width), 1));
        ShowSprite(ordinal++, image, placeholder.name);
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
    } else if (frames == 1 && (!image.GetSprite() || image.GetSprite()->name != name)) {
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

double RichText::SecondsToNextUpdate() const {
    const bool animates = std::ranges::any_of(m_ImageSprites, [](const auto& each) { return each.second.size() > 1; });
    const float scale = The<Time>().Scale();
    if (!animates || scale <= 0)
        return Never;
    return std::max(FrameSeconds - fTime, 0.0f) / scale;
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
