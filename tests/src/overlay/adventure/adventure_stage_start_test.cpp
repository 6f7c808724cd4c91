#include "src/overlay/adventure/adventure_stage_start.h"

#include <gtest/gtest.h>

#include "src/game/mode/mode_context.h"
#include "src/game/state/game_state.h"

namespace app::adventure {
namespace {

class StageStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        session_ = AdventureSessionHead{};
        book_ = {nullptr, &session_, progress_};
    }
    static const GameState::PlayerSetup& Player(uint32_t index) { return *GetPlayerSetup(&index); }

    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_;
};

TEST_F(StageStartTest, AVersusStageSetsUpThePlayerAndTheComputerOpponent) {
    AdventureStage stage{};
    stage.stageNo = 2;
    stage.gameKind = 1;
    stage.playerChara = 0;
    stage.comChara = 7;
    stage.comGumoThink = 3;
    stage.comKlotThink = 2;
    stage.comBattleMode = 1;
    EXPECT_EQ(SetupStageMatch(book_, &stage), 12u);
    const GameState::MatchSettings& match = *GetGameState();
    EXPECT_EQ(match.playContext, 8);
    EXPECT_EQ(match.link, 0);
    EXPECT_EQ(match.gameKind, 1);
    EXPECT_EQ(match.playerCount, 2);
    EXPECT_EQ(Player(0).characterId, 0);
    EXPECT_EQ(Player(0).control, 2);               // handicap 2, the person
    EXPECT_EQ(Player(1).control, 2 | (1 << 3));    // handicap 2, computer 1
    EXPECT_EQ(Player(1).characterId, 7);
    EXPECT_EQ(Player(1).gumoLevel, 12);            // the blob level times four
    EXPECT_EQ(Player(1).klotLevel, 2 | (1 << 14));  // four-block level and the four-block game
}

TEST_F(StageStartTest, TheGameKindDecidesThePlayerCountAndWhoPlaysTheFourBlockGame) {
    struct Case {
        uint8_t gameKind;
        uint8_t playerBattleMode;
        uint8_t playerCount;
        bool playerFourBlock;
        uint32_t nextScene;
    };
    const Case cases[] = {
        {0, 1, 1, false, 12},  {10, 0, 1, false, 12}, {12, 0, 1, true, 12}, {14, 0, 1, true, 12},
        {1, 1, 2, true, 12},   {2, 1, 2, false, 12},  {9, 1, 2, false, 12}, {5, 0, 2, false, 9},
    };
    for (const Case& c : cases) {
        GameState::Reset();
        AdventureStage stage{};
        stage.gameKind = c.gameKind;
        stage.playerBattleMode = c.playerBattleMode;
        EXPECT_EQ(SetupStageMatch(book_, &stage), c.nextScene) << int(c.gameKind);
        EXPECT_EQ(GetGameState()->playerCount, c.playerCount) << int(c.gameKind);
        EXPECT_EQ((Player(0).klotLevel & (1 << 14)) != 0, c.playerFourBlock) << int(c.gameKind);
    }
}

TEST_F(StageStartTest, OnlyTheCharacterWithADarkFormShowsIt) {
    AdventureStage stage{};
    stage.gameKind = 1;
    stage.isPlayerDarkForm = true;
    stage.playerChara = 25;
    stage.comChara = 26;
    SetupStageMatch(book_, &stage);
    EXPECT_NE(Player(0).klotLevel & (1 << 15), 0);
    EXPECT_EQ(Player(1).klotLevel & (1 << 15), 0);
    stage.playerChara = 3;
    SetupStageMatch(book_, &stage);
    EXPECT_EQ(Player(0).klotLevel & (1 << 15), 0);
    // The guest shows it in its one stage: chapter 9, stage 5, the extra type.
    session_.stageCode = 84;
    session_.stageType = 3;
    SetupStageMatch(book_, &stage);
    EXPECT_NE(Player(1).klotLevel & (1 << 15), 0);
}

}  // namespace
}  // namespace app::adventure

namespace app::adventure {
namespace {

// The stage set up is the one the next match plays: its numbers reach the rules' context,
// from which the skill battle looks up the stage's drops.
TEST_F(StageStartTest, TheStageSetUpIsTheOneTheMatchPlays) {
    const Gumo::ModeContext::StoryStage before = Gumo::ModeContext::Process().storyStage;
    AdventureStage stage{};
    stage.gameKind = 5;
    stage.rankType = 2;  // ranked by the level reached
    stage.clearNorma[0] = 7;
    session_.stageCode = 23;  // chapter 3, stage 4
    session_.stageType = 5;
    SetupStageMatch(book_, &stage);
    const Gumo::ModeContext::StoryStage& played = Gumo::ModeContext::Process().storyStage;
    EXPECT_EQ(played.chapterNo, 3);
    EXPECT_EQ(played.stageNo, 4);
    EXPECT_EQ(played.stageType, 5);
    // The fields test the stage's goal by what it is ranked by; a score goal of a stage whose
    // game kind is not 0 counts the plain score.
    EXPECT_EQ(played.goalType, 2);
    EXPECT_EQ(played.scoreVariant, 5);
    EXPECT_EQ(played.goalTarget, 7u) << "the threshold of the first clear rank";
    Gumo::ModeContext::Process().storyStage = before;
}

}  // namespace
}  // namespace app::adventure
