#pragma once

#include <array>
#include <cstdint>

namespace host {

/// Random numbers that are the same for a seed on every device.
class GameRandom {
public:
    /// The 32-bit Mersenne Twister MT19937.
    class Random {
    public:
        Random() = default;
        static Random New(std::uint32_t seed);

        void init_genrand(std::uint32_t seed);
        std::uint32_t genrand_int32();
        int genrand_int31() { return static_cast<int>(genrand_int32() >> 1); }
        int Next() { return genrand_int31(); }
        /// From the smaller bound up to, but without, the larger. Equal bounds draw nothing.
        int Next(int minValue, int maxValue);

    private:
        static constexpr int N = 624;
        static constexpr int M = 397;
        static constexpr std::uint32_t MATRIX_A = 0x9908b0df;
        static constexpr std::uint32_t UPPER_MASK = 0x80000000;
        static constexpr std::uint32_t LOWER_MASK = 0x7fffffff;
        static constexpr std::array<std::uint32_t, 2> mag01{0, MATRIX_A};

        std::array<std::uint32_t, N> mt{};
        int mti = N + 1;  ///< beyond `N` until seeded
    };

    explicit GameRandom(std::uint32_t seed) : random(Random::New(seed)) {}

    int Next(int upper) { return random.Next(0, upper); }
    int Next(int lower, int upper) { return random.Next(lower, upper); }
    int Random100() { return Next(0, 100); }

private:
    Random random;
};

}  // namespace host
