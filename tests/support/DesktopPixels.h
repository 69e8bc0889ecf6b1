#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace support {

/// What the X11 desktop of `$DISPLAY` shows of the window with this title, as its server has it: the pixels that a
/// player sees, whatever the program drew and did not show.
std::shared_ptr<engine::Texture> DesktopPixels(const std::string& title);

}  // namespace support
