#include "src/overlay/toko/toko_disp.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/endless_records.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/screen_input.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/toko/gumo2p_toko.h"
#include "src/system/task_manager.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kDisplayFrameLimit = 1200;
constexpr uint32_t kDecideButton = 0x1;

// A pad whose decide button is pressed while `pressed` is set.
class DecidePad final : public ScreenInput {
public:
    bool pressed = false;
    [[nodiscard]] uint32_t GetPadHold(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] bool IsPadRepeat(uint32_t /*pad*/, uint32_t mask) const override { return pressed && (mask & kDecideButton) != 0; }
    [[nodiscard]] bool IsKeyPressed(uint32_t /*key*/) const override { return false; }
};

cGumo2P* MakeUndrawnRecordScene(int32_t /*gameKind*/, uint8_t /*playerCount*/) {
    return new cGumoToko(nullptr, nullptr, {});
}

// A streak's game, undrawn: its displays have no layouts, so their animations end at once.
class StreakDisplaysTest : public ::testing::Test {
protected:
    void TearDown() override { match_.reset(); }

    cGumoToko* Start(int32_t gameKind) {
        record_ = MakeMatchRecord();
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = kContextTeamBattle;
        setup.playerCount = 2;
        setup.gameState = record_.get();
        setup.endless = true;
        setup.partMakers.endlessScene = &MakeUndrawnRecordScene;
        setup.people = &pad_;
        match_ = std::make_unique<HeadlessMatch>(setup);
        return dynamic_cast<cGumoToko*>(match_->GetScene());
    }

    void Steps(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) match_->Step();
    }

    DecidePad pad_;
    std::unique_ptr<GameState> record_;
    std::unique_ptr<HeadlessMatch> match_;
};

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

// Each win pops up; the next one sends the last away with its cue, and the streak's end turns
// whatever is up to "lose", even when a newer win came in the same frame.
TEST_F(StreakDisplaysTest, WinPopUpsLeaveForTheNextWinAndLoseWithTheStreak) {
    cGumoToko* scene = Start(kKindNormal);
    ASSERT_NE(scene, nullptr);
    for (uint32_t i = 0; i < kDisplayFrameLimit && scene->GetState() != Main::kStatePlay; ++i) match_->Step();
    int32_t raw = 1;
    bool ended = false;
    auto* first = new TokoVsWinsDisp(scene, 1, &raw, &ended);
    first->Update();
    first->Update();
    EXPECT_EQ(first->GetState(), TokoVsWinsDisp::State::kShown);
    raw = 2;
    first->Update();
    first->Update();
    EXPECT_EQ(first->GetState(), TokoVsWinsDisp::State::kLeaving) << "and has played its first leaving frame";
    for (uint32_t i = 1; i < TokoVsWinsDisp::kLeaveSoundFrame; ++i) first->Update();
    EXPECT_FALSE(first->HasPlayedLeaveSound());
    first->Update();
    EXPECT_TRUE(first->HasPlayedLeaveSound()) << "the cue sounds after the leaving animation's 26th frame";
    EXPECT_TRUE(first->IsDead()) << "gone once it has left";

    auto* second = new TokoVsWinsDisp(scene, 2, &raw, &ended);
    raw = 3;
    ended = true;
    second->Update();
    EXPECT_EQ(second->GetState(), TokoVsWinsDisp::State::kLosing) << "the ended streak wins over the newer win";
}

}  // namespace
}  // namespace Gumo::P2P
