#include <gtest/gtest.h>

#include "src/game/mode/ability/chance_rush_plan.h"

namespace {

using namespace Ability::GameMode;

TEST(ChanceRushPlanTest, PatternLengthFollowsTheLastChain) {
    struct Case {
        int32_t seedLength;
        uint8_t lastChain;
        bool extraChain;
        bool fourBlock;
        int32_t expectLength;
        int32_t expectVoice;
    };
    const Case cases[] = {
        {3, 4, false, false, 5, kChanceVoiceSuccess},   // beat the pattern
        {5, 1, false, false, 4, kChanceVoiceFailure},   // one shorter, never more
        {3, 0, false, false, 3, kChanceVoiceFailure},   // a blob top-out at the floor still fails
        {3, 2, false, true, 3, kChanceVoiceNone},       // four-block at the floor holds it
        {3, 3, false, false, 4, kChanceVoiceSuccess},
        {4, 3, false, false, 4, kChanceVoiceFailure},   // matched only: 4 is not above 4
        {3, 4, true, false, 7, kChanceVoiceSuccess},    // the extra chain adds two
        {14, 20, false, false, 15, kChanceVoiceSuccess},  // capped at the maximum
    };
    for (const Case& c : cases) {
        const ChanceSeedStep step = NextChanceSeedLength(c.seedLength, c.lastChain, c.extraChain, c.fourBlock, {});
        EXPECT_EQ(step.seedLength, c.expectLength) << c.seedLength << " after " << int{c.lastChain};
        EXPECT_EQ(step.voice, c.expectVoice) << c.seedLength << " after " << int{c.lastChain};
    }
}

TEST(ChanceRushPlanTest, RushTimeBoundsEveryIndex) {
    EXPECT_EQ(ChanceRushTime(1, 2), 2000u);
    EXPECT_EQ(ChanceRushTime(0, 0), 2800u) << "no opponent counts as one";
    EXPECT_EQ(ChanceRushTime(2, 0), 3200u);
    EXPECT_EQ(ChanceRushTime(3, 4), 2000u);
    EXPECT_EQ(ChanceRushTime(7, 99), 2000u) << "out-of-table values take the last entry";

    const float total = static_cast<float>(ChanceRushTime(1, 2));
    EXPECT_FLOAT_EQ(ChanceRushGaugeRatio(2000, total), 1.0f);
    EXPECT_FLOAT_EQ(ChanceRushGaugeRatio(500, total), 0.25f);
    EXPECT_FLOAT_EQ(ChanceRushGaugeRatio(0, total), 0.0f);
    EXPECT_FLOAT_EQ(ChanceRushGaugeRatio(100, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ChanceRushGaugeRatio(100, -1.0f), 0.0f);
}

TEST(ChanceRushPlanTest, CountsStopAtTheirCaps) {
    ChanceFieldCounts counts;
    for (int i = 0; i < 1000; ++i) counts.CountLose();
    for (int i = 0; i < 6; ++i) counts.CountRestart();
    EXPECT_EQ(counts.loseCount, kChanceLoseCountMax);
    EXPECT_EQ(counts.restartCount, kChanceRestartCountMax);
}

TEST(ChanceRushPlanTest, DelayedVoiceWaitsForItsFrameAndAQuietChannel) {
    const DelayedVoice voice = DelayedVoice::Queue(kChanceVoiceSuccess, 100, kChanceVoiceDelayFrames);
    EXPECT_EQ(voice.Step(119, false, true), DelayedVoiceStep::kWait);
    EXPECT_EQ(voice.Step(120, true, true), DelayedVoiceStep::kWait);
    EXPECT_EQ(voice.Step(120, false, true), DelayedVoiceStep::kPlay);
    EXPECT_EQ(voice.Step(120, false, false), DelayedVoiceStep::kDrop) << "the match has stopped";
    EXPECT_EQ(voice.Step(339, true, true), DelayedVoiceStep::kWait);
    EXPECT_EQ(voice.Step(340, true, true), DelayedVoiceStep::kDrop) << "a channel busy for 240 frames";
    EXPECT_EQ(voice.Step(340, false, true), DelayedVoiceStep::kDrop);
}

TEST(ChanceRushPlanTest, ThePanEasesToItsSpotHoldsThenSettlesBackToRest) {
    Ability::GameMode::ChancePan pan;
    EXPECT_FLOAT_EQ(Ability::GameMode::ChancePanEase(8.0f), 1.0f);
    EXPECT_FLOAT_EQ(Ability::GameMode::ChancePanEase(0.0f), 0.0f);
    pan.Start(0.0f, 0.0f, 6, 12);
    EXPECT_FLOAT_EQ(pan.pos[0], -1.5f);
    EXPECT_FLOAT_EQ(pan.pos[1], -3.5f);
    pan.Step(1.0f);
    EXPECT_LT(pan.offset[1], 0.0f) << "the pan has started to move";
    EXPECT_GT(pan.offset[1], -3.5f);
    for (int i = 0; i < 7; ++i) pan.Step(1.0f);
    EXPECT_FLOAT_EQ(pan.offset[0], -1.5f) << "at the spot once its clock has run";
    for (int i = 0; i < 60; ++i) pan.Step(1.0f);
    EXPECT_LT(pan.offset[1], 0.0f);
    EXPECT_GT(pan.offset[1], -3.5f) << "settling back";
    for (int i = 0; i < 3000 && !pan.IsAtRest(); ++i) pan.Step(1.0f);
    EXPECT_TRUE(pan.IsAtRest());
}

}  // namespace
