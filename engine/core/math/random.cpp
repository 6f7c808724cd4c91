#include "engine/core/math/random.h"

#include <cstring>

namespace qel::math {

Random::Random(uint32_t seed) { Seed(seed); }

void Random::Seed(uint32_t seed) {
    state_[0] = seed;
    for (uint32_t i = 1; i < kStateSize; ++i) {
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    }
    index_ = 0;
}

uint32_t Random::NextU32() {
    const uint32_t i = index_;
    const uint32_t j = i + 1 == kStateSize ? 0 : i + 1;
    const uint32_t y = (state_[i] & 0x80000000u) | (state_[j] & 0x7FFFFFFFu);
    uint32_t k = i + 397;
    if (k >= kStateSize) k -= kStateSize;
    state_[i] = state_[k] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
    index_ = static_cast<uint16_t>(j);

    uint32_t z = state_[i];
    z ^= z >> 11;
    z ^= (z << 7) & 0x9D2C5680u;
    z ^= (z << 15) & 0xEFC60000u;
    z ^= z >> 18;
    return z;
}

float Random::NextFloat() {
    const uint32_t bits = (NextU32() >> 9) | 0x3F800000u;  // a float in [1, 2)
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value - 1.0f;
}

float Random::NextFloatRange(float min, float max) { return (max - min) * NextFloat() + min; }

uint32_t Random::NextIntRange(uint32_t min, uint32_t max) {
    const uint32_t span = max - min;
    if (span == 0xFFFFFFFFu) {
        return NextU32() + min;
    }
    return NextBelow(span + 1) + min;
}

uint32_t Random::NextBelow(uint32_t n) {
    uint32_t u = NextU32();
    if ((n & (n - 1)) == 0) {
        return n == 0 ? u : u & (n - 1);
    }
    // Draws at or above the last whole multiple of n would favour the low results.
    const uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % n);
    while (u >= limit) {
        u = NextU32();
    }
    return u % n;
}

}  // namespace qel::math
