#pragma once
#include <cstdint>

namespace qel::math {

// The engine's general-purpose generator: MT19937 with its published seeding and
// tempering, twisting one state word per draw instead of all 624 at once, so every draw
// costs the same. Not locked: each user keeps its own.
class Random {
public:
    static constexpr uint32_t kDefaultSeed = 0xBADED9A7u;
    static constexpr uint32_t kStateSize = 624;

    // Seeded with kDefaultSeed.
    Random() : Random(kDefaultSeed) {}
    explicit Random(uint32_t seed);
    virtual ~Random() = default;

    void Seed(uint32_t seed);

    uint32_t NextU32();
    // Uniform in [0, 1) with steps of 2^-23.
    float NextFloat();
    // (max - min) * NextFloat() + min.
    float NextFloatRange(float min, float max);
    // Uniform in [min, max], both ends included.
    uint32_t NextIntRange(uint32_t min, uint32_t max);
    // Uniform in [0, n); the full 32-bit value for n = 0.
    uint32_t NextBelow(uint32_t n);

private:
    uint32_t state_[kStateSize];
    uint16_t index_ = 0;
};

}  // namespace qel::math
