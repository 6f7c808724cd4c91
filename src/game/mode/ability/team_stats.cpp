#include "src/game/mode/ability/team_stats.h"

#include <algorithm>
#include <cmath>

namespace Ability {

namespace {

constexpr uint8_t kSkillTypeAllStats = 6;
constexpr int32_t kStrengthMin = 1;
constexpr int32_t kStrengthMax = 100;
// Strength weights, in thousandths so that the sums round down exactly.
constexpr int64_t kLevelWeightPerMille = 234;
constexpr int64_t kCardLevelWeightPerMille = 500;
constexpr int kMinBonusCards = 2;

// Adds one card's stats to the card sums.
void AddCard(TeamStats& sums, const ItemCardRecord& card) {
    sums[static_cast<size_t>(card.category - 1)] += card.baseValue;
    for (const ItemCardSkillSlot& skill : card.skills) {
        const auto value = static_cast<int32_t>(std::trunc(skill.value));
        if (skill.type >= 1 && skill.type <= kStatCount) {
            sums[static_cast<size_t>(skill.type - 1)] += value;
        } else if (skill.type == kSkillTypeAllStats) {
            sums[kStatAtk] += value;
            sums[kStatDef] += value;
            sums[kStatRec] += value;
        }
    }
}

}  // namespace

TeamStats GetCharacterStatsAtLevel(const CharaPersonalStatusParam& param, int level) {
    const int64_t capped = std::clamp(level, 0, kMaxCharacterLevel);
    TeamStats stats{};
    for (size_t i = 0; i < kStatCount; ++i) {
        const int64_t low = param.stats[i].minValue;
        const int64_t span = static_cast<int64_t>(param.stats[i].maxValue) - low;
        stats[i] = static_cast<int32_t>(low + span * capped / kMaxCharacterLevel);
    }
    return stats;
}

bool SumItemCards(TeamStats* stats, std::span<const OwnedItemCard> cards) {
    if (stats == nullptr) return false;
    TeamStats sums{};
    int bonusCards = 0;
    for (const OwnedItemCard& card : cards) {
        if (!card.Counts()) continue;
        AddCard(sums, card.record);
        if (card.record.bonusFlag != 0) ++bonusCards;
    }
    // Two bonus cards give 110%, three 120%, four 130%; computed in tenths so it truncates exactly.
    const int64_t tenths = bonusCards >= kMinBonusCards ? 10 + std::min(bonusCards, 4) - 1 : 10;
    for (size_t i = 0; i < kStatCount; ++i) (*stats)[i] += static_cast<int32_t>(sums[i] * tenths / 10);
    return true;
}

void ApplyAutoSkillBonus(TeamStats& stats, const std::array<int32_t, kStatCount>& bonusPercent) {
    for (size_t i = 0; i < kStatCount; ++i) {
        const double raised = static_cast<double>(stats[i]) * (100.0 + bonusPercent[i]) / 100.0;
        stats[i] = static_cast<int32_t>(std::floor(raised));
    }
}

int32_t ComputeTeamStrength(const std::array<uint8_t, 3>& levelBytes, std::span<const OwnedItemCard> cards) {
    int64_t levels = 0;
    for (uint8_t level : levelBytes) levels += static_cast<int64_t>(level) + 1;
    int64_t cardLevels = 0;
    for (const OwnedItemCard& card : cards)
        if (card.id != OwnedItemCard::kNoId) cardLevels += card.record.level;
    const int64_t strength = levels * kLevelWeightPerMille / 1000 + cardLevels * kCardLevelWeightPerMille / 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(strength, kStrengthMin, kStrengthMax));
}

int32_t BossDifficultyThreshold(int32_t difficulty) {
    switch (difficulty) {
    case 1: return 40;
    case 2: return 60;
    case 3: return 85;
    default: return 1;
    }
}

bool HasTeamForBossDifficulty(std::span<const int32_t> savedTeamStrengths, int32_t difficulty, bool debugUnlock) {
    if (debugUnlock) return true;
    const int32_t threshold = BossDifficultyThreshold(difficulty);
    return std::any_of(savedTeamStrengths.begin(), savedTeamStrengths.end(),
                       [threshold](int32_t strength) { return strength >= threshold; });
}

uint32_t AddExperience(uint32_t experience, uint32_t gained) {
    const uint64_t total = static_cast<uint64_t>(experience) + gained;
    return static_cast<uint32_t>(std::min<uint64_t>(total, kMaxExperience));
}

uint32_t GainedExperience(uint32_t battleExperience, bool inTeam, float noEntryRate) {
    const double rate = inTeam ? 1.0 : std::max(0.0, static_cast<double>(noEntryRate));
    const double gained = std::floor(static_cast<double>(battleExperience) * rate);
    return static_cast<uint32_t>(std::min(gained, static_cast<double>(kMaxExperience)));
}

uint8_t LevelForExperience(uint32_t experience, const LevelUpTable& table) {
    for (size_t k = 0; k < table.size(); ++k)
        if (experience < table[k]) return static_cast<uint8_t>(k == 0 ? 0 : k - 1);
    return kMaxCharacterLevel;
}

}  // namespace Ability
