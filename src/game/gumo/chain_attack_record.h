#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/obj/recycled_block_pool.h"

namespace Gumo {

// One carried step of an attack.
struct ChainAttackEntry {
    uint16_t flags = 0;      // bits 0..3 / 4..7 predicted length 1..4; bit 15 all-clear bonus
    uint32_t units = 0;
    uint32_t level = 0;
    uint32_t finalLevel = 0;
};

constexpr uint16_t kAttackEntryAllClear = 0x8000;

// The attack of one erasing chain step, handed to the chain effect and the projectiles.
struct ChainAttackRecord {
    uint32_t units = 0;
    uint32_t unitsTotal = 0;
    uint32_t chain = 0;
    uint32_t predictedChain = 0;
    uint8_t chainsDone = 0;
    uint32_t level = 0;
    uint32_t finalLevel = 0;
    uint32_t extraLevel = 0;
    uint8_t reserved = 0;
    std::vector<ChainAttackEntry, Obj::RecycledAllocator<ChainAttackEntry>> entries;

    // A step with units attacks; chain is the step number, predictedChain the step count.
    bool IsStarted() const { return units != 0; }
    bool IsLastStep() const { return chain == predictedChain; }
};

}  // namespace Gumo
