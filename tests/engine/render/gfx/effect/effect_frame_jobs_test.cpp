// The effect system's frame schedule: pausing with the game's steps, the frames that draw,
// and the same particles whether the work runs on the job system's workers or inline.
#include "engine/render/gfx/effect/effect_frame_jobs.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kTransparentList = 4;

std::vector<uint8_t> StreamImage() {
    effimagewriter::EmitterDesc emitter;
    emitter.hasMotion = true;
    emitter.motion.rate = 120.0f;
    emitter.motion.burst = 10;
    emitter.motion.life = 0.4f;
    emitter.motion.speed = 2.0f;
    emitter.motion.coneAngle = 0.7f;
    emitter.motion.maxParticles = 500;
    emitter.motion.startSize = 0.1f;
    emitter.drawMode = 1;
    std::vector<uint8_t> image = effimagewriter::WriteEffectImage({.emitters = {emitter}});
    EXPECT_NE(RelocateEffectImage(image.data(), image.size()), nullptr);
    return image;
}

rk::game::GameStepContext Step(const std::array<float, 32>& scales, uint8_t stopped = 0) {
    rk::game::GameStepContext step;
    step.timing.deltaTime = kFrame;
    step.layerTimeScales = scales.data();
    step.timeStopped = stopped;
    return step;
}

rk::game::StepTiming Update(uint8_t draw) {
    rk::game::StepTiming timing;
    timing.deltaTime = kFrame;
    timing.drawFrame = draw;
    return timing;
}

EffectHandle Play(EffectRuntime& runtime, const std::vector<uint8_t>& image) {
    EffectHandle handle;
    runtime.CreateInstance(&handle, image.data(), EffectCreateInfo{}, 0, 0xFFFFFFFFu, 0);
    handle.Start();
    return handle;
}

class EffectFrameJobsTest : public ::testing::Test {
protected:
    EffectFrameJobsTest() { scales_.fill(1.0f); }
    std::array<float, 32> scales_{};
    std::vector<uint8_t> image_ = StreamImage();
};

TEST_F(EffectFrameJobsTest, AFrameWithoutAStepPausesOnceAndTheNextStepResumesOnce) {
    EffectRuntime runtime;
    EffectFrameJobs jobs(&runtime);
    ASSERT_FALSE(jobs.HasJoints()) << "no job system: every job's work inline";
    const EffectHandle handle = Play(runtime, image_);
    jobs.PreStep(Step(scales_));
    EXPECT_TRUE(jobs.StepRan());
    jobs.PostUpdate(Update(1));
    EXPECT_FALSE(jobs.StepRan());
    const size_t shown = runtime.GetPublishedSpriteCount(kTransparentList);
    EXPECT_GT(shown, 0u);
    EXPECT_EQ(runtime.GetPauseChanges(), 0u);

    jobs.PostUpdate(Update(1));
    jobs.PostUpdate(Update(1));
    EXPECT_TRUE(runtime.IsPaused());
    EXPECT_EQ(runtime.GetPauseChanges(), 1u) << "told once";
    jobs.PreStep(Step(scales_));
    jobs.PostUpdate(Update(1));
    EXPECT_FALSE(runtime.IsPaused());
    EXPECT_EQ(runtime.GetPauseChanges(), 2u);

    // A step in its paused mode pauses its own simulation, which moves nothing; the update
    // after it resumes.
    const uint32_t frozen = handle.GetInstance()->GetParticleCount();
    const float age = handle.GetInstance()->GetSprites().at(0).center[1];
    jobs.PreStep(Step(scales_, 1));
    EXPECT_TRUE(runtime.IsPaused());
    jobs.PostUpdate(Update(1));
    EXPECT_FALSE(runtime.IsPaused());
    EXPECT_EQ(handle.GetInstance()->GetParticleCount(), frozen);
    EXPECT_EQ(handle.GetInstance()->GetSprites().at(0).center[1], age);
}

TEST_F(EffectFrameJobsTest, AFrameThatIsNotDrawnUpdatesAndPreparesButDoesNotRender) {
    EffectRuntime runtime;
    EffectFrameJobs jobs(&runtime);
    Play(runtime, image_);
    jobs.PreStep(Step(scales_));
    jobs.PostUpdate(Update(0));
    EXPECT_EQ(runtime.GetRenderCount(), 0u);
    EXPECT_GT(runtime.GetPublishedSpriteCount(kTransparentList), 0u);
    jobs.PreStep(Step(scales_));
    jobs.PostUpdate(Update(1));
    EXPECT_EQ(runtime.GetRenderCount(), 1u);
}

TEST_F(EffectFrameJobsTest, TheJobSystemsWorkersMakeTheSameParticlesAsTheInlineWork) {
    constexpr int kFrames = 40;
    std::vector<size_t> inlineCounts;
    {
        EffectRuntime runtime;
        EffectFrameJobs jobs(&runtime);
        Play(runtime, image_);
        Play(runtime, image_);
        for (int frame = 0; frame < kFrames; ++frame) {
            jobs.PreStep(Step(scales_));
            jobs.PostUpdate(Update(1));
            inlineCounts.push_back(runtime.GetPublishedSpriteCount(kTransparentList));
        }
    }
    rk::wolm::InitializeJobSystem(2, nullptr, true);
    ASSERT_TRUE(rk::wolm::IsJobSystemInitialized());
    {
        EffectRuntime runtime;
        EffectFrameJobs jobs(&runtime);
        ASSERT_TRUE(jobs.HasJoints());
        Play(runtime, image_);
        Play(runtime, image_);
        for (int frame = 0; frame < kFrames; ++frame) {
            jobs.PreStep(Step(scales_));
            jobs.PostUpdate(Update(1));
            jobs.WaitForFrame();
            ASSERT_EQ(runtime.GetPublishedSpriteCount(kTransparentList), inlineCounts[frame]) << frame;
        }
    }
    rk::wolm::ReleaseJobSystem();
}

// A drawn frame shows what its own update published, however the workers are scheduled: the
// frame's render waits for them, so a picture does not depend on the machine's load.
TEST_F(EffectFrameJobsTest, ADrawnFrameRendersWhatItsOwnUpdatePublished) {
    constexpr int kFrames = 40;
    std::vector<size_t> inlineCounts;
    {
        EffectRuntime runtime;
        EffectFrameJobs jobs(&runtime);
        Play(runtime, image_);
        for (int frame = 0; frame < kFrames; ++frame) {
            jobs.PreStep(Step(scales_));
            jobs.PostUpdate(Update(1));
            inlineCounts.push_back(runtime.GetPublishedSpriteCount(kTransparentList));
        }
    }
    rk::wolm::InitializeJobSystem(2, nullptr, true);
    ASSERT_TRUE(rk::wolm::IsJobSystemInitialized());
    {
        EffectRuntime runtime;
        EffectFrameJobs jobs(&runtime);
        ASSERT_TRUE(jobs.HasJoints());
        Play(runtime, image_);
        for (int frame = 0; frame < kFrames; ++frame) {
            jobs.PreStep(Step(scales_));
            jobs.PostUpdate(Update(1));
            ASSERT_EQ(runtime.GetPublishedSpriteCount(kTransparentList), inlineCounts[frame]) << frame;
        }
    }
    rk::wolm::ReleaseJobSystem();
}

}  // namespace
}  // namespace rk::eff
