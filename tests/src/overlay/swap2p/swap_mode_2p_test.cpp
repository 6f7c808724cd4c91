#include "src/overlay/swap2p/swap_mode_2p.h"

#include <gtest/gtest.h>

namespace Swap::P2P {
namespace {

struct SecondsCase {
    uint32_t framesLeft;
    uint32_t interval;
    uint32_t shown;
};

// A part of a second counts as a whole one, and the value never passes the interval.
TEST(SwapCountdown, ShowsTheSecondsLeftCountedUpAndCappedByTheInterval) {
    const SecondsCase cases[] = {
        {0, 1500, 0}, {1, 1500, 1}, {60, 1500, 1}, {61, 1500, 2}, {120, 1500, 2},
        {1441, 1500, 25}, {1500, 1500, 25}, {1800, 1800, 30}, {2000, 1500, 25},
    };
    for (const SecondsCase& c : cases) {
        EXPECT_EQ(CountdownSeconds(c.framesLeft, c.interval), c.shown) << c.framesLeft << " of " << c.interval;
    }
}

TEST(SwapCountdown, DigitSheetCellsFollowTwoRowsOfFive) {
    const TimerDigits digits = TimerDigits::TwoPlayer();
    const std::array<float, 4> zero{4.0f, 4.0f, 104.0f, 152.0f};
    const std::array<float, 4> seven{228.0f, 164.0f, 104.0f, 152.0f};
    const std::array<float, 4> nine{452.0f, 164.0f, 104.0f, 152.0f};
    EXPECT_EQ(digits.glyphs[0], zero);
    EXPECT_EQ(digits.glyphs[7], seven);
    EXPECT_EQ(digits.glyphs[9], nine);
}

TEST(SwapCountdown, TwoDigitsSitAtTheirPlacesAndASingleOneBetweenThem) {
    const TimerDigits digits = TimerDigits::TwoPlayer();
    const CountdownGlyphs two = PlaceCountdownDigits(25, digits);
    ASSERT_EQ(two.count, 2u);
    EXPECT_EQ(two.glyphs[0].digit, 2u);
    EXPECT_FLOAT_EQ(two.glyphs[0].at.x, 860.0f - 960.0f);
    EXPECT_FLOAT_EQ(two.glyphs[0].at.y, 98.0f - 241.0f);
    EXPECT_EQ(two.glyphs[1].digit, 5u);
    EXPECT_FLOAT_EQ(two.glyphs[1].at.x, 956.0f - 960.0f);

    const CountdownGlyphs one = PlaceCountdownDigits(7, digits);
    ASSERT_EQ(one.count, 1u);
    EXPECT_EQ(one.glyphs[0].digit, 7u);
    EXPECT_FLOAT_EQ(one.glyphs[0].at.x, 956.0f - 46.0f - 960.0f);

    const CountdownGlyphs ten = PlaceCountdownDigits(10, digits);
    ASSERT_EQ(ten.count, 2u);
    EXPECT_EQ(ten.glyphs[0].digit, 1u);
    EXPECT_EQ(ten.glyphs[1].digit, 0u);
}

TEST(SwapPinchFade, SweepsToItsDarkestInThirtyFramesAndBack) {
    PinchSweep sweep;
    for (int i = 0; i < 29; ++i) sweep.Step();
    EXPECT_LT(sweep.alpha, PinchSweep::kMaximum);
    sweep.Step();
    EXPECT_FLOAT_EQ(sweep.alpha, PinchSweep::kMaximum);
    for (int i = 0; i < 30; ++i) sweep.Step();
    EXPECT_NEAR(sweep.alpha, PinchSweep::kMinimum, 1e-4f);
    // It turns again at the bottom instead of going below clear.
    sweep.Step();
    EXPECT_GT(sweep.alpha, 0.0f);
    sweep.Reset();
    EXPECT_FLOAT_EQ(sweep.alpha, 0.0f);
    sweep.Step();
    EXPECT_GT(sweep.alpha, 0.0f);
}

}  // namespace
}  // namespace Swap::P2P
