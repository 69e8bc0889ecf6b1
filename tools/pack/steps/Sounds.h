#pragma once

#include "pack/steps/Pack.h"

namespace pack {

/// Replaces each description under sounds/ by the clip that it describes.
void BakeSounds(Files& files);

}  // namespace pack
