#pragma once

#include "pack/steps/Pack.h"

namespace pack {

/// Replaces the SVG files and the emoji.json of each folder under art/ by atlases and a ".sprite" file a picture.
void BakeArt(Files& files, const std::string& sourceFolder);

}  // namespace pack
