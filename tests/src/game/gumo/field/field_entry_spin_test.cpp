#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/game/gumo/field/field_entry_spin.h"

namespace {

using Gumo::Field::FieldEntrySpin;

constexpr int kFrameLimit = 2000;

// The angle the spin turned through each frame until it came to rest.
std::vector<uint16_t> SpinSteps(FieldEntrySpin& spin) {
    std::vector<uint16_t> steps;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        const uint16_t before = spin.GetAngles()[2];
        const bool atRest = spin.StepSpin();
        if (atRest) {
            // The frame that comes round ends at rest, whatever angle it would have reached.
            steps.push_back(static_cast<uint16_t>(0 - before));
            return steps;
        }
        steps.push_back(static_cast<uint16_t>(spin.GetAngles()[2] - before));
    }
    return {};
}

TEST(FieldEntrySpinTest, AReentryTurnsBackHalfATurnAndComesToRest) {
    FieldEntrySpin spin;
    spin.StartReentry();
    const std::vector<uint16_t> steps = SpinSteps(spin);
    ASSERT_FALSE(steps.empty()) << "the spin never came to rest";
    EXPECT_EQ(spin.GetAngles()[2], 0);
    // It turns back at an even speed, and once past the half turn it is at rest.
    constexpr uint16_t kBackStep = 65536 - 60160;
    EXPECT_EQ(steps.size(), 32768 / kBackStep + 1);
    for (size_t frame = 0; frame + 1 < steps.size(); ++frame) {
        EXPECT_EQ(steps[frame], 60160) << "frame " << frame;
    }
    // At rest it stays there.
    spin.StepSpin();
    EXPECT_EQ(spin.GetAngles()[2], 0);
}

TEST(FieldEntrySpinTest, AStoppedSpinKeepsItsAngleAndAnEntryFromRestEndsAtOnce) {
    FieldEntrySpin spin;
    spin.StartReentry();
    for (int frame = 0; frame < 3; ++frame) spin.StepSpin();
    spin.StopTurning();
    const uint16_t angle = spin.GetAngles()[2];
    ASSERT_NE(angle, 0);
    EXPECT_FALSE(spin.StepSpin());
    EXPECT_EQ(spin.GetAngles()[2], angle);
    // A field entering with no spin and no tilt is in place on its first frame.
    spin.Rest();
    spin.EndFastFrames();
    EXPECT_TRUE(spin.StepSpin());
    EXPECT_EQ(spin.GetAngles()[2], 0);
}

TEST(FieldEntrySpinTest, TheExitTipsBackThenTurnsOutAndStopsAtAQuarterTurn) {
    FieldEntrySpin spin;
    bool done = false;
    int frames = 0;
    while (!done && frames < kFrameLimit) {
        done = spin.StepExit();
        ++frames;
        const uint16_t first = spin.GetAngles()[0];
        const uint16_t second = spin.GetAngles()[1];
        EXPECT_LE(first, FieldEntrySpin::kExitDone);
        // The second angle starts only once the first is three quarters of its way.
        if (first <= 12288) {
            EXPECT_EQ(second, 0) << "frame " << frames;
        }
        EXPECT_EQ(done, spin.IsExitDone()) << "frame " << frames;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(spin.GetAngles()[0], FieldEntrySpin::kExitDone);
    EXPECT_EQ(spin.GetAngles()[1], FieldEntrySpin::kExitDone);
    EXPECT_GT(frames, 24);
}

}  // namespace
