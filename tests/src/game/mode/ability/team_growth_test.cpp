#include <gtest/gtest.h>

#include <vector>

#include "src/game/mode/ability/team_growth.h"

namespace {

using namespace Ability;

LevelUpTable TeamGrowthTestTable() {
    LevelUpTable table{};
    for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<uint32_t>(k * 100);
    return table;
}

TEST(TeamGrowthTest, ExperienceGoesToOwnedCharactersAndCountsOutsideLevelUps) {
    std::vector<CharacterProgress> progress(kProgressCharacters);
    bool owned[kProgressCharacters] = {};
    owned[0] = owned[1] = owned[2] = owned[3] = true;
    progress[3] = {kMaxExperience - 10, 5};
    ExperiencePass pass;
    pass.members = {0, 1, kNoCharacter};
    pass.battleExperience = 250;
    pass.noEntryRate = 0.5f;

    EXPECT_EQ(AddBattleExperience(progress, owned, pass, TeamGrowthTestTable()), 2) << "characters 2 and 3";
    EXPECT_EQ(progress[0].experience, 250u);
    EXPECT_EQ(progress[0].level, 2);
    EXPECT_EQ(progress[2].experience, 125u);
    EXPECT_EQ(progress[2].level, 1);
    EXPECT_EQ(progress[3].experience, kMaxExperience) << "capped";
    EXPECT_EQ(progress[3].level, kMaxCharacterLevel) << "past the last entry";
    EXPECT_EQ(progress[4].experience, 0u) << "characters not owned earn nothing";
}

TEST(TeamGrowthTest, AutoSkillsAddUpPerStat) {
    TeamStats stats{1000, 200, 100, 100, 100};
    const AutoSkillEntry members[] = {{0, 10}, {0, 5}, {7, 50}};
    ApplyAutoSkills(stats, members);
    EXPECT_EQ(stats, (TeamStats{1150, 200, 100, 100, 100})) << "unknown types add nothing";
}

TEST(TeamGrowthTest, ButtonPromptsByScreenAndDevice) {
    EXPECT_EQ(GetTeamSettingButtons(5, 7), (std::array<uint8_t, 3>{24, 12, 13}));
    EXPECT_EQ(GetTeamSettingButtons(5, 1), (std::array<uint8_t, 3>{2, 9, 11}));
    EXPECT_EQ(GetTeamSettingButtons(8, 8), (std::array<uint8_t, 3>{21, 18, 20}));
    for (const uint32_t device : {1u, 7u}) {
        EXPECT_EQ(GetTeamSettingButtons(9, device), (std::array<uint8_t, 3>{6, 7, 11})) << "out of range: the common first row";
        EXPECT_EQ(GetTeamSettingButtons(30, device), (std::array<uint8_t, 3>{6, 7, 11})) << "out of range: the common first row";
    }
}

}  // namespace
