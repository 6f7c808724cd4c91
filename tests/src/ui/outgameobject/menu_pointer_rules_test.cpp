#include "src/ui/outgameobject/menu_pointer_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/ui/outgameobject/popup_scroll_range.h"

namespace menu_pointer_rules_test {

// Named, not anonymous: the tests of this folder are built as one unit, and an anonymous
// namespace would carry this using-directive into the files after it.
using namespace app::ui;

// The frames (counted from the press) on which a held press decides again.
std::vector<int> RepeatFrames(bool longFirstDelay, int frames) {
    HoldRepeat repeat;
    std::vector<int> fired;
    (void)repeat.Step(kPointerPress, longFirstDelay);
    for (int frame = 1; frame <= frames; ++frame) {
        if (repeat.Step(kPointerHeld, longFirstDelay) == kPointerClick) fired.push_back(frame);
    }
    return fired;
}

TEST(HoldRepeat, FirstRepeatAfterSixteenThenEveryNine) {
    EXPECT_EQ(RepeatFrames(true, 40), (std::vector<int>{16, 25, 34}));
    EXPECT_EQ(RepeatFrames(false, 20), (std::vector<int>{9, 18}));
}

TEST(HoldRepeat, ReleaseAfterRepeatsEndsTheHold) {
    HoldRepeat repeat;
    (void)repeat.Step(kPointerPress, true);
    EXPECT_EQ(repeat.Step(kPointerClick, true), kPointerClick);
    for (int i = 0; i < 16; ++i) (void)repeat.Step(kPointerHeld, true);
    EXPECT_EQ(repeat.Step(kPointerClick, true), kPointerHoldEnded);
}

TEST(ClickGuard, MovementAndDurationLimits) {
    ClickGuard guard;
    guard.Press(100.0f, 100.0f);
    guard.Hold(106.0f, 108.0f, 0.25f);  // exactly 10 units away
    EXPECT_TRUE(guard.ClicksOnRelease());
    guard.Hold(106.0f, 108.1f, 0.0f);
    EXPECT_FALSE(guard.ClicksOnRelease());

    guard.Press(0.0f, 0.0f);
    guard.Hold(0.0f, 0.0f, 0.5f);
    EXPECT_TRUE(guard.ClicksOnRelease());
    guard.Hold(0.0f, 0.0f, 0.02f);
    EXPECT_FALSE(guard.ClicksOnRelease());
}

TEST(RepeatThrottle, HeldArrowsMoveEveryEightFramesThenSettle) {
    RepeatThrottle throttle;
    EXPECT_TRUE(throttle.AcceptRepeatMove(false));
    int moves = 0;
    for (int frame = 0; frame < 24; ++frame) {
        EXPECT_FALSE(throttle.BeginFrame(true));
        if (throttle.AcceptRepeatMove(true)) ++moves;
    }
    EXPECT_EQ(moves, 2);  // frames 9 and 17 after the fresh move
    EXPECT_TRUE(throttle.BeginFrame(false));
    EXPECT_FALSE(throttle.BeginFrame(false));
}

TEST(PopupScrollRange, StaysInRangeAndAnEmptyRangeDoesNotDivide) {
    PopupScrollRange scroll(100.0f, 40.0f);
    EXPECT_FALSE(scroll.ScrollUp());
    EXPECT_TRUE(scroll.ScrollDown());
    EXPECT_TRUE(scroll.ScrollDown());
    EXPECT_TRUE(scroll.ScrollDown());
    EXPECT_EQ(scroll.GetPosition(), 100.0f);
    EXPECT_FALSE(scroll.ScrollDown());
    EXPECT_EQ(scroll.GetBarRatio(), 1.0f);
    EXPECT_FLOAT_EQ(scroll.GetMessageRatio(), 0.1f);

    PopupScrollRange empty(0.0f, 10.0f);
    EXPECT_FALSE(empty.ScrollDown());
    EXPECT_FALSE(empty.ScrollUp());
    EXPECT_EQ(empty.GetBarRatio(), 0.0f);
}

}  // namespace menu_pointer_rules_test
