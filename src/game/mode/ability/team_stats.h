#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "src/game/mode/ability/item_card.h"

namespace Ability {

// The five team stats in their fixed order.
enum TeamStat : size_t { kStatHp = 0, kStatMp, kStatAtk, kStatDef, kStatRec, kStatCount };
using TeamStats = std::array<int32_t, kStatCount>;

struct StatusMaxMinParam {
    int32_t minValue = 0;
    int32_t maxValue = 0;
};

// A character's stats at the lowest and the highest level, in stat order.
struct CharaPersonalStatusParam {
    std::array<StatusMaxMinParam, kStatCount> stats{};
};
static_assert(sizeof(CharaPersonalStatusParam) == 40);

constexpr int kMaxCharacterLevel = 99;
constexpr uint32_t kMaxExperience = 99999999;
constexpr size_t kLevelUpEntries = 100;
using LevelUpTable = std::array<uint32_t, kLevelUpEntries>;

// One stat of a character at a level; levels above the top are the top.
TeamStats GetCharacterStatsAtLevel(const CharaPersonalStatusParam& param, int level);

// Adds the stats of the cards that count; with two to four bonus cards the card sums are
// raised by 10% per card beyond the first. False for a null output.
bool SumItemCards(TeamStats* stats, std::span<const OwnedItemCard> cards);

// Raises each stat by its automatic-skill bonus in percent, rounding down.
void ApplyAutoSkillBonus(TeamStats& stats, const std::array<int32_t, kStatCount>& bonusPercent);

// Strength 1..100 from the three members' level bytes and the levels of the named cards.
int32_t ComputeTeamStrength(const std::array<uint8_t, 3>& levelBytes, std::span<const OwnedItemCard> cards);

// The strength a saved team needs for a boss difficulty.
int32_t BossDifficultyThreshold(int32_t difficulty);
bool HasTeamForBossDifficulty(std::span<const int32_t> savedTeamStrengths, int32_t difficulty, bool debugUnlock);

// Experience after a battle: the gain, cut at the maximum.
uint32_t AddExperience(uint32_t experience, uint32_t gained);
uint32_t GainedExperience(uint32_t battleExperience, bool inTeam, float noEntryRate);
// The level byte that an experience total reaches.
uint8_t LevelForExperience(uint32_t experience, const LevelUpTable& table);

}  // namespace Ability
