#include "src/overlay/gumo2p/spectator_leaver.h"

#include <gtest/gtest.h>

#include "engine/framework/game/step_timing.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace Gumo::P2P {
namespace spectator_leaver_test {

using State = SpectatorLeaver::State;

class FakeLeaverPort final : public SpectatorLeaverPort {
public:
    bool CanHold() const override { return canHold; }
    bool IsLeaveHeld() const override { return held; }
    bool IsKeyboardInUse() const override { return keyboard; }
    bool EndMatch() const override {
        ++ended;
        return true;
    }

    bool canHold = true;
    bool held = false;
    bool keyboard = false;
    mutable int ended = 0;
};

class SpectatorLeaverTest : public rk::ui::test::UiGameWorld {
protected:
    SpectatorLeaver* Make() {
        auto* leaver = static_cast<SpectatorLeaver*>(SpectatorLeaver::Create(&heap_));
        leaver->SetPort(&port_);
        game_->AddGameObject(leaver);
        return leaver;
    }
    // Frames until the state differs from `state`; the count, or -1 past the limit.
    static int FramesWhile(SpectatorLeaver* leaver, State state, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (leaver->GetState() != state) return i;
            leaver->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
        }
        return -1;
    }
    static void Frames(SpectatorLeaver* leaver, int count) {
        for (int i = 0; i < count; ++i) leaver->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
    }

    FakeLeaverPort port_;
};

// Without a layout the ring's animations count as ended at once, so the frames are the fill's.
TEST_F(SpectatorLeaverTest, HoldingFromEmptyFillsTheRingIn75FramesAndEndsTheMatchOnce) {
    SpectatorLeaver* leaver = Make();
    port_.held = true;
    Frames(leaver, 1);
    EXPECT_EQ(leaver->GetState(), State::kComingIn);
    const int filling = FramesWhile(leaver, State::kComingIn) + FramesWhile(leaver, State::kFilling);
    EXPECT_EQ(filling, 75);
    EXPECT_EQ(leaver->GetState(), State::kLeaving);
    EXPECT_FLOAT_EQ(leaver->GetFill(), SpectatorLeaver::kFull);
    Frames(leaver, 10);
    EXPECT_EQ(port_.ended, 1);
    EXPECT_TRUE(leaver->HasRequestedLeave());
}

TEST_F(SpectatorLeaverTest, ATapShowsTheRingAndItDrainsBackToHidden) {
    SpectatorLeaver* leaver = Make();
    port_.held = true;
    Frames(leaver, 31);
    const float filled = leaver->GetFill();
    EXPECT_GT(filled, 0.0f);
    port_.held = false;
    const int draining = FramesWhile(leaver, State::kFilling);
    EXPECT_EQ(draining, static_cast<int>(filled / SpectatorLeaver::kDrainPerFrame + 0.999f));
    EXPECT_EQ(leaver->GetState(), State::kGoingOut);
    Frames(leaver, 1);
    EXPECT_EQ(leaver->GetState(), State::kHidden);
    EXPECT_EQ(port_.ended, 0);
}

// A full ring empties in 38 frames; outside running play (a pause menu, play not started)
// holding does nothing and an active ring drains.
TEST_F(SpectatorLeaverTest, OutsideRunningPlayHoldingDoesNothingAndTheRingDrains) {
    SpectatorLeaver* leaver = Make();
    port_.canHold = false;
    port_.held = true;
    Frames(leaver, 30);
    EXPECT_EQ(leaver->GetState(), State::kHidden);
    port_.canHold = true;
    Frames(leaver, 60);
    ASSERT_EQ(leaver->GetState(), State::kFilling);
    port_.canHold = false;
    const int draining = FramesWhile(leaver, State::kFilling);
    EXPECT_FALSE(leaver->IsHolding());
    EXPECT_LE(draining, 38);
    EXPECT_EQ(leaver->GetState(), State::kGoingOut);
}

TEST_F(SpectatorLeaverTest, TheHoldGuideFollowsTheDeviceOnlyWhileHoldingCounts) {
    SpectatorLeaver* leaver = Make();
    port_.canHold = false;
    Frames(leaver, 1);
    EXPECT_EQ(leaver->GetGuideMode(), -1);
    port_.canHold = true;
    Frames(leaver, 1);
    EXPECT_EQ(leaver->GetGuideMode(), 0);
    port_.keyboard = true;
    Frames(leaver, 1);
    EXPECT_EQ(leaver->GetGuideMode(), 1);
}

}  // namespace spectator_leaver_test
}  // namespace Gumo::P2P
