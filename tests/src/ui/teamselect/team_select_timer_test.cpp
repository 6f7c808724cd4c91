#include "src/ui/teamselect/team_select_timer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/game/game_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/teamselect/team_select_probe.h"

namespace app::ui::teamselect {
namespace {

using TimerState = ObjTeamSelectTimer::State;
constexpr float kFrame = 1.0f / 60.0f;

class TeamSelectTimerTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        probe_ = new (&heap_) test::LayerProbe(&heap_);
        game_->AddGameObject(probe_);
        timer_ = static_cast<ObjTeamSelectTimer*>(ObjTeamSelectTimer::Create(&heap_));
        timer_->Configure({nullptr, 1});
        game_->AddGameObject(timer_);
    }
    // Steps until the timer reaches the state, at most `frames` frames; false when it never did.
    bool RunUntil(TimerState state, int frames) {
        for (int i = 0; i < frames && timer_->GetState() != state; ++i) timer_->Step(kFrame);
        return timer_->GetState() == state;
    }
    test::LayerProbe* probe_ = nullptr;
    ObjTeamSelectTimer* timer_ = nullptr;
};

TEST(TeamSelectTimerTextTest, ShowsThirtyMinusTheWholeSecondsAndZeroFromThirtyOn) {
    struct Case {
        float elapsed;
        const char* shown;
    };
    for (const Case c : {Case{0.0f, "30"}, Case{0.99f, "30"}, Case{1.0f, "29"}, Case{20.5f, "10"}, Case{29.99f, "01"},
                         Case{30.0f, "00"}, Case{95.0f, "00"}}) {
        char text[3];
        ObjTeamSelectTimer::FormatRemaining(c.elapsed, text);
        EXPECT_EQ(std::string(text), c.shown) << c.elapsed;
    }
}

TEST_F(TeamSelectTimerTest, CountsDownAndSendsTheTimeUpOnceWithItsPlayer) {
    timer_->Activate();
    timer_->StartCount();
    ASSERT_TRUE(RunUntil(TimerState::kCount, 10));
    EXPECT_EQ(std::string(timer_->GetShownText()), "30");
    ASSERT_TRUE(RunUntil(TimerState::kTimeUp, 30 * 60 + 10));
    EXPECT_EQ(std::string(timer_->GetShownText()), "00");
    for (int i = 0; i < 120; ++i) timer_->Step(kFrame);
    EXPECT_EQ(probe_->Count(MsgTeamSelectTimeUp::kId), 1u);
    EXPECT_EQ(probe_->players, std::vector<uint32_t>{1});
    timer_->Deactivate();
    EXPECT_TRUE(RunUntil(TimerState::kStopped, 3));
    EXPECT_EQ(probe_->Count(MsgTeamSelectTimeUp::kId), 1u);
}

TEST_F(TeamSelectTimerTest, DeactivatedDuringTheCountItLeavesWithoutATimeUp) {
    timer_->Activate();
    timer_->StartCount();
    for (int i = 0; i < 10 * 60; ++i) timer_->Step(kFrame);
    ASSERT_EQ(timer_->GetState(), TimerState::kCount);
    timer_->Deactivate();
    ASSERT_TRUE(RunUntil(TimerState::kStopped, 3));
    for (int i = 0; i < 40 * 60; ++i) timer_->Step(kFrame);
    EXPECT_EQ(probe_->Count(MsgTeamSelectTimeUp::kId), 0u);
}

TEST_F(TeamSelectTimerTest, ActivatedWithoutTheCountItStaysAtThirty) {
    timer_->Activate();
    for (int i = 0; i < 45 * 60; ++i) timer_->Step(kFrame);
    EXPECT_EQ(timer_->GetState(), TimerState::kShown);
    EXPECT_EQ(std::string(timer_->GetShownText()), "30");
    EXPECT_EQ(probe_->Count(MsgTeamSelectTimeUp::kId), 0u);
}

}  // namespace
}  // namespace app::ui::teamselect
