#include "src/overlay/toko/gumo8p_toko.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace Gumo::P8P {
namespace {

constexpr uint32_t kFrameLimit = 1200;
constexpr uint32_t kPlayFrames = 300;

P2P::cGumo2P* MakeUndrawnFourFieldScene(int32_t /*gameKind*/, uint8_t /*playerCount*/) {
    return new cGumoToko8P(nullptr, nullptr, {});
}

// A game of people who press nothing on the four-field endless scene, without displays.
class FourFieldEndlessSceneTest : public ::testing::Test {
protected:
    cGumoToko8P* Start(int32_t gameKind, int32_t playContext, uint8_t players) {
        record_ = MakeMatchRecord();
        P2P::HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.playerCount = players;
        setup.gameState = record_.get();
        setup.endless = true;
        setup.partMakers.endlessScene = &MakeUndrawnFourFieldScene;
        match_ = std::make_unique<P2P::HeadlessMatch>(setup);
        auto* scene = dynamic_cast<cGumoToko8P*>(match_->GetScene());
        for (uint32_t i = 0; scene != nullptr && i < kFrameLimit && scene->GetState() != Main::kStatePlay; ++i) match_->Step();
        return scene;
    }

    void Steps(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) match_->Step();
    }

    std::unique_ptr<GameState> record_;
    std::unique_ptr<P2P::HeadlessMatch> match_;
};

TEST_F(FourFieldEndlessSceneTest, ThreeAndFourPlayersPlayTheEndlessKinds) {
    for (const uint8_t players : {3, 4}) {
        for (const int32_t kind : {kKindFever, kKindNormal, kKindMarathon}) {
            cGumoToko8P* scene = Start(kind, kContextSpecialRules, players);
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->GetState(), static_cast<uint32_t>(Main::kStatePlay)) << kind << " " << int(players);
            EXPECT_EQ(scene->GetManager()->GetPlayerCount(), players);
            EXPECT_TRUE(scene->IsEndDisplayDone()) << "no list without displays: the ending is done at once";
        }
    }
}

// A group endless game never plays a streak: a winning streak's context starts every field at
// the slowest band and reports no wins.
TEST_F(FourFieldEndlessSceneTest, TheStreakContextStartsEveryFieldAtTheSlowestBand) {
    cGumoToko8P* scene = Start(kKindNormal, kContextTeamBattle, 4);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetState(), static_cast<uint32_t>(Main::kStatePlay));
    Manager* manager = scene->GetManager();
    for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(manager->GetPlayerRaw(p)->GetField()->GetFallLevel(), 0u) << p;
    EXPECT_EQ(scene->GetWins(), 0);
}

// With three people a better result is new whether or not the save is asked for, but it is
// stored only when it is.
TEST_F(FourFieldEndlessSceneTest, ABestOfThreePlayersIsStoredOnlyWhenTheSaveIsAsked) {
    cGumoToko8P* scene = Start(kKindNormal, kContextSpecialRules, 3);
    ASSERT_NE(scene, nullptr);
    Steps(kPlayFrames);
    GameMode::EndlessRecordBlock* block = GameMode::GetEndlessRecordBlock();
    ASSERT_NE(block, nullptr);
    const GameMode::EndlessResult before = block->normal[0];
    EXPECT_TRUE(scene->CheckPlayerRecord(0, false));
    EXPECT_EQ(block->normal[0].b, before.b) << "not stored without the save";
    EXPECT_TRUE(scene->CheckPlayerRecord(0, true));
    EXPECT_NE(block->normal[0].b, before.b) << "stored with it";
    EXPECT_FALSE(scene->CheckPlayerRecord(0, true)) << "the same result again is no new record";
}

}  // namespace
}  // namespace Gumo::P8P
