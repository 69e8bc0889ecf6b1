#pragma once

#include <optional>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
constexpr std::string_view EnumNames(Orientation) {
    return "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight AutoRotation";
}

/// The surface that the player sees. Screen points are pixels from its lower left corner. It needs no window: the
/// window, when there is one, follows it and reports its own changes to it.
class Screen {
public:
    /// The sides that `Orientation::AutoRotation` may turn to.
    struct Rotations {
        bool portrait = true;
        bool portraitUpsideDown = false;
        bool landscapeLeft = false;
        bool landscapeRight = false;
    };

    Screen();

    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    Vec2 Size() const { return _size; }
    Rect Bounds() const { return Rect::Between({}, Size()); }
    /// Each side is kept between 1 and 8192.
    void Resize(int width, int height);

    Orientation GetOrientation() const { return _orientation; }
    /// Swaps width and height when they do not suit the orientation.
    void SetOrientation(Orientation orientation);

    /// The part that no notch or bar covers: all of it, unless the device has said otherwise.
    Rect SafeArea() const { return _safeArea.value_or(Bounds()); }
    void SetSafeArea(std::optional<Rect> area) { _safeArea = area; }

    float RenderScale() const { return _renderScale; }
    /// What cameras see is drawn at this fraction of the resolution, from 0.1 to 2. Overlay canvases stay sharp.
    void SetRenderScale(float scale) { _renderScale = Clamp(scale, 0.1f, 2.0f); }

    Rotations autoRotation;
    bool neverSleep = false;
    Event<> onResized;

private:
    Vec2i _size;
    Orientation _orientation = Orientation::Portrait;
    std::optional<Rect> _safeArea;
    float _renderScale = 1;
};

}  // namespace engine
