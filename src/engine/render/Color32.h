/*
 * Converts colours between floats and bytes and multiplies them, rounding to the nearest byte in
 * integers.
 */
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// A colour of eight bits a channel, as vertices and pixels hold it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color32(Color color) : r(Byte(color.r)), g(Byte(color.g)), b(Byte(color.b)), a(Byte(color.a)) {}

    constexpr Color ToColor() const { return Color{1.0f * r, 1.0f * g, 1.0f * b, 1.0f * a} * (1.0f / 255); }
    constexpr Color32 operator*(Color32 o) const {
        return {Scale(r, o.r), Scale(g, o.g), Scale(b, o.b), Scale(a, o.a)};
    }
    bool operator==(const Color32&) const = default;

    /// `value` times `factor` / 255, rounded.
    static constexpr std::uint8_t Scale(std::uint8_t value, std::uint8_t factor) {
        // Adding 127 rounds to the nearest: 100 times 129 is 12900, and 13027 / 255 gives 51 where
        // 12900 / 255 would give 50. A factor of 255 changes nothing.
        return static_cast<std::uint8_t>((value * factor + 127) / 255);
    }

private:
    static constexpr std::uint8_t Byte(float channel) {
        // Doubling, adding one and halving rounds: 0.5 gives 255, then 256 / 2 = 128. The clamp
        // keeps the result within a byte.
        return static_cast<std::uint8_t>((static_cast<int>(Clamp01(channel) * 510) + 1) / 2);
    }
};

}  // namespace engine
