#include "src/app/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace app {
namespace {

using PacerClock = FramePacer::Clock;
using std::chrono::milliseconds;

// A clock that moves only when the test or the pacer's sleep moves it.
struct FakePacerClock {
    static inline PacerClock::time_point now{};
    static inline std::vector<PacerClock::time_point> sleeps;
    static PacerClock::time_point Now() { return now; }
    static void Sleep(PacerClock::time_point until) {
        sleeps.push_back(until);
        if (until > now) now = until;
    }
    static void Restart() {
        now = PacerClock::time_point{} + milliseconds(1000);
        sleeps.clear();
    }
};

TEST(FramePacerTest, HeldFramesTakeAFramePeriodEachHoweverFastTheyRun) {
    FakePacerClock::Restart();
    FramePacer pacer(&FakePacerClock::Now, &FakePacerClock::Sleep);
    const PacerClock::time_point start = FakePacerClock::now;
    pacer.Pace();
    EXPECT_TRUE(FakePacerClock::sleeps.empty()) << "the first frame has nobody to wait for";
    // 600 frames that take no time of their own: ten seconds, as on a display.
    for (int frame = 0; frame < 600; ++frame) pacer.Pace();
    EXPECT_EQ(FakePacerClock::now - start, 600 * FramePacer::kFramePeriod);
    EXPECT_EQ(FakePacerClock::sleeps.size(), 600u);
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpWithABurst) {
    FakePacerClock::Restart();
    FramePacer pacer(&FakePacerClock::Now, &FakePacerClock::Sleep);
    pacer.Pace();
    // The frame itself took half a second: the next is not held, and the one after waits a
    // whole period again instead of running the missed frames at once.
    FakePacerClock::now += milliseconds(500);
    const PacerClock::time_point late = FakePacerClock::now;
    pacer.Pace();
    EXPECT_TRUE(FakePacerClock::sleeps.empty());
    pacer.Pace();
    ASSERT_EQ(FakePacerClock::sleeps.size(), 1u);
    EXPECT_EQ(FakePacerClock::sleeps[0], late + FramePacer::kFramePeriod);
    // A frame that took part of a period waits only for the rest of it.
    FakePacerClock::now += milliseconds(10);
    pacer.Pace();
    ASSERT_EQ(FakePacerClock::sleeps.size(), 2u);
    EXPECT_EQ(FakePacerClock::sleeps[1], late + 2 * FramePacer::kFramePeriod);
}

}  // namespace
}  // namespace app
