#include <gtest/gtest.h>

#include "src/game/mode/swap_combo.h"

namespace {

using Gumo::GameMode::Swap::Combo;

constexpr uint32_t kSwapComboFps = 60;
constexpr bool kSwapComboBlob = true;
constexpr bool kSwapComboKlotan = false;

TEST(SwapComboTest, AChainOnTheOtherSideInsideTheWindowStartsTheCombo) {
    struct Case {
        bool opener;
        uint32_t closerFrame;
        bool counted;
    };
    // A blob chain keeps the window open 360 frames, a four-block chain 480.
    const Case cases[] = {{kSwapComboBlob, 100 + 359, true}, {kSwapComboBlob, 100 + 360, false},
                          {kSwapComboKlotan, 100 + 479, true}, {kSwapComboKlotan, 100 + 480, false}};
    for (const Case& c : cases) {
        Combo combo;
        EXPECT_FALSE(combo.CountChain(c.opener, 100, kSwapComboFps));
        EXPECT_EQ(combo.CountChain(!c.opener, c.closerFrame, kSwapComboFps), c.counted) << c.closerFrame;
        EXPECT_EQ(combo.IsRunning(c.closerFrame, kSwapComboFps), c.counted);
    }
    Combo sameSide;
    sameSide.CountChain(kSwapComboBlob, 100, kSwapComboFps);
    EXPECT_FALSE(sameSide.CountChain(kSwapComboBlob, 150, kSwapComboFps));
}

TEST(SwapComboTest, RunningComboCountsScalesAttacksAndEndsClosed) {
    Combo combo;
    combo.CountChain(kSwapComboBlob, 100, kSwapComboFps);
    ASSERT_TRUE(combo.CountChain(kSwapComboKlotan, 200, kSwapComboFps));  // starts at 200
    EXPECT_EQ(combo.ScaleAttack(100, kSwapComboKlotan, 200, kSwapComboFps), 111u);  // x1.10, plus one
    EXPECT_EQ(combo.BonusScore(), 1000u);
    for (uint32_t i = 0; i < 6; ++i) ASSERT_TRUE(combo.CountChain(kSwapComboBlob, 300 + i, kSwapComboFps));
    EXPECT_EQ(combo.GetCount(), 7);
    EXPECT_EQ(combo.ScaleAttack(10, kSwapComboBlob, 400, kSwapComboFps), 17u);  // capped at x1.65
    EXPECT_EQ(combo.BonusScore(), 15000u);
    EXPECT_EQ(combo.GetMaxCount(), 7);

    EXPECT_FALSE(combo.Expire(200 + 359, kSwapComboFps));
    EXPECT_TRUE(combo.Expire(200 + 360, kSwapComboFps));
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.ScaleAttack(10, kSwapComboBlob, 600, kSwapComboFps), 10u);
    // A closed combo opens no new window until the records are cleared.
    combo.CountChain(kSwapComboBlob, 600, kSwapComboFps);
    EXPECT_FALSE(combo.CountChain(kSwapComboKlotan, 610, kSwapComboFps));
    combo.Clear();
    combo.CountChain(kSwapComboBlob, 700, kSwapComboFps);
    EXPECT_TRUE(combo.CountChain(kSwapComboKlotan, 710, kSwapComboFps));
}

TEST(SwapComboTest, WindowsCountWholeFramesPerSecond) {
    EXPECT_EQ(Combo::WholeFps(0.0f), 60u);
    EXPECT_EQ(Combo::WholeFps(-5.0f), 60u);
    EXPECT_EQ(Combo::WholeFps(59.94f), 59u);
}

}  // namespace
