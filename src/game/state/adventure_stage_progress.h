#pragma once
#include <cstdint>

// Progress of one story stage, as the main save record keeps it (150 of them, one per stage
// slot of the ten chapters).
struct AdventureStageProgress {
    static constexpr uint16_t kPlayed = 0x8000;
    static constexpr uint16_t kBonus = 0x1000;

    uint16_t flags;  // bit 15 played, bits 1-2 stars 0..3, bit 12 bonus
    uint8_t flags2;  // bit 0
    uint8_t rest[13];
};
static_assert(sizeof(AdventureStageProgress) == 16);
