#pragma once
#include <cstddef>
#include <cstdint>

// The best results of the endless play and the marathon play counters, kept in the endless
// records block of the main save block.
namespace Gumo::GameMode {

// A result as an endless scene reports it; the scenes decide what A to D mean.
struct EndlessResult {
    uint32_t a;
    uint32_t b;
    uint32_t c;
    uint32_t d;
    uint8_t character;
    uint8_t flag;
    uint8_t reserved[2];
};
static_assert(sizeof(EndlessResult) == 20);

// The layout of the records inside the save's endless block.
struct EndlessRecordBlock {
    static constexpr uint32_t kKindEntries = 6;   // kinds 1..5, then 7..9 together
    static constexpr uint32_t kHandicaps = 5;

    EndlessResult kinds[kKindEntries];
    EndlessResult normal[kHandicaps];
    EndlessResult fever[kHandicaps];
    EndlessResult small[kHandicaps];
    EndlessResult marathon;
    EndlessResult endlessMarathon;
    EndlessResult lineRace;
    EndlessResult timeAttack;
    uint16_t marathonPlays;
    uint16_t marathonClears;
};
static_assert(sizeof(EndlessRecordBlock) == 504);
static_assert(offsetof(EndlessRecordBlock, normal) == 120);
static_assert(offsetof(EndlessRecordBlock, marathon) == 420);
static_assert(offsetof(EndlessRecordBlock, marathonPlays) == 500);

// The block of the primary user's main save.
[[nodiscard]] EndlessRecordBlock* GetEndlessRecordBlock();

// Each answers true when the result beats (or, in an empty table, differs from) the stored
// one; the result replaces it when the match had one player, or more players and `store`.
bool UpdateKindRecord(const EndlessResult& result, int32_t gameKind);
bool UpdateHandicapRecord(const EndlessResult& result, uint32_t handicap, bool store);
bool UpdateMarathonRecord(const EndlessResult& result, bool store);
bool UpdateEndlessMarathonRecord(const EndlessResult& result, bool store);
bool UpdateLineRaceRecord(const EndlessResult& result, bool store);
bool UpdateTimeAttackRecord(const EndlessResult& result, bool store);

// A played marathon game, and a cleared one; both counters stop at 65535.
void CountMarathonPlay(bool cleared);

}  // namespace Gumo::GameMode
