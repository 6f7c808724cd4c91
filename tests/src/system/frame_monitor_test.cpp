#include "src/system/frame_monitor.h"

#include <gtest/gtest.h>

#include "src/system/applet.h"
#include "src/system/sound_link.h"

namespace {

uint64_t g_now = 0;

class FrameMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameMonitor::Reset();
        g_now = 1000000;
        FrameMonitor::SetClock([] { return g_now; });
        FrameMonitor::Create();
    }
    void TearDown() override {
        FrameMonitor::SetClock(nullptr);
        FrameMonitor::Reset();
    }
    // Advances the clock by whole milliseconds (100 ns units) and updates.
    void Frame(uint64_t ms) {
        g_now += ms * 10000;
        FrameMonitor::Update();
    }
};

TEST_F(FrameMonitorTest, MeasuresFramesInMilliseconds) {
    Frame(16);
    EXPECT_FLOAT_EQ(FrameMonitor::GetFrameMs(), 16.0f);
    EXPECT_EQ(FrameMonitor::GetAverageFrameTime(), 0.0f);
    FrameMonitor::SetMeasuring(true);
    Frame(10);
    Frame(20);
    EXPECT_FLOAT_EQ(FrameMonitor::GetAverageFrameTime(), 15.0f);
}

TEST_F(FrameMonitorTest, LongFrameExcusesTheFramesAfterIt) {
    Frame(16);
    EXPECT_FALSE(FrameMonitor::IsAfterLongFrame());
    Frame(1200);
    EXPECT_TRUE(FrameMonitor::IsAfterLongFrame());
    int excused = 0;
    for (int i = 0; i < 100 && FrameMonitor::IsAfterLongFrame(); ++i) {
        Frame(16);
        if (FrameMonitor::IsAfterLongFrame()) ++excused;
    }
    // The period of 60 counts the hitch frame's own update.
    EXPECT_EQ(excused, 58);
    EXPECT_FALSE(FrameMonitor::IsAfterLongFrame());
}

// What the sound front end was asked through the link.
struct LinkedSound {
    static inline bool exists = false;
    static inline bool paused = false;
    static inline uint32_t pauseChanges = 0;
};

TEST(AppletTest, FocusLossPausesTheSoundOnce) {
    SoundLink::Hooks hooks;
    hooks.exists = [] { return LinkedSound::exists; };
    hooks.pauseAll = [](bool pause) {
        LinkedSound::paused = pause;
        ++LinkedSound::pauseChanges;
    };
    SoundLink::SetHooks(&hooks);
    LinkedSound::exists = true;
    Applet::Initialize();
    Applet::NotificationListener* listener = Applet::GetListener();
    ASSERT_NE(listener, nullptr);
    const uint32_t before = LinkedSound::pauseChanges;
    listener->OnPauseChanged(nullptr, true);
    listener->OnPauseChanged(nullptr, true);
    EXPECT_TRUE(LinkedSound::paused);
    EXPECT_EQ(LinkedSound::pauseChanges, before + 1);
    listener->OnPauseChanged(nullptr, false);
    listener->OnPauseChanged(nullptr, false);
    EXPECT_FALSE(LinkedSound::paused);
    EXPECT_EQ(LinkedSound::pauseChanges, before + 2);
    Applet::Shutdown();
    EXPECT_EQ(Applet::GetListener(), nullptr);
    SoundLink::SetHooks(nullptr);
    FrameMonitor::Reset();
}

}  // namespace
