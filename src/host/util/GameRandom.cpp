#include "host/util/GameRandom.h"

#include <utility>

namespace host {

GameRandom::Random GameRandom::Random::New(std::uint32_t seed) {
    Random generator;
    generator.init_genrand(seed);
    return generator;
}

void GameRandom::Random::init_genrand(std::uint32_t seed) {
    mt[0] = seed;
    for (mti = 1; mti < N; ++mti)
        mt[mti] = 1812433253u * (mt[mti - 1] ^ mt[mti - 1] >> 30) + mti;
}

std::uint32_t GameRandom::Random::genrand_int32() {
    if (mti > N)
        init_genrand(5489);
    if (mti == N) {
        for (int k = 0; k < N; ++k) {
            const std::uint32_t y = (mt[k] & UPPER_MASK) | (mt[(k + 1) % N] & LOWER_MASK);
            mt[k] = mt[(k + M) % N] ^ y >> 1 ^ mag01[y & 1];
        }
        mti = 0;
    }
    std::uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= y << 7 & 0x9d2c5680;
    y ^= y << 15 & 0xefc60000;
    return y ^ y >> 18;
}

int GameRandom::Random::Next(int minValue, int maxValue) {
    if (minValue > maxValue)
        std::swap(minValue, maxValue);
    const std::int64_t width = std::int64_t{maxValue} - minValue;
    return width == 0 ? minValue : static_cast<int>(minValue + genrand_int31() % width);
}

}  // namespace host
