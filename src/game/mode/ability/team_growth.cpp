#include "src/game/mode/ability/team_growth.h"

#include <algorithm>

namespace Ability {

namespace {

constexpr size_t kButtonScreens = 9;
using ButtonRow = std::array<uint8_t, 3>;
constexpr std::array<ButtonRow, kButtonScreens> kDedicatedPadButtons{{
    {18, 21, 13}, {18, 21, 13}, {0, 0, 0}, {0, 0, 0}, {22, 23, 13}, {24, 12, 13}, {0, 0, 0}, {0, 0, 0}, {21, 18, 20},
}};
constexpr std::array<ButtonRow, kButtonScreens> kOtherPadButtons{{
    {6, 7, 11}, {6, 7, 11}, {4, 11, 10}, {4, 11, 10}, {0, 1, 10}, {2, 9, 11}, {7, 10, 11}, {7, 10, 11}, {7, 6, 5},
}};

bool IsMember(const ExperiencePass& pass, size_t character) {
    return std::find(pass.members.begin(), pass.members.end(), character) != pass.members.end();
}

}  // namespace

int32_t AddBattleExperience(std::span<CharacterProgress> progress, std::span<const bool> owned,
                            const ExperiencePass& pass, const LevelUpTable& table) {
    int32_t levelledOutsideTeam = 0;
    const size_t count = std::min({progress.size(), owned.size(), kProgressCharacters});
    for (size_t character = 0; character < count; ++character) {
        if (!owned[character]) continue;
        CharacterProgress& entry = progress[character];
        const bool inTeam = IsMember(pass, character);
        entry.experience = AddExperience(entry.experience, GainedExperience(pass.battleExperience, inTeam, pass.noEntryRate));
        const uint8_t newLevel = LevelForExperience(entry.experience, table);
        if (newLevel > entry.level && !inTeam) ++levelledOutsideTeam;
        entry.level = newLevel;
    }
    return levelledOutsideTeam;
}

void ApplyAutoSkills(TeamStats& stats, std::span<const AutoSkillEntry> members) {
    std::array<int32_t, kStatCount> bonus{};
    for (const AutoSkillEntry& member : members) {
        if (member.type >= 0 && member.type < static_cast<int32_t>(kStatCount)) {
            bonus[static_cast<size_t>(member.type)] += member.upValue;
        }
    }
    ApplyAutoSkillBonus(stats, bonus);
}

std::array<uint8_t, 3> GetTeamSettingButtons(uint32_t screenIndex, uint32_t deviceKind) {
    // A preset past the nine (a damaged save) takes the common pads' first row.
    if (screenIndex >= kButtonScreens) return kOtherPadButtons[0];
    const bool dedicated = deviceKind == 7 || deviceKind == 8;
    return dedicated ? kDedicatedPadButtons[screenIndex] : kOtherPadButtons[screenIndex];
}

const char* GetPadButtonPatternPrefix() { return "pattern_btn_pad1_"; }

}  // namespace Ability
