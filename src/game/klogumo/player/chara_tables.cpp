#include "src/game/klogumo/player/chara_tables.h"

#include <algorithm>
#include <array>

namespace KloGumo {
namespace {

constexpr uint8_t kComTypes[kCharaCount] = {9,  8,  9, 8, 8,  8, 8,  8, 9,  24, 24, 8, 8,  10, 8, 10, 24, 10, 8, 8,
                                            8,  8,  25, 10, 8, 9, 10, 8, 8, 8,  10, 8, 24, 9,  8, 8,  8,  8,  9, 10};

constexpr int32_t kDefaultRecord[kCharaRuleRecordSize] = {0, 0, 3, 0, 0, 4, 1, 1, 8, 0, 4, 0, 0, 3,
                                                          0, 1, 1, 7, 3, 0, 0, 0, 0, 4, 1, 1, 2};

using Record = std::array<int32_t, kCharaRuleRecordSize>;

// Character 0's ring as given; the others keep its form (blob pieces, four-block pieces and
// both special pieces, second group ending in 8 and third in 7) with a first group that
// ends in a designated kind of their own (codes 9..15).
constexpr Record MakeRecord(uint32_t character) {
    constexpr Record kBodies[2] = {
        {0, 0, 5, 3, 0, 0, 1, 1, 0, 0, 0, 5, 3, 0, 0, 1, 1, 8, 0, 0, 5, 3, 0, 0, 1, 1, 7},
        {0, 4, 0, 0, 3, 0, 1, 1, 0, 0, 0, 3, 0, 4, 0, 1, 1, 8, 3, 0, 0, 0, 0, 6, 1, 1, 7},
    };
    Record record = kBodies[character == 0 ? 0 : character % 2];
    record[8] = character == 0 ? 13 : static_cast<int32_t>(9 + character % 7);
    return record;
}

constexpr auto MakeRecords() {
    std::array<Record, kCharaCount> records{};
    for (uint32_t c = 0; c < kCharaCount; ++c) records[c] = MakeRecord(c);
    return records;
}

constexpr std::array<Record, kCharaCount> kRecords = MakeRecords();

constexpr uint16_t kMarginFactors[kMarginStepCount] = {192, 192, 128, 128, 96, 96, 64, 64, 48, 48, 32, 32, 24, 16,
                                                       16,  16,  12,  8,   8,  8,  6,  6,  4,  4,  3,  3,  2};

uint32_t CharaIndex(int32_t character) {
    return character >= 0 && static_cast<uint32_t>(character) < kCharaCount ? static_cast<uint32_t>(character) : 0;
}

}  // namespace

uint8_t GetCharaComType(int32_t character) { return kComTypes[CharaIndex(character)]; }

const int32_t* GetCharaRuleRecord(int32_t character) { return kRecords[CharaIndex(character)].data(); }

const int32_t* GetDefaultRuleRecord() { return kDefaultRecord; }

uint16_t GetMarginFactor(int32_t step) {
    return kMarginFactors[std::clamp<int32_t>(step, 0, static_cast<int32_t>(kMarginStepCount) - 1)];
}

uint16_t MarginOjamaRate(uint16_t ruleRate, int32_t marginStep) {
    if (marginStep < 0) return ruleRate;
    const uint32_t rate = (static_cast<uint32_t>(ruleRate) * GetMarginFactor(marginStep)) >> 8;
    return static_cast<uint16_t>(rate == 0 ? 1 : rate);
}

uint16_t PlayerCountOjamaRate(uint16_t rate, uint32_t playerCount, uint32_t alivePlayers) {
    if (playerCount != kAliveWeighedPlayerCount) return rate;
    uint32_t adjusted = rate;
    if (alivePlayers == 2) {
        adjusted = rate * 7u / 6u / 2u;
    } else if (alivePlayers == 4) {
        adjusted = rate * 7u / 6u;
    }
    adjusted &= 0xFFFF;
    return static_cast<uint16_t>(adjusted == 0 ? 1 : adjusted);
}

}  // namespace KloGumo
