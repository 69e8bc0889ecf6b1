/*
 * Registers by file suffix how bytes become textures, fonts and sprites; nothing is decoded until
 * a loader runs.
 */
#include "engine/ui/Loaders.h"

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Font.h"

namespace engine {

void AddDrawingLoaders(Assets& assets) {
    for (const char* suffix : {".png", ".jpg", ".jpeg"}) {
        assets.AddLoader(suffix, [](const AssetSource::File& file, AssetSource&) {
            std::shared_ptr<Texture> texture = Texture::Decode(file.bytes);
            texture->filter = FilterMode::Trilinear;
            return texture;
        });
    }
    // The file is taken by value here, so that its bytes can be moved into the font.
    for (const char* suffix : {".ttf", ".ttc", ".otf"})
        assets.AddLoader(
            suffix, [](AssetSource::File file, AssetSource&) { return std::make_shared<Font>(std::move(file.bytes)); });
    assets.AddLoader(".sprite", [](const AssetSource::File& file, AssetSource& source) {
        // Made anew for each sprite, since it points to the source passed along with that file.
        FieldReader reader;
        reader.source = &source;
        return ReadDataAsset(TypeOf<Sprite>(), ParseJson(file.bytes, file.path), reader);
    });
}

}  // namespace engine
