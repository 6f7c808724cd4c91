#include "src/overlay/toko/toko_rules.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Gumo::Toko {
namespace {

constexpr std::array<uint8_t, 16> kFallLevelOfBand = {0, 1, 1, 3, 5, 13, 15, 17, 21, 31, 33, 43, 53, 63, 73, 83};
constexpr std::array<int32_t, 3> kBlobStageCycle = {9, 10, 11};
constexpr std::array<int32_t, 3> kFourBlockStageCycle = {38, 13, 12};
constexpr std::array<int32_t, 3> kNoStageCycle = {-1, -1, -1};

constexpr uint32_t kWeightRows = 7;
constexpr std::array<std::array<uint8_t, kGroupCount>, kWeightRows> kGroupWeights = {{
    {100, 0, 0, 0, 0, 0},
    {60, 40, 0, 0, 0, 0},
    {30, 40, 30, 0, 0, 0},
    {20, 20, 35, 25, 0, 0},
    {10, 10, 25, 30, 25, 0},
    {10, 10, 15, 20, 25, 20},
    {10, 10, 15, 20, 20, 25},
}};
// The characters of each group, in the order they are offered.
const std::array<std::vector<uint8_t>, kGroupCount> kGroupCharacters = {{
    {0, 1, 2, 3, 4, 29, 32, 36},
    {5, 6, 7, 8, 9, 31},
    {10, 11, 12, 13, 27, 35, 37},
    {14, 15, 16, 17, 24, 28},
    {18, 19, 20, 38, 39},
    {21, 22, 23, 25, 26, 30, 33, 34},
}};
constexpr uint8_t kFirstAlternate = 42;
constexpr uint8_t kSecondAlternate = 43;
constexpr uint8_t kBaseOfFirstAlternate = 0;
constexpr uint8_t kBaseOfSecondAlternate = 5;
constexpr int32_t kWinsPerWeightRow = 5;
constexpr int32_t kWinsOfLastWeightRow = 50;
constexpr uint32_t kRollRange = 100;
constexpr int32_t kWinsOfFirstBonus = 99;
constexpr int32_t kWinsOfSecondBonus = 500;

bool TokoRulesIsCandidate(const OpponentPool& pool, uint8_t character, uint8_t otherCode,
                          const std::array<uint8_t, kRecentCount>& recent) {
    if (!pool.IsUnlocked(character)) return false;
    if (CharacterCode(character) == otherCode) return false;
    return std::find(recent.begin(), recent.end(), character) == recent.end();
}

std::vector<uint8_t> TokoRulesCandidates(const OpponentPool& pool, uint32_t group, uint8_t otherCode,
                                         const std::array<uint8_t, kRecentCount>& recent) {
    std::vector<uint8_t> candidates;
    for (const uint8_t character : kGroupCharacters[group]) {
        if (TokoRulesIsCandidate(pool, character, otherCode, recent)) candidates.push_back(character);
    }
    return candidates;
}

}  // namespace

uint8_t GetFallLevelForBand(int32_t band) {
    const int32_t last = static_cast<int32_t>(kFallLevelOfBand.size()) - 1;
    return kFallLevelOfBand[static_cast<size_t>(std::clamp(band, 0, last))];
}

int32_t BandForReportedWins(int32_t wins) {
    if (wins < 0) return 0;
    return wins < kWinsOfLastBand ? wins / kWinsPerBand : kLastBand;
}

int32_t BandForCountedWins(int32_t wins) { return std::clamp(wins / kWinsPerBand, 0, kLastBand); }

int32_t CapShownWins(int32_t wins) { return std::clamp(wins, 0, kShownWinsCap); }

WinsChange ApplyReportedWins(int32_t oldShownWins, int32_t reportedWins) {
    WinsChange change;
    const int32_t oldBand = BandForCountedWins(oldShownWins);
    change.band = BandForReportedWins(reportedWins);
    change.rawWins = reportedWins;
    change.shownWins = CapShownWins(reportedWins);
    change.showsWins = change.shownWins > 0;
    change.bandChanged = change.band != oldBand;
    change.fallLevel = GetFallLevelForBand(change.band);
    change.flashes = change.bandChanged && change.band > 0;
    return change;
}

std::string FormatWinCount(int64_t wins) {
    // Three digits and its end always fit the displays' eight characters.
    char text[8];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(std::clamp<int64_t>(wins, 0, kShownWinsCap)));
    return text;
}

std::array<int32_t, 3> StageCycleOfKind(int32_t gameKind) {
    switch (gameKind) {
        case 0:
        case 10:
        case 11: return kBlobStageCycle;
        case 12:
        case 13:
        case 14: return kFourBlockStageCycle;
        default: return kNoStageCycle;
    }
}

uint32_t WeightRowOfWins(int32_t wins) {
    if (wins <= 0) return 0;
    if (wins > kWinsOfLastWeightRow) return kWeightRows - 1;
    return std::min<uint32_t>(static_cast<uint32_t>((wins - 1) / kWinsPerWeightRow), kWeightRows - 1);
}

const std::array<uint8_t, kGroupCount>& GroupWeights(uint32_t row) {
    return kGroupWeights[std::min(row, kWeightRows - 1)];
}

uint32_t GroupOfRoll(uint32_t row, uint32_t roll) {
    const std::array<uint8_t, kGroupCount>& weights = GroupWeights(row);
    uint32_t sum = 0;
    for (uint32_t group = 0; group < kGroupCount; ++group) {
        sum += weights[group];
        if (sum > roll) return group;
    }
    return kGroupCount - 1;
}

uint8_t CharacterCode(uint8_t character) {
    if (character < kFirstAlternate) return character;
    if (character == kFirstAlternate) return kBaseOfFirstAlternate;
    if (character == kSecondAlternate) return kBaseOfSecondAlternate;
    return kNoCharacter;
}

uint32_t LevelBonusOfWins(int32_t wins) {
    return (wins > kWinsOfSecondBonus ? 1u : 0u) + (wins > kWinsOfFirstBonus ? 1u : 0u);
}

OpponentDraw DrawOpponent(OpponentPool& pool, int32_t wins, uint8_t otherCharacter,
                          const std::array<uint8_t, kRecentCount>& recent) {
    OpponentDraw draw;
    const uint32_t row = WeightRowOfWins(wins);
    const uint8_t otherCode = CharacterCode(otherCharacter);
    while (draw.draws < kMostDraws) {
        ++draw.draws;
        const uint32_t group = GroupOfRoll(row, pool.Random(kRollRange));
        const std::vector<uint8_t> candidates = TokoRulesCandidates(pool, group, otherCode, recent);
        if (candidates.empty()) continue;
        draw.character = candidates[pool.Random(static_cast<uint32_t>(candidates.size()))];
        return draw;
    }
    // The row's own groups first, then any group, in table order.
    for (const bool rowOnly : {true, false}) {
        for (uint32_t group = 0; group < kGroupCount; ++group) {
            if (rowOnly && GroupWeights(row)[group] == 0) continue;
            const std::vector<uint8_t> candidates = TokoRulesCandidates(pool, group, otherCode, recent);
            if (candidates.empty()) continue;
            draw.character = candidates[pool.Random(static_cast<uint32_t>(candidates.size()))];
            return draw;
        }
    }
    return draw;
}

}  // namespace Gumo::Toko
