#include "src/overlay/toko/toko_stage_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace Gumo::Toko {
namespace {

// Runs frames at a progress until the cover has come and gone; the frames the stage switched.
struct CycleRun {
    uint32_t switches = 0;
    uint32_t sounds = 0;
};

CycleRun RunLevels(StageCycle& cycle, int32_t progress, uint32_t frames) {
    CycleRun run;
    for (uint32_t f = 0; f < frames; ++f) {
        const StageFrame frame = cycle.StepLevels(true, progress);
        run.switches += frame.switchStage ? 1 : 0;
        run.sounds += frame.playSound ? 1 : 0;
    }
    return run;
}

TEST(TokoStageCycle, ChangesEveryTenLevelsBehindACover) {
    StageCycle cycle(StageCycle::Progress::kLevels);
    EXPECT_EQ(RunLevels(cycle, 0, 3).switches, 0u);
    EXPECT_EQ(RunLevels(cycle, 5, 3).switches, 0u);
    EXPECT_EQ(cycle.GetThreshold(), 10);
    // The change: sound, 16 frames of cover in, the switch, 8 held, 16 out.
    const StageFrame first = cycle.StepLevels(true, 10);
    EXPECT_TRUE(first.playSound);
    EXPECT_EQ(cycle.GetStageIndex(), 1u);
    uint32_t coverFrames = 0;
    while (cycle.GetAlpha() < 1.0f) {
        (void)cycle.StepLevels(true, 10);
        ++coverFrames;
    }
    EXPECT_EQ(coverFrames, 16u);
    EXPECT_EQ(cycle.GetAlphaByte(), 255);
    EXPECT_TRUE(cycle.StepLevels(true, 10).switchStage);
    const CycleRun rest = RunLevels(cycle, 10, 8 + 16);
    EXPECT_EQ(rest.switches, 0u);
    EXPECT_EQ(cycle.GetAlphaByte(), 0);
    EXPECT_EQ(RunLevels(cycle, 11, 2).switches, 0u);
    EXPECT_EQ(cycle.GetThreshold(), 20);
}

TEST(TokoStageCycle, AJumpOfManyLevelsChangesOnceAndRestartsFromTheNewProgress) {
    StageCycle cycle(StageCycle::Progress::kLevels);
    (void)RunLevels(cycle, 0, 2);
    (void)RunLevels(cycle, 1, 2);  // threshold 10
    const CycleRun run = RunLevels(cycle, 35, 60);
    EXPECT_EQ(run.switches, 1u);
    EXPECT_EQ(run.sounds, 1u);
    EXPECT_EQ(cycle.GetThreshold(), 40);
}

TEST(TokoStageCycle, TheLastChangeComesAt190) {
    StageCycle cycle(StageCycle::Progress::kLevels);
    (void)RunLevels(cycle, 185, 2);
    (void)RunLevels(cycle, 186, 2);
    EXPECT_EQ(cycle.GetThreshold(), 190);
    EXPECT_EQ(RunLevels(cycle, 190, 60).switches, 1u);
    EXPECT_EQ(RunLevels(cycle, 195, 60).switches, 0u) << "pinned at 190 and unarmed";
    EXPECT_EQ(cycle.GetThreshold(), 190);
    EXPECT_EQ(RunLevels(cycle, 230, 200).switches, 0u);
}

TEST(TokoStageCycle, StopsWatchingWhileNotPlaying) {
    StageCycle cycle(StageCycle::Progress::kLevels);
    (void)RunLevels(cycle, 0, 2);
    (void)cycle.StepLevels(false, 50);
    EXPECT_EQ(cycle.GetState(), 0u);
    EXPECT_EQ(RunLevels(cycle, 50, 40).switches, 0u) << "the threshold starts again from the progress";
}

TEST(TokoStageCycle, FourBlockKindsChangeEveryFiftyLines) {
    StageCycle cycle(StageCycle::Progress::kLines);
    (void)cycle.StepLines(true, 0);
    uint32_t switches = 0;
    (void)cycle.StepLines(true, 120);
    for (uint32_t f = 0; f < 200; ++f) switches += cycle.StepLines(true, 0).switchStage ? 1 : 0;
    EXPECT_EQ(switches, 2u);
    EXPECT_EQ(cycle.GetLineCount(), 20u);
    EXPECT_EQ(cycle.GetStageIndex(), 2u);
}

TEST(TokoStageCycle, AFlashRequestedDuringAFlashWaitsForItsEnd) {
    StageCycle cycle(StageCycle::Progress::kLevels);
    cycle.RequestFlash();
    uint32_t sounds = 0;
    sounds += cycle.StepFlash().playSound ? 1 : 0;
    for (uint32_t f = 0; f < 5; ++f) sounds += cycle.StepFlash().playSound ? 1 : 0;
    cycle.RequestFlash();
    uint32_t frames = 0;
    while (sounds < 2 && frames < 100) {
        sounds += cycle.StepFlash().playSound ? 1 : 0;
        ++frames;
    }
    EXPECT_EQ(sounds, 2u);
    EXPECT_GE(frames, 16u + 8u + 16u - 5u - 1u) << "the second flash starts once the first is over";
}

}  // namespace
}  // namespace Gumo::Toko
