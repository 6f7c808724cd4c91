#include <gtest/gtest.h>

#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::OjamaGauge::KlogumoOjamaGauge;

class MixedGaugeTest : public ::testing::Test {
protected:
    MixedGaugeTest() : match_(1), gauge_(match_[0].player) {}
    // Runs frames until the display is idle again; answers how many it took.
    uint32_t FramesUntilIdle() {
        uint32_t frames = 0;
        while (gauge_.GetDisplayState() != 0 && frames < 100) {
            gauge_.Update();
            ++frames;
        }
        return frames;
    }

    GumoTest::Match match_;
    KlogumoOjamaGauge gauge_;
};

TEST_F(MixedGaugeTest, GarbageMovesFromIncomingThroughCommittedToDue) {
    EXPECT_EQ(gauge_.AddIncomingCounted(1, 10), 10u);
    EXPECT_EQ(gauge_.GetSourceShown(1), 0u);
    EXPECT_EQ(gauge_.GetSourceTotal(1), 10u);
    gauge_.SetSourceHold(1, 1);
    gauge_.CommitIncoming(1, 0);
    EXPECT_EQ(gauge_.GetSourceShown(1), 10u);
    EXPECT_EQ(gauge_.GetSourceDue(1), 0u);  // held: not yet due
    gauge_.SetSourceHold(1, 0);
    EXPECT_EQ(gauge_.GetSourceDue(1), 10u);
    EXPECT_EQ(gauge_.TakeDue(1, 14), 4u);
    EXPECT_EQ(gauge_.GetTotal(), 0u);
}

TEST_F(MixedGaugeTest, AttacksCancelDueThenCommittedThenIncomingAndOvershootBecomesCredit) {
    gauge_.AddDirect(2, 3);
    gauge_.AddIncoming(2, 4);
    // Smaller than what waits: nothing left to send.
    EXPECT_EQ(gauge_.Offset(2, 5), 0u);
    EXPECT_EQ(gauge_.GetSourceTotal(2), 2u);
    // Consuming more than the sender has leaves a credit the next garbage spends.
    gauge_.Consume(2, 7);
    EXPECT_EQ(gauge_.GetSource(2).credit, 5u);
    EXPECT_EQ(gauge_.AddIncomingCounted(2, 3), 0u);
    EXPECT_EQ(gauge_.GetSource(2).credit, 2u);
    // The rest of the credit strengthens the next counter attack.
    EXPECT_EQ(gauge_.Offset(2, 1), 3u);
    EXPECT_EQ(gauge_.GetSource(2).credit, 0u);
}

TEST_F(MixedGaugeTest, SumsSaturate) {
    gauge_.AddDirect(0, 0x7FFFFFF0u);
    gauge_.AddDirect(1, 0x7FFFFFF0u);
    EXPECT_EQ(gauge_.GetTotalDue(), 0x7FFFFFFFu);
    EXPECT_EQ(gauge_.GetTotal(), 0x7FFFFFFFu);
    EXPECT_EQ(gauge_.AddIncomingCounted(0, 0x7FFFFFF0u), 0x7FFFFFF0u);
    EXPECT_EQ(gauge_.AddIncomingCounted(0, 0x20u), 0x7FFFFFFFu - 0x20u);
    gauge_.SetMaximum(100);
    EXPECT_EQ(gauge_.AddCapped(60, 50), 100u);
    EXPECT_EQ(gauge_.AddCapped(60, 500), 100u);
    EXPECT_EQ(gauge_.AddCapped(40, 50), 90u);
}

TEST_F(MixedGaugeTest, AChangedTotalFadesOutInEightFramesAndInOverTwelve) {
    gauge_.AddDirect(3, 2000);
    uint32_t out = 0;
    while (gauge_.GetDisplayState() == 1) {
        gauge_.Update();
        ++out;
    }
    EXPECT_EQ(out, 8u);
    EXPECT_EQ(gauge_.GetShownTotal(), 2000u);
    EXPECT_EQ(FramesUntilIdle(), 12u);
    EXPECT_FLOAT_EQ(gauge_.GetDisplayScale(), 1.0f);
    // 2000 = 1440 + 360 + 180 + 3 x 6, 2 left over.
    const uint32_t expected[6] = {1, 3, 4, 6, 6, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gauge_.GetIcons()[i], expected[i]) << i;
    gauge_.SetFirstDenomination(7);
    gauge_.UpdateIcons();
    EXPECT_EQ(gauge_.GetIcons()[0], 1u);  // nothing fits: the icons keep their codes
}

TEST_F(MixedGaugeTest, AppearanceGrowsToTwelveThenTheNextAppearShrinksIt) {
    gauge_.Appear();
    for (int i = 0; i < 12; ++i) gauge_.AnimateAppearance();
    EXPECT_FLOAT_EQ(gauge_.GetAppearRatio(), 1.0f);
    EXPECT_FALSE(gauge_.IsAppearing());
    gauge_.Appear();
    for (int i = 0; i < 12; ++i) gauge_.AnimateAppearance();
    EXPECT_FLOAT_EQ(gauge_.GetAppearRatio(), 0.0f);
    EXPECT_FALSE(gauge_.IsAppearing());
}

TEST_F(MixedGaugeTest, MergeTakesTheOtherGaugeAndSpendsCredit) {
    KlogumoOjamaGauge other(match_[0].player);
    other.AddDirect(1, 6);
    other.AddIncoming(1, 5);
    gauge_.Consume(1, 4);  // credit 4 here
    gauge_.MergeFrom(&other);
    // The credit cancels 4 of the 6 due; the incoming 5 arrives after it.
    EXPECT_EQ(gauge_.GetSourceDue(1), 2u);
    EXPECT_EQ(gauge_.GetSource(1).incoming, 5u);
    EXPECT_EQ(gauge_.GetSource(1).credit, 0u);
    EXPECT_EQ(other.GetTotal(), 0u);
    EXPECT_EQ(other.GetShownTotal(), 0u);
    EXPECT_EQ(other.GetIcons()[0], 0u);
}

}  // namespace
