#include "src/overlay/toko/toko_disp.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/toko/gumo2p_toko.h"
#include "tests/src/overlay/toko/streak_displays_fixture.h"

namespace Gumo::P2P {
namespace {

using streak_displays_test::kDisplayFrameLimit;
using streak_displays_test::StreakDisplaysTest;

// The best shows until play begins and leaves; the wins come in with the streak's end, and only
// a decide once they are shown ends the display.
TEST_F(StreakDisplaysTest, TheRecordDisplayWaitsForPlayThenForTheDecideAfterTheWins) {
    cGumoToko* scene = Start(kKindNormal);
    ASSERT_NE(scene, nullptr);
    VsRecordDisp* record = nullptr;
    for (uint32_t i = 0; i < kDisplayFrameLimit && (record = scene->GetRecordDisplay()) == nullptr; ++i) match_->Step();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetState(), VsRecordDisp::State::kBestShown) << "the best shows while the streak starts";
    for (uint32_t i = 0; i < kDisplayFrameLimit && scene->GetState() != Main::kStatePlay; ++i) match_->Step();
    Steps(3);
    EXPECT_EQ(record->GetState(), VsRecordDisp::State::kWaiting);
    EXPECT_FALSE(scene->IsEndDisplayDone());
    pad_.pressed = true;
    EXPECT_TRUE(scene->StartEndDisplay());
    EXPECT_EQ(record->GetState(), VsRecordDisp::State::kScoreEntering);
    record->Update();
    EXPECT_EQ(record->GetState(), VsRecordDisp::State::kScoreShown) << "a press during the entry is not taken";
    pad_.pressed = false;
    record->Update();
    EXPECT_FALSE(scene->IsEndDisplayDone());
    pad_.pressed = true;
    record->Update();
    EXPECT_TRUE(record->IsDone());
    EXPECT_TRUE(scene->IsEndDisplayDone());
}

TEST(VsRecordDisp, TheStoredBestOfEachKind) {
    std::unique_ptr<GameState> record = MakeMatchRecord();
    HeadlessMatch::Setup setup;
    setup.gameState = record.get();
    HeadlessMatch match(setup);
    GameMode::EndlessRecordBlock* block = GameMode::GetEndlessRecordBlock();
    ASSERT_NE(block, nullptr);
    for (uint32_t list = 0; list < GameMode::EndlessRecordBlock::kKindEntries; ++list) block->kinds[list].b = 10 + list;
    struct Case {
        int32_t kind;
        uint32_t best;
    };
    const Case cases[] = {{kKindGumoVersusKlotan, 10}, {kKindSkillBattle, 14}, {kKindMixed7, 15}, {kKindMixed8, 15},
                          {kKindMixedActive, 15}, {kKindSkillBattleBoss, 0}, {kKindNormal, 0}};
    for (const Case& c : cases) EXPECT_EQ(VsRecordDisp::StoredBestWins(c.kind), c.best) << c.kind;
}

}  // namespace
}  // namespace Gumo::P2P
