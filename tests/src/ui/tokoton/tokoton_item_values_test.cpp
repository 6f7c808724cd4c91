#include "src/ui/tokoton/tokoton_item_values.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/ui/outgameobject/record_format.h"

namespace app::ui::tokoton {
namespace {

constexpr uint32_t kItemFrameLimit = 1200;
constexpr uint32_t kNormalLimitFrames = 120 * 60;
constexpr uint32_t kPlayedFrames = 90;

// A normal endless game of one person who presses nothing, undrawn and in play.
class MatchClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = Gumo::MakeMatchRecord();
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playContext = Gumo::kContextSpecialScene;
        setup.playerCount = 1;
        setup.gameState = record_.get();
        match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
        for (uint32_t i = 0; i < kItemFrameLimit && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) match_->Step();
        for (uint32_t i = 0; i < kPlayedFrames; ++i) match_->Step();
    }

    std::unique_ptr<GameState> record_;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
};

TEST_F(MatchClockTest, TheClockCountsTheLimitDownAsPlayGoesOn) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsPlaying());
    const uint32_t left = kNormalLimitFrames - manager->GetPlayFrames();
    EXPECT_EQ(GetRemainingTime(Gumo::kKindNormal), left);
    EXPECT_TRUE(HasRemainingTime(Gumo::kKindNormal));
    EXPECT_EQ(GetRemainingTime(Gumo::kKindMarathon), 0u) << "the four-block limit of a blob game is none";
    std::string shown;
    ASSERT_TRUE(FormatMatchTime(&shown, static_cast<uint8_t>(RecordKind::kSecondsHundredths)));
    std::string expected;
    ASSERT_TRUE(FormatRecordValue(&expected, static_cast<uint8_t>(RecordKind::kSecondsHundredths), left, false));
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(FormatMatchTime(nullptr, 0));
}

// Outside a story stage the goal rows have no goal: nothing is missing, in their formats.
TEST_F(MatchClockTest, GoalRowsWithoutAGoalShowNothingMissing) {
    for (const uint32_t item : {kItemGoalLevels, kItemGoalTotalScore, kItemGoalScore, kItemGoalTime}) {
        uint8_t format = 0xFF;
        EXPECT_EQ(GetItemValue(Gumo::kKindNormal, item, 0, &format), 0u) << item;
        EXPECT_NE(format, 0xFF) << item;
    }
    std::string text;
    ASSERT_TRUE(FormatItemValue(&text, Gumo::kKindNormal, kItemGoalTime, 0));
    EXPECT_EQ(text, "00:00.00");
}

// The lists' stop test counts fields that are through, never a field still in play nor a
// seat without a player.
TEST_F(MatchClockTest, OnlyFieldsThatAreThroughCountAsStopped) {
    EXPECT_TRUE(IsMatchInPlay());
    EXPECT_TRUE(AreAllPlayersStopped(0));
    EXPECT_FALSE(AreAllPlayersStopped(1)) << "the field is still in play";
    Gumo::Field::GumoFieldBase* field = Gumo::Manager::GetCurrent()->GetPlayerRaw(0)->GetField();
    ASSERT_NE(field, nullptr);
    field->Finish();
    EXPECT_TRUE(AreAllPlayersStopped(1));
    EXPECT_FALSE(AreAllPlayersStopped(2)) << "a missing second player is not stopped";
}

TEST(MatchClock, NoMatchNoClock) {
    std::string text = "kept";
    EXPECT_FALSE(FormatMatchTime(&text, 0));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(GetRemainingTime(Gumo::kKindNormal), 0u);
    EXPECT_FALSE(HasRemainingTime(Gumo::kKindSmall));
    EXPECT_FALSE(IsMatchInPlay());
}

}  // namespace
}  // namespace app::ui::tokoton
