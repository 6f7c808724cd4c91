// Look-ups on the boss parameters and the boss seat's set-up.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/state/game_state.h"

namespace {

using app::ability::CurrentBossId;
using app::ability::GetBossParam;

class BossLookupTest : public ::testing::Test {
protected:
    BossLookupTest() {
        for (int32_t k = 0; k < 10; ++k) settings.bossIds[k] = 10 + k;
        params->boss.bossData[12].charaId = 7;
        params->boss.bossData[12].style = 1;
        params->boss.bossData[12].difficulty = 2;
        params->boss.bossData[12].resultParamId = 4;
        params->difficultyParams[2].comLevel[0] = 3;
        params->difficultyParams[2].comLevel[1] = 6;
        params->resultParams[4].winExp = 250;
    }

    std::unique_ptr<app::rfl::AbilityBossParam> params = std::make_unique<app::rfl::AbilityBossParam>();
    GameState::MatchSettings settings{};
};

TEST_F(BossLookupTest, TheBattleOfTheRunPicksItsBossIdClampedToTheRun) {
    struct Case {
        uint32_t played;
        int32_t id;
    };
    for (const Case& c : {Case{0, 10}, Case{2, 12}, Case{9, 19}, Case{10, 19}, Case{0xFFFFFFFFu, 10}}) {
        settings.gameIndex = c.played;
        EXPECT_EQ(CurrentBossId(settings), c.id) << c.played;
    }
    settings.gameIndex = 2;
    EXPECT_EQ(GetBossParam(params.get(), settings), &params->boss.bossData[12]);
    settings.bossIds[2] = app::ability::kBossTestId;
    EXPECT_EQ(GetBossParam(params.get(), settings), &params->boss.bossTest);
    for (const int32_t bad : {-2, 72, 1000}) {
        settings.bossIds[2] = bad;
        EXPECT_EQ(GetBossParam(params.get(), settings), nullptr) << bad;
    }
    EXPECT_EQ(GetBossParam(nullptr, settings), nullptr);
}

TEST_F(BossLookupTest, LevelsResultsAndBoundsOfTheRecords) {
    const app::rfl::BossData& boss = params->boss.bossData[12];
    EXPECT_EQ(app::ability::GetBossComLevel(params.get(), boss), 6) << "four-block boss of difficulty 2";
    app::rfl::BossData noStyle = boss;
    noStyle.style = 2;
    EXPECT_EQ(app::ability::GetBossComLevel(params.get(), noStyle), 0);
    app::rfl::BossData noDifficulty = boss;
    noDifficulty.difficulty = 4;
    EXPECT_EQ(app::ability::GetBossComLevel(params.get(), noDifficulty), 0);
    EXPECT_EQ(app::ability::GetDropItemParam(params.get(), 15), nullptr);
    EXPECT_EQ(app::ability::GetDropItemParam(params.get(), -1), nullptr);

    settings.gameIndex = 2;
    const app::rfl::AdventureAbilityBattleDropItem* drop = app::ability::GetCurrentDropItem(params.get(), settings);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->winExp, 250u);
    EXPECT_EQ(app::ability::GetCurrentDropItem(nullptr, settings), nullptr);
    EXPECT_FLOAT_EQ(app::ability::GetBossBattleBaseParam(nullptr).revivalHpRate, 0.5f) << "defaults without a file";
}

TEST_F(BossLookupTest, TheBossSeatKeepsItsOtherBitsAndTakesCharacterHandicapAndLevel) {
    settings.gameIndex = 2;
    GameState::PlayerSetup seat{};
    seat.control = 0xAB85;  // high byte and bit 7 survive, the rest is replaced
    seat.gumoLevel = 0xFFFF;
    seat.klotLevel = 0xC123;
    app::ability::SetupBossPlayer(params.get(), settings, seat);
    EXPECT_EQ(seat.characterId, 7);
    EXPECT_EQ(seat.control, 0xAB80 | 2 | (1 << 3));
    EXPECT_EQ(seat.gumoLevel, (6 << 2) | 3);
    EXPECT_EQ(seat.klotLevel, 0xC000 | 6);

    GameState::PlayerSetup untouched{};
    untouched.control = 0x1234;
    settings.bossIds[2] = 99;
    app::ability::SetupBossPlayer(params.get(), settings, untouched);
    EXPECT_EQ(untouched.control, 0x1234) << "no boss record leaves the seat alone";
}

TEST_F(BossLookupTest, StoryPlayTakesTheDropRecordOfTheStageBeingPlayed) {
    auto story = std::make_unique<app::rfl::AdventureCommonParam>();
    story->abilityBattleParam[3].chapterNo = 2;
    story->abilityBattleParam[3].stageNo = 5;
    story->abilityBattleParam[3].stageType = 0;
    story->abilityBattleParam[3].dropItemData.winExp = 777;
    story->abilityBattleParam[7] = story->abilityBattleParam[3];
    story->abilityBattleParam[7].stageType = 1;
    story->abilityBattleParam[7].dropItemData.winExp = 888;

    settings.gameIndex = 2;
    settings.playContext = 8;
    const app::rfl::AdventureAbilityBattleDropItem* drop =
        app::ability::GetCurrentDropItem(params.get(), settings, story.get(), {2, 5, 1});
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->winExp, 888u) << "the stage type tells the two stages apart";
    EXPECT_EQ(app::ability::GetCurrentDropItem(params.get(), settings, story.get(), {2, 6, 0}), nullptr)
        << "no boss record stands in for a stage that is not listed";
    EXPECT_EQ(app::ability::GetCurrentDropItem(params.get(), settings, nullptr, {2, 5, 0}), nullptr);
    EXPECT_EQ(app::ability::FindStoryStageDropItem(story.get(), {-1, -1, 0}), nullptr)
        << "the unset entries of the list never match the unset stage";

    settings.playContext = 1;
    drop = app::ability::GetCurrentDropItem(params.get(), settings, story.get(), {2, 5, 0});
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->winExp, 250u) << "outside story play the boss's record";
}

}  // namespace
