/*
 * Finds a window by its title with `xdotool`, then copies its pixels from the X server into a
 * texture. Xlib is loaded when first needed, and a new display connection is opened for each call.
 * The scope guards free the image before the display closes, since they run in reverse order.
 */
#include "support/DesktopPixels.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "support/ChildProcess.h"

// Last, for its macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace support {
namespace {

struct Xlib {
    engine::SharedLibrary library{"libX11.so.6"};
    LIBRARY_FUNCTION(X, OpenDisplay);
    LIBRARY_FUNCTION(X, CloseDisplay);
    LIBRARY_FUNCTION(X, GetWindowAttributes);
    LIBRARY_FUNCTION(X, GetImage);
    LIBRARY_FUNCTION(X, Sync);
};

}  // namespace

std::shared_ptr<engine::Texture> DesktopPixels(const std::string& title) {
    // The anchors make the whole name match and not a part of it. The title is taken as a regular
    // expression, so its special characters act as such. Of several matches the first line counts.
    ChildProcess search({"xdotool", "search", "--name", "^" + title + "$"});
    const std::string line = search.ReadLine();
    // A line without a number gives 0, which is refused below.
    const auto window = static_cast<Window>(std::strtoul(line.c_str(), nullptr, 10));

    static const Xlib x;
    Display* display = x.OpenDisplay(nullptr);
    if (!display)
        throw engine::Error("There is no desktop to read");
    const engine::ScopeExit close([&] { x.CloseDisplay(display); });
    x.Sync(display, False);
    XWindowAttributes attributes{};
    if (window == 0 || !x.GetWindowAttributes(display, window, &attributes))
        throw engine::Error("There is no window named {}", title);
    XImage* image = x.GetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    // The loop below relies on four bytes for each pixel, with red in bits 16 to 23 and blue in
    // the lowest eight.
    if (!image || image->bits_per_pixel != 32 || image->red_mask != 0xFF0000 || image->blue_mask != 0xFF)
        throw engine::Error("The window's pixels cannot be read");
    const engine::ScopeExit destroy([&] { XDestroyImage(image); });

    auto pixels = std::make_shared<engine::Texture>(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            std::uint32_t value = 0;
            // Rows are found by `bytes_per_line`, as they may be padded beyond the width.
            std::memcpy(&value, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line + x * 4, 4);
            // The image starts with its top row and the texture with its bottom row: at a height
            // of 600, row 0 goes to 599. A value of 0x336699 gives red 0x33, green 0x66 and blue
            // 0x99, as each cast keeps the low byte.
            pixels->SetPixel(x, attributes.height - 1 - y,
                             engine::Color32(static_cast<std::uint8_t>(value >> 16),
                                             static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)));
        }
    }
    return pixels;
}

}  // namespace support
