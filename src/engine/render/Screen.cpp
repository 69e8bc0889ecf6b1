/*
 * Keeps the surface's size within bounds and turns it to suit an orientation, with `Resize` as the
 * one place that stores a size and tells listeners when it differs.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

Screen::Screen() {
    Resize(The<Environment>().width, The<Environment>().height);
}

void Screen::Resize(int width, int height) {
    constexpr int Longest = 8192;
    const Vec2i size(Clamp(width, 1, Longest), Clamp(height, 1, Longest));
    if (std::exchange(_size, size) != size)
        onResized();
}

void Screen::SetOrientation(Orientation orientation) {
    _orientation = orientation;
    Rotations allowed = autoRotation;
    if (orientation != Orientation::AutoRotation) {
        const bool upright = orientation == Orientation::Portrait || orientation == Orientation::PortraitUpsideDown;
        allowed = {.portrait = upright, .landscapeLeft = !upright};
    }
    const bool tall = allowed.portrait || allowed.portraitUpsideDown;
    const bool wide = allowed.landscapeLeft || allowed.landscapeRight;
    // When both shapes or neither are allowed, the size stays. A 1080 x 1920 screen set to
    // `LandscapeLeft` has `wide` true but is not wider than tall, so it becomes 1920 x 1080.
    if (tall != wide && wide != (_size.x > _size.y))
        Resize(_size.y, _size.x);
}

}  // namespace engine
