#include "src/game/blob_rules/gumo_chara_table.h"

#include <array>

namespace Gumo {
namespace {

struct ChainPowerRecord {
    uint16_t first[24];
    uint16_t second[24];
    uint16_t fever[24];
};

constexpr ChainPowerRecord kBaseChainPower = {
    {0, 8, 15, 20, 30, 60, 101, 151, 202, 252, 315, 378, 441, 504, 567, 630, 693, 699, 699, 699,
     699, 699, 699, 699},
    {2, 10, 20, 34, 48, 62, 76, 89, 102, 115, 128, 141, 154, 167, 180, 193, 206, 219, 232, 245, 258,
     271, 284, 297},
    {0, 6, 12, 15, 22, 35, 59, 91, 122, 186, 220, 228, 276, 328, 365, 403, 437, 470, 504, 538, 571,
     605, 638, 672},
};

constexpr uint8_t kFlags[kCharaCount] = {0, 2, 1, 1, 10, 8, 10, 1, 2, 0, 0, 0, 2, 0, 2, 1, 1, 0, 1, 1,
                                         10, 11, 3, 11, 10, 11, 11, 8, 1, 1, 11, 2, 0, 3, 3, 10, 2, 0, 1, 8};
constexpr uint8_t kComType[kCharaCount] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1,
                                           0, 1, 0, 2, 0, 1, 2, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 1, 2};
constexpr uint8_t kGumoTraits[kCharaCount] = {18, 40, 40, 8,  32, 24, 24, 25, 50, 152, 24, 50, 33, 17,
                                              16, 24, 144, 18, 24, 32, 32, 58, 58, 56, 40, 56, 48,
                                              40, 40, 16, 56, 24, 8,  58, 56, 33, 9,  32, 48, 48};
constexpr uint8_t kKlotanTraits[kCharaCount] = {18, 24, 17, 8,  24, 16, 24, 16, 32, 24, 24, 50, 33, 40,
                                                32, 42, 26, 18, 33, 32, 48, 56, 56, 58, 32, 48, 56,
                                                32, 40, 17, 58, 24, 8,  56, 56, 32, 8,  40, 48, 50};
constexpr uint8_t kDropPattern[7] = {0, 1, 6, 7, 8, 9, 10};
constexpr uint32_t kRuleRecord[16] = {0x200, 0x200, 0x200, 0x300, 0x400, 0x200, 0x200, 0x200,
                                      0x301, 0x400, 0x401, 0x200, 0x200, 0x300, 0x200, 0x300};

// Chain voices: step s of a chain of length L uses voice slot min(s, 6), except that the
// last step of a chain of 3 or more takes the closing slot 6.
constexpr std::array<uint8_t, 200> MakeVoicePattern() {
    std::array<uint8_t, 200> rows{};
    for (int length = 1; length <= 20; ++length) {
        for (int step = 0; step < length && step < 20; ++step) {
            int slot = step < 6 ? step : 6;
            if (length >= 3 && step == length - 1) slot = 6;
            const int byte = (length - 1) * 10 + step / 2;
            rows[byte] = static_cast<uint8_t>(rows[byte] | (step % 2 == 0 ? slot : slot << 4));
        }
    }
    return rows;
}
constexpr std::array<uint8_t, 200> kVoicePattern = MakeVoicePattern();
constexpr uint8_t kComRecord[84] = {};

int Index(int8_t character) {
    return character >= 0 && character < kCharaCount ? character : 0;
}

}  // namespace

// Every character shares the base chain-power, voice, piece and computer records until
// the per-character game data is authored.
const uint16_t* GetCharaChainPowerTable(int8_t) { return kBaseChainPower.first; }
const uint16_t* GetCharaChainPowerTable2(int8_t) { return kBaseChainPower.second; }
const uint16_t* GetCharaFeverChainPowerTable(int8_t) { return kBaseChainPower.fever; }
const uint8_t* GetCharaFlags(int8_t character) { return &kFlags[Index(character)]; }
const uint8_t* GetCharaComType(int8_t character) { return &kComType[Index(character)]; }
const uint8_t* GetCharaGumoTraits(int8_t character) { return &kGumoTraits[Index(character)]; }
const uint8_t* GetCharaKlotanTraits(int8_t character) { return &kKlotanTraits[Index(character)]; }
const uint8_t* GetCharaDropPattern(int8_t) { return kDropPattern; }
const uint8_t* GetCharaPatternTable(int8_t) { return kVoicePattern.data(); }
const uint32_t* GetCharaRuleRecord(int8_t) { return kRuleRecord; }
const uint8_t* GetCharaComRecord(int8_t) { return kComRecord; }

}  // namespace Gumo
