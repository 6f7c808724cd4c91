#include <gtest/gtest.h>

#include "src/game/state/character_level_commands.h"
#include "src/game/state/game_state.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/game_config.h"
#include "tests/src/game/param/resource_fixture.h"

namespace app::dbg {
namespace {

// A loaded skill parameter file whose level-up table gives level L the experience 1000 L + 7.
class CharacterLevelTableTest : public rfl::test::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        rk::fnd::ResReflection* file = AddRecordFile<rfl::AbilityParam>("ablity_param");
        auto* ability = static_cast<rfl::AbilityParam*>(file->GetData(nullptr));
        for (uint32_t level = 0; level < 100; ++level) {
            ability->levelUpTable.experiencePoint[level] = level * 1000 + 7;
        }
        config = game::GameConfig::Create();
        config->LoadParameterFiles();
        game::GameConfig::GetSingletonNode().instance = config;
    }
    void TearDown() override {
        ResetAllCharacterLevels(0, nullptr);
        game::GameConfig::GetSingletonNode().instance = nullptr;
        game::GameConfig::Destroy(config);
        ResourceFixture::TearDown();
    }
    CharacterSkillProgress& Progress(int i) { return GetPrimarySaveMain()->characterProgress[i]; }

    game::GameConfig* config = nullptr;
};

TEST_F(CharacterLevelTableTest, LevelsClampAndTakeTheirExperienceFromTheTable) {
    Progress(0).level = 3;
    Progress(1).level = 95;
    Progress(2).level = 40;
    const char* const down10[] = {"AddCharacterLevels", "-10"};
    EXPECT_EQ(AddCharacterLevels(2, down10), 0);
    EXPECT_EQ(Progress(0).level, 0);
    EXPECT_EQ(Progress(0).experience, 7u);
    EXPECT_EQ(Progress(2).level, 30);
    EXPECT_EQ(Progress(2).experience, 30007u);
    const char* const up10[] = {"AddCharacterLevels", "10"};
    EXPECT_EQ(AddCharacterLevels(2, up10), 0);
    EXPECT_EQ(Progress(1).level, 95);  // 85 after the first change, 95 after the second
    EXPECT_EQ(AddCharacterLevels(2, up10), 0);
    EXPECT_EQ(Progress(1).level, 99);
    EXPECT_EQ(Progress(1).experience, 99007u);
}

}  // namespace
}  // namespace app::dbg
