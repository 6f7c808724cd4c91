#include "src/game/state/character_level_commands.h"

#include <gtest/gtest.h>

#include "src/game/state/game_state.h"

namespace app::dbg {
namespace {

class CharacterLevelTest : public ::testing::Test {
protected:
    void TearDown() override { ResetAllCharacterLevels(0, nullptr); }
    CharacterSkillProgress& Progress(int i) { return GetPrimarySaveMain()->characterProgress[i]; }
};

TEST_F(CharacterLevelTest, MaxAndMinSetEveryCharacter) {
    EXPECT_EQ(SetAllCharacterLevelsMax(0, nullptr), 0);
    EXPECT_EQ(Progress(41).level, 99);
    EXPECT_EQ(Progress(0).experience, 99999999u);
    EXPECT_EQ(ResetAllCharacterLevels(0, nullptr), 0);
    EXPECT_EQ(Progress(41).level, 0);
    EXPECT_EQ(Progress(41).experience, 0u);
}

TEST_F(CharacterLevelTest, ChangesNeedTheLevelTableAndADelta) {
    const char* const up10[] = {"AddCharacterLevels", "10"};
    Progress(0).level = 95;
    EXPECT_EQ(AddCharacterLevels(2, up10), 0);  // no parameters loaded: nothing changes
    EXPECT_EQ(Progress(0).level, 95);
    EXPECT_EQ(AddCharacterLevels(1, up10), -1);
    EXPECT_EQ(AddCharacterLevels(2, nullptr), -1);
}

TEST(CharacterLevelCommandTest, TheTableHoldsTheEightCommands) {
    const auto commands = GetCharacterLevelCommands();
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_STREQ(commands[0].label, "キャラレベルMAX");
    EXPECT_EQ(commands[0].function, &SetAllCharacterLevelsMax);
    EXPECT_STREQ(commands[7].label, "キャラレベル10DOWN");
    ASSERT_EQ(commands[7].argumentCount, 2);
    EXPECT_STREQ(commands[7].arguments[1], "-10");
    EXPECT_STREQ(commands[3].arguments[1], "5");
}

}  // namespace
}  // namespace app::dbg
