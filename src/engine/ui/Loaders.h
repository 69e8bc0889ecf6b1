#pragma once

namespace engine {

class Assets;

/// Teaches the assets to read pictures, sprites and fonts.
void AddDrawingLoaders(Assets& assets);

}  // namespace engine
