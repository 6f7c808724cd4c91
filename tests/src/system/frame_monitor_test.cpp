#include "src/system/frame_monitor.h"

#include <gtest/gtest.h>

#include "src/system/applet.h"
#include "src/system/null/sound.h"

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

TEST(AppletTest, FocusLossPausesTheSoundOnce) {
    Sound::Create();
    Applet::Initialize();
    Applet::NotificationListener* listener = Applet::GetListener();
    ASSERT_NE(listener, nullptr);
    const uint32_t before = Sound::GetPauseChangeCount();
    listener->OnPauseChanged(nullptr, true);
    listener->OnPauseChanged(nullptr, true);
    EXPECT_TRUE(Sound::IsPaused());
    EXPECT_EQ(Sound::GetPauseChangeCount(), before + 1);
    listener->OnPauseChanged(nullptr, false);
    listener->OnPauseChanged(nullptr, false);
    EXPECT_FALSE(Sound::IsPaused());
    EXPECT_EQ(Sound::GetPauseChangeCount(), before + 2);
    Applet::Shutdown();
    EXPECT_EQ(Applet::GetListener(), nullptr);
    Sound::Destroy();
    FrameMonitor::Reset();
}

}  // namespace
