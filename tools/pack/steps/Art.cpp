/*
 * Bakes the drawings of each art folder into atlas pages and .sprite records that point into them.
 * BakeArt takes the sources out of the file map and gives each folder its own thread, where
 * DrawFolder turns SVG files and emoji into sprites and BakeFolder packs them. PlaceSparingly
 * chooses what goes on a page, and the rest waits for the next one. A rectangle's id is its
 * sprite's index throughout, because rectangles are reordered and erased while the sprite list
 * stays as it is.
 */
#include "pack/steps/Art.h"

#include <algorithm>
#include <future>
#include <optional>
#include <span>

#include <stb_rect_pack.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Strings.h"
#include "pack/steps/Picture.h"

namespace pack {
namespace {

using namespace engine;

constexpr int AtlasLimit = 2048;
/// The edge pixels are repeated this far, so that filtering and the first mipmaps take nothing from a neighbour.
constexpr int Padding = 4;

// Filled and unpacked by position elsewhere, so the order of the fields matters.
struct Sprite {
    std::string name;
    Picture picture;
    Vec4 border;  ///< in pixels: left, bottom, right, top
    float density = 1;
};

/// The numbers in an attribute of the root element.
std::vector<float> ReadAttribute(std::string_view svg, const std::string& name, const std::string& path) {
    const std::vector<std::string_view> pieces = Split(svg, name + "=\"");
    std::vector<float> numbers;
    // Without the attribute there is only one piece, and the result is empty, which callers take
    // as not given.
    for (const std::string_view word : pieces.size() > 1 ? Split(Split(pieces[1], "\"")[0], " ") : decltype(pieces){}) {
        const std::optional<float> number = ParseNumber<float>(word);
        if (!number)
            throw Error("{}: {} takes numbers", path, name);
        numbers.push_back(*number);
    }
    return numbers;
}

Sprite FromSvg(const std::string& name, const std::string& path, std::string_view svg) {
    Sprite sprite{name};
    if (const std::vector<float> density = ReadAttribute(svg, "data-density", path); !density.empty())
        sprite.density = density[0];
    const std::vector<float> border = ReadAttribute(svg, "data-border", path);
    // Fewer than four numbers repeat in turn: "4 8" at density 2 gives left 8, bottom 16, right 8,
    // top 16.
    for (int side = 0; side < 4 && !border.empty(); ++side)
        sprite.border[side] = border[side % border.size()] * sprite.density;
    sprite.picture = DrawSvg(path, sprite.density);
    return sprite;
}

// The position is that of the picture itself, so the caller must leave Padding pixels free on
// every side. Clamping the source coordinates is what repeats the edges.
void Paste(const Picture& picture, Picture& atlas, int left, int top) {
    for (int y = -Padding; y < picture.height + Padding; ++y)
        for (int x = -Padding; x < picture.width + Padding; ++x)
            atlas.pixels[(top + y) * atlas.width + left + x] =
                picture.pixels[Clamp(y, 0, picture.height - 1) * picture.width + Clamp(x, 0, picture.width - 1)];
}

/// Places as many of the rectangles as fit, on the narrowest page that takes them all.
void Place(std::vector<stbrp_rect>& rects) {
    // One node for each pixel of the widest page, which stb_rect_pack needs to place at full
    // precision.
    std::vector<stbrp_node> nodes(AtlasLimit);
    // The pages tried are 256 x 512, 512 x 1024, 1024 x 2048 and 2048 x 2048. Each try overwrites
    // the positions and was_packed of the last, so if none takes everything, the results of the
    // largest page remain.
    for (int width = 256; width <= AtlasLimit; width *= 2) {
        stbrp_context page;
        stbrp_init_target(&page, width, std::min(2 * width, AtlasLimit), nodes.data(), AtlasLimit);
        if (stbrp_pack_rects(&page, rects.data(), static_cast<int>(rects.size())))
            return;
    }
}

/// The pixels of the page that the placed rectangles need.
std::int64_t PageArea(std::span<const stbrp_rect> rects) {
    int width = 0;
    int height = 0;
    for (const stbrp_rect& rect : rects) {
        if (rect.was_packed) {
            width = std::max(width, rect.x + rect.w);
            height = std::max(height, rect.y + rect.h);
        }
    }
    return std::int64_t{width} * height;
}

/// Places the rectangles as `Place` does, and then leaves for a later page each one without which this page would be a
/// quarter smaller, and a million pixels: a page takes its whole area in memory, however little of it the sprites
/// cover, and each page more may cost a draw call.
void PlaceSparingly(std::vector<stbrp_rect>& rects) {
    Place(rects);
    // Each round moves one rectangle off the page, so the loop ends at the latest when a single
    // one is left.
    for (;;) {
        std::vector<stbrp_rect> placed;
        std::ranges::copy_if(rects, std::back_inserter(placed), [](const stbrp_rect& rect) { return rect.was_packed; });
        if (placed.size() < 2)
            return;
        const std::int64_t together = PageArea(placed);
        std::optional<std::size_t> left;
        constexpr std::int64_t LeastSaving = 1 << 20;
        // The saving has to pass both bounds. A page of 2048 x 1024 has 2097152 pixels, so the
        // rest must come below the smaller of 1572864 and 1048576. A page of 1024 x 1024 gives a
        // bound of 0 and is never thinned.
        std::int64_t smallest = std::min(together * 3 / 4, together - LeastSaving);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            std::vector<stbrp_rect> others = placed;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
            Place(others);
            // The packer is a heuristic, so even a smaller set may fail to fit, and such a try
            // cannot be compared by area.
            if (std::ranges::any_of(others, [](const stbrp_rect& rect) { return !rect.was_packed; }))
                continue;
            // The rectangle left out is charged with its own area, since it will take at least
            // that much on a later page.
            if (const std::int64_t apart = PageArea(others) + std::int64_t{placed[i].w} * placed[i].h;
                apart < smallest) {
                smallest = apart;
                left = i;
            }
        }
        if (!left)
            return;
        const int id = placed[*left].id;
        // Clears the one left out together with those that never fitted, so that only the kept
        // ones, written back below by id, count as placed. They are in the same order as in the
        // winning try and so fit again.
        for (stbrp_rect& rect : rects)
            rect.was_packed = 0;
        std::vector<stbrp_rect> kept;
        std::ranges::copy_if(placed, std::back_inserter(kept), [id](const stbrp_rect& rect) { return rect.id != id; });
        Place(kept);
        for (const stbrp_rect& each : kept)
            *std::ranges::find(rects, each.id, &stbrp_rect::id) = each;
    }
}

Files BakeFolder(const std::string& folder, const std::vector<Sprite>& sprites) {
    // Adds the padding on both sides and rounds up to a multiple of four: 10 pixels become 18 and
    // then 20.
    const auto padded = [](int length) { return (length + 2 * Padding + 3) / 4 * 4; };
    std::vector<stbrp_rect> waiting;
    waiting.reserve(sprites.size());
    for (const Sprite& sprite : sprites)
        waiting.push_back(
            {static_cast<int>(waiting.size()), padded(sprite.picture.width), padded(sprite.picture.height)});

    Files files;
    for (int page = 0; !waiting.empty(); ++page) {
        PlaceSparingly(waiting);
        // Moves the placed rectangles to the end and returns that range, so that they can be
        // erased cheaply once drawn.
        const auto placed = std::ranges::stable_partition(waiting, [](auto& rect) { return !rect.was_packed; });
        // Without this check a sprite that fits on no page would keep the loop running for ever.
        if (placed.empty())
            throw Error("{}{} is too large for an atlas of {} pixels", folder, sprites[waiting[0].id].name, AtlasLimit);

        // The atlas is cut to what is used, which may be less than the page that was tried.
        Picture atlas;
        for (const stbrp_rect& rect : placed) {
            atlas.width = std::max(atlas.width, rect.x + rect.w);
            atlas.height = std::max(atlas.height, rect.y + rect.h);
        }
        atlas.pixels.resize(atlas.width * atlas.height);

        const std::string texture = fmt::format("{}atlas{}.png", folder, page);
        for (const stbrp_rect& rect : placed) {
            const auto& [name, picture, border, density] = sprites[rect.id];
            Paste(picture, atlas, rect.x + Padding, rect.y + Padding);
            // Sprite rectangles count from the bottom, while the packer and the pixels start at
            // the top. In an atlas 512 high, a picture of 100 rows packed at y 0 gets 512 - 0 - 4
            // - 100 = 408.
            const int bottom = atlas.height - rect.y - Padding - picture.height;
            files[folder + name + ".sprite"] =
                ToJson(ValueMap{{"type", "Sprite"},
                                {"texture", texture},
                                {"rect", ValueList{rect.x + Padding, bottom, picture.width, picture.height}},
                                {"border", ValueList{border[0], border[1], border[2], border[3]}},
                                {"density", density}});
        }
        files[texture] = ToPng(atlas);
        waiting.erase(placed.begin(), placed.end());
    }
    return files;
}

Files DrawFolder(const std::string& sourceFolder, const std::string& folder, const Files& sources) {
    std::vector<Sprite> sprites;
    for (const auto& [file, text] : sources) {
        if (file.ends_with(".svg")) {
            sprites.push_back(
                FromSvg(file.substr(0, file.size() - 4), fmt::format("{}/{}{}", sourceFolder, folder, file), text));
            continue;
        }
        // BakeArt lets through only SVG files and emoji.json, so this is the latter: a map from
        // sprite names to emoji, of which the first code point is drawn.
        const Value list = ParseJson(text, folder + file);
        for (const auto& [name, emoji] : list.AsMap())
            sprites.push_back({name, DrawEmoji(ToUtf32(emoji.ToText())[0])});
    }
    return BakeFolder(folder, sprites);
}

}  // namespace

void BakeArt(Files& files, const std::string& sourceFolder) {
    std::map<std::string, Files> folders;
    std::erase_if(files, [&](const auto& file) {
        const auto& [path, text] = file;
        const bool drawn = path.starts_with("art/") && (path.ends_with(".svg") || path.ends_with("/emoji.json"));
        // The folder keeps its slash: "art/ui/ok.svg" is filed as "ok.svg" under "art/ui/".
        if (const std::size_t nameAt = path.rfind('/') + 1; drawn)
            folders[path.substr(0, nameAt)][path.substr(nameAt)] = text;
        return drawn;
    });

    std::vector<std::future<Files>> baked;
    baked.reserve(folders.size());
    // std::async copies its arguments, so the threads share none of these maps.
    for (const auto& [folder, sources] : folders)
        baked.push_back(std::async(std::launch::async, DrawFolder, sourceFolder, folder, sources));
    // Results are taken in folder order, whichever thread ends first. An error thrown in a thread
    // comes out of get() here.
    for (std::future<Files>& each : baked)
        files.merge(each.get());
}

}  // namespace pack
