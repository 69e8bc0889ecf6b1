#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

/// RGBA pixels with straight alpha, the top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture DrawSvg(const std::string& path, float zoom);
Picture DrawEmoji(char32_t emoji);
std::string ToPng(const Picture& picture);

}  // namespace pack
