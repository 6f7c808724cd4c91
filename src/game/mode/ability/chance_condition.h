#pragma once

#include <array>
#include <cstdint>

namespace app::ability {

struct ChanceRange {
    int32_t min = 0;
    int32_t max = 10;
};

// One chance-time condition record of the boss parameters.
struct ChanceTimeRecord {
    uint8_t condition = 3;
    bool isAlwaysNormalRange = false;
    std::array<ChanceRange, 4> ranges{};
};

// The three records the draw picks from (total damage, one big damage, survival); without a
// parameter file every entry is the default record.
using ChanceTimeRecords = std::array<ChanceTimeRecord, 3>;

struct ChanceCondition {
    uint8_t kind = 0;
    int32_t value = 0;
};

// The shared chance sequence of a boss battle: every machine starts it from the same seed and
// catches up with the furthest peer, so all draw the same conditions.
class ChanceSequence {
public:
    void Start(uint32_t continueCount, uint32_t sharedSeed);
    // Draws the next condition; furthestPeerIndex is the largest chance count a peer reported.
    ChanceCondition Draw(int32_t furthestPeerIndex, const ChanceTimeRecords& records, int32_t difficulty);

    uint32_t Seed() const { return seed_; }
    int32_t Index() const { return index_; }

private:
    uint32_t seed_ = 0;
    int32_t index_ = 0;
};

}  // namespace app::ability
