#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "src/game/mode/ability/team_stats.h"

namespace Ability {

constexpr size_t kProgressCharacters = 42;
constexpr uint8_t kNoCharacter = 255;

// A character's saved growth.
struct CharacterProgress {
    uint32_t experience = 0;
    uint8_t level = 0;
};

// What one battle's experience pass needs besides the saved progress.
struct ExperiencePass {
    std::array<uint8_t, 3> members{kNoCharacter, kNoCharacter, kNoCharacter};
    uint32_t battleExperience = 0;
    float noEntryRate = 0.0f;
};

// Gives every owned character its share of a battle's experience and stores its new level;
// answers how many characters outside the team levelled up.
int32_t AddBattleExperience(std::span<CharacterProgress> progress, std::span<const bool> owned,
                            const ExperiencePass& pass, const LevelUpTable& table);

// One member's automatic skill: its stat type (0..4 count) and its bonus in percent.
struct AutoSkillEntry {
    int32_t type = -1;
    int32_t upValue = 0;
};

// Raises the team stats by the members' automatic skills.
void ApplyAutoSkills(TeamStats& stats, std::span<const AutoSkillEntry> members);

// The three button numbers of a team-setting screen's prompts.
std::array<uint8_t, 3> GetTeamSettingButtons(uint32_t screenIndex, uint32_t deviceKind);
const char* GetPadButtonPatternPrefix();

}  // namespace Ability
