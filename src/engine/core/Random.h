#pragma once

#include <cstdint>
#include <utility>

namespace engine {

/// A small, fast generator that gives the same numbers for a seed on every platform. `The<Random>()` is the engine's.
class Random {
public:
    /// Seeded from the clock.
    Random();
    explicit Random(std::uint64_t seed) : _state(seed) {}

    void Seed(std::uint64_t seed) { _state = seed; }
    std::uint64_t Next();

    /// From `min` up to, but without, `max`; `min` when there is nothing between them.
    int Range(int min, int max);
    float Range(float min, float max) { return min + (max - min) * Unit(); }
    /// From 0 up to, but without, 1.
    float Unit() { return static_cast<float>(Next() >> 40) * 0x1p-24f; }

    template <class List>
    void Shuffle(List& list) {
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
            std::swap(list[i], list[Range(0, i + 1)]);
    }

private:
    std::uint64_t _state;
};

}  // namespace engine
