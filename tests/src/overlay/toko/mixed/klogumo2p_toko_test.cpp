#include "src/overlay/toko/mixed/klogumo2p_toko.h"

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

namespace KloGumo::P2P {
namespace {

constexpr uint32_t kFrameLimit = 1200;

Gumo::P2P::cGumo2P* MakeUndrawnMixedEndlessScene(int32_t /*gameKind*/, uint8_t /*playerCount*/) {
    return new cKloGumoToko(nullptr, nullptr, {});
}

// A mixed endless game of two players who press nothing, without displays.
class MixedEndlessSceneTest : public ::testing::Test {
protected:
    cKloGumoToko* Start(int32_t gameKind, int32_t playContext) {
        record_ = Gumo::MakeMatchRecord();
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.playerCount = 2;
        setup.gameState = record_.get();
        setup.endless = true;
        setup.partMakers.endlessScene = &MakeUndrawnMixedEndlessScene;
        match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
        auto* scene = dynamic_cast<cKloGumoToko*>(match_->GetScene());
        for (uint32_t i = 0; scene != nullptr && i < kFrameLimit && scene->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        return scene;
    }

    uint32_t FallLevel(uint32_t player) const {
        return match_->GetScene()->GetManager()->GetPlayerRaw(player)->GetField()->GetFallLevel();
    }

    std::unique_ptr<GameState> record_;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
};

TEST_F(MixedEndlessSceneTest, OnlyTheLocalPlayersFallSpeedRisesWithTheWins) {
    cKloGumoToko* scene = Start(Gumo::kKindMixed7, Gumo::kContextTeamBattle);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    const uint32_t opponentLevel = FallLevel(1);
    const uint32_t startLevel = FallLevel(0);
    scene->OnWinsChanged(4);
    EXPECT_EQ(FallLevel(0), startLevel) << "no new band, no new level";
    scene->OnWinsChanged(5);
    EXPECT_EQ(FallLevel(0), 1u);
    scene->OnWinsChanged(15);
    EXPECT_EQ(FallLevel(0), 3u);
    scene->OnWinsChanged(1500);
    EXPECT_EQ(FallLevel(0), 83u);
    EXPECT_EQ(FallLevel(1), opponentLevel) << "the opponents keep their speed";
    EXPECT_EQ(scene->GetWins(), 999);
    EXPECT_EQ(scene->GetRawWins(), 1500);
}

// The streak's wins go to the versus record of the mixed kinds; the same streak again is no
// new record. Outside the streak there is no record to keep and the endless waits answer at
// once.
TEST_F(MixedEndlessSceneTest, TheStreaksWinsAreItsRecord) {
    cKloGumoToko* scene = Start(Gumo::kKindMixed8, Gumo::kContextTeamBattle);
    ASSERT_NE(scene, nullptr);
    scene->OnWinsChanged(3);
    EXPECT_TRUE(scene->StartNewRecord());
    EXPECT_EQ(Gumo::GameMode::GetEndlessRecordBlock()->kinds[5].b, 3u);
    EXPECT_TRUE(scene->IsNewRecordDone()) << "no banner without displays";
    EXPECT_FALSE(scene->StartNewRecord());
    EXPECT_FALSE(scene->CheckPlayerRecord(0, true));

    cKloGumoToko* solo = Start(Gumo::kKindMixed7, Gumo::kContextSpecialScene);
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    EXPECT_FALSE(solo->StartNewRecord());
    EXPECT_TRUE(solo->StartEndDisplay());
    EXPECT_TRUE(solo->IsEndDisplayDone());
}

// The mixed streak brings its opponents in as the blob streak does, and a beaten one counts.
TEST_F(MixedEndlessSceneTest, TheMixedStreakBringsOpponentAfterOpponent) {
    cKloGumoToko* scene = Start(Gumo::kKindMixed7, Gumo::kContextTeamBattle);
    ASSERT_NE(scene, nullptr);
    Gumo::P2P::TokoPlayerLoadAsync* loader = scene->GetOpponentLoader();
    ASSERT_NE(loader, nullptr);
    const auto stepUntil = [&](Gumo::P2P::TokoPlayerLoadAsync::State state) {
        for (uint32_t i = 0; i < kFrameLimit && loader->GetState() != state; ++i) match_->Step();
        return loader->GetState() == state;
    };
    for (int32_t win = 1; win <= 2; ++win) {
        ASSERT_TRUE(stepUntil(Gumo::P2P::TokoPlayerLoadAsync::State::kBattle));
        match_->GetScene()->GetManager()->GetPlayerRaw(1)->LoseField();
        ASSERT_TRUE(stepUntil(Gumo::P2P::TokoPlayerLoadAsync::State::kChoose));
        EXPECT_EQ(scene->GetWins(), win);
    }
    EXPECT_EQ(Start(Gumo::kKindMixed7, Gumo::kContextSpecialScene)->GetOpponentLoader(), nullptr) << "no streak, no loader";
}

}  // namespace
}  // namespace KloGumo::P2P
