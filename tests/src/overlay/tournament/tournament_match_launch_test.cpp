#include "src/overlay/tournament/tournament_match_launch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/tournament/tournament_header.h"

namespace {

using app::ui::TournamentLaunch;

TEST(TournamentMatchLaunchTest, EachGameKindPlaysOnItsMatchScene) {
    const struct {
        int32_t kind;
        uint32_t scene;
    } cases[] = {{0, 7}, {10, 7}, {14, 7}, {1, 16}, {5, 16}, {9, 34},
                 {6, SceneSequence::kNoScene}, {8, SceneSequence::kNoScene}, {15, SceneSequence::kNoScene}};
    for (const auto& c : cases) EXPECT_EQ(app::ui::TournamentMatchScene(c.kind), c.scene) << c.kind;
}

TEST(TournamentMatchLaunchTest, KeyboardSidesTakeTheLowestInputPlayerNoSideUses) {
    const struct {
        bool person[2];
        uint8_t controllers[2];
        uint8_t after[2];
        bool padsInOrder;
        uint8_t keyboardCount;
    } cases[] = {
        {{true, true}, {99, 1}, {2, 1}, false, 1},   // the other side plays on pad 1
        {{true, true}, {0, 99}, {0, 1}, false, 1},
        {{true, true}, {99, 99}, {1, 2}, false, 2},
        {{true, false}, {99, 3}, {1, 3}, false, 1},  // a computer side keeps its number
        {{true, true}, {2, 3}, {2, 3}, false, 0},
        {{false, false}, {1, 2}, {1, 2}, true, 0},
    };
    for (const auto& c : cases) {
        TournamentLaunch launch{};
        uint8_t controllers[2] = {c.controllers[0], c.controllers[1]};
        app::ui::AssignKeyboardPlayers(c.person, controllers, &launch);
        EXPECT_EQ(controllers[0], c.after[0]) << int(c.controllers[0]) << "/" << int(c.controllers[1]);
        EXPECT_EQ(controllers[1], c.after[1]) << int(c.controllers[0]) << "/" << int(c.controllers[1]);
        EXPECT_EQ(launch.padsInOrder, c.padsInOrder);
        EXPECT_EQ(launch.keyboardPlayerCount, c.keyboardCount);
    }
}

class TournamentMatchLaunchStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = std::make_unique<GameState>();
        GameState::SetThreadRecord(record_.get());
    }
    void TearDown() override { GameState::SetThreadRecord(nullptr); }
    std::unique_ptr<GameState> record_;
};

TEST_F(TournamentMatchLaunchStateTest, StartWritesBothSetupsTheSettingsAndTheSavedTournament) {
    GameState::GameSetting8P& block = record_->gameSetting8P;
    std::memset(&block, 0, sizeof block);
    block.playerCount = 3;
    block.computerCount = 1;
    for (uint8_t i = 0; i < 8; ++i) block.setups[i].characterId = static_cast<uint8_t>(10 + i);
    app::ui::TournamentBracket bracket;
    app::ui::BeginTournamentFromBlock(block, &bracket);
    bracket.cursorSlot = 2;
    bracket.PlaceEntrant();  // person 1P in slot 2
    bracket.PlaceEntrant();  // person 2P in slot 0
    bracket.PlaceEntrant();  // the computer in slot 1
    bracket.ResolveLeaves();
    uint8_t sides[2];
    ASSERT_EQ(bracket.CollectMatchSides(*bracket.CurrentMatch(), sides), 2);
    bracket.sideSlots[0] = sides[0];
    bracket.sideSlots[1] = sides[1];
    bracket.sideController[0] = app::ui::kTournamentKeyboardController;
    bracket.sideController[1] = 1;

    const TournamentLaunch launch = app::ui::StartTournamentMatch(&bracket, 0);
    EXPECT_EQ(launch.nextScene, 7u);
    EXPECT_FALSE(launch.padsInOrder);
    ASSERT_EQ(launch.keyboardPlayerCount, 1);
    EXPECT_EQ(launch.keyboardPlayers[0], 2);
    EXPECT_EQ(record_->matchSettings.playContext, app::ui::kTournamentPlayContext);
    EXPECT_EQ(record_->matchSettings.playerCount, 2);
    EXPECT_EQ(record_->playerSetups[0].characterId, 11);  // entrant 1 (2P) from slot 0
    EXPECT_EQ(record_->playerSetups[0].padIndex, 2);
    EXPECT_EQ(record_->playerSetups[1].characterId, 12);  // the computer from slot 1
    EXPECT_EQ((record_->playerSetups[1].control >> app::ui::kTournamentComShift) & app::ui::kTournamentComMask, 1);
    EXPECT_EQ(block.resultBytes[0], 1);
    EXPECT_EQ(block.resultBytes[1], 2);
    app::ui::TournamentBracket resumed;
    ASSERT_TRUE(app::ui::RestoreTournamentBlock(block, &resumed));
    EXPECT_EQ(resumed.slots[2].entrant, 0);
}

}  // namespace
