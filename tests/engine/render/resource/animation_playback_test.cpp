#include "engine/render/resource/animation_playback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rk::vadrel {
namespace {

TEST(AnimationPlaybackTest, LoopsWrapAndClampsStop) {
    struct Case {
        uint32_t mode;
        float start;
        float end;
        float time;
        float speed;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 2, 1.9f, 1, 0.3f, 0.2f},   {1, 0, 2, 1.9f, 1, 0.3f, 2.0f},  {0, 0, 2, 1.0f, 1, 0.5f, 1.5f},
        {0, 0, 2, 0.5f, -1, 1.0f, 0.5f},  {0, 1, 3, 1.5f, 1, 4.5f, 2.0f},  {0, 0, 2, 1.0f, 1, 3.0f, 2.0f},
        {0, 0, 2, 1.0f, 1, 1.0f, 2.0f},   {2, 1, 3, 0.0f, 1, 0.5f, 1.0f},  {0, 0, 2, 0.0f, 2, 0.25f, 0.5f},
        // A time far past the end still lands in the range at once.
        {0, 0, 0.001f, 0.0f, 1, 1.0e6f, -1.0f},
    };
    for (const Case& c : cases) {
        AnimationPlayback playback;
        playback.SetStartTime(c.start);
        playback.SetEndTime(c.end);
        playback.SetMode(c.mode);
        playback.SetSpeed(c.speed);
        playback.SetTime(c.time);
        playback.ClearDirty();
        playback.Update(c.dt);
        if (c.expected < 0) {
            EXPECT_GE(playback.GetTime(), c.start);
            EXPECT_LE(playback.GetTime(), c.end);
        } else {
            EXPECT_NEAR(playback.GetTime(), c.expected, 1e-5f)
                << "mode " << c.mode << " time " << c.time << " dt " << c.dt << " speed " << c.speed;
        }
        EXPECT_EQ(playback.IsDirty(), c.speed > AnimationPlayback::kSmallestStep);
    }
}

TEST(AnimationPlaybackTest, TinyStepsPausesAndEmptyRangesLeaveItBounded) {
    AnimationPlayback playback;
    EXPECT_TRUE(playback.IsDirty());  // the first evaluation always samples
    EXPECT_FLOAT_EQ(playback.GetEndTime(), 1.0f);
    EXPECT_FLOAT_EQ(playback.GetEndFrame(), 60.0f);
    playback.SetTime(0.5f);
    playback.ClearDirty();
    playback.Update(0.00005f);
    EXPECT_EQ(playback.GetTime(), 0.5f);
    EXPECT_FALSE(playback.IsDirty());
    playback.SetPaused(true);
    playback.Update(0.1f);
    EXPECT_EQ(playback.GetTime(), 0.5f);
    EXPECT_FALSE(playback.IsDirty());
    playback.SetPaused(false);

    // Setters of mode, speed and factor mark dirty only for a new value.
    playback.SetSpeed(1.0f);
    playback.SetMode(0);
    playback.SetFactor(1.0f);
    EXPECT_FALSE(playback.IsDirty());
    playback.SetFactor(0.5f);
    EXPECT_TRUE(playback.IsDirty());
    playback.ClearDirty();
    playback.SetSpeed(2.0f);
    EXPECT_TRUE(playback.IsDirty());
    playback.ClearDirty();
    playback.SetMode(1);
    EXPECT_TRUE(playback.IsDirty());

    // A loop whose end is not after its start cannot wrap: it stands at the start.
    AnimationPlayback empty;
    empty.SetStartTime(1.0f);
    empty.SetEndTime(1.0f);
    empty.Update(0.5f);
    EXPECT_EQ(empty.GetTime(), 1.0f);
    empty.SetEndTime(0.0f);
    empty.Update(0.5f);
    EXPECT_EQ(empty.GetTime(), 1.0f);
    AnimationPlayback endless;
    endless.Update(std::numeric_limits<float>::infinity());
    EXPECT_EQ(endless.GetTime(), 0.0f);
}

}  // namespace
}  // namespace rk::vadrel
