#pragma once
#include <chrono>

namespace app {

// Holds a frame until a 60th of a second has passed since the previous held frame, as a
// display's refresh would. A program without a display runs its frames as fast as it can;
// where the game counts time in frames (an online machine waiting for the other one gives up
// after so many frames), those frames must take real time.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = Clock::time_point (*)();
    using SleepFunction = void (*)(Clock::time_point until);
    static constexpr Clock::duration kFramePeriod = std::chrono::microseconds(16667);

    FramePacer() = default;
    // With another clock and sleep, for tests.
    FramePacer(NowFunction now, SleepFunction sleep) : now_(now), sleep_(sleep) {}

    // Returns once a frame period has passed since the previous call returned. A frame that
    // came late is not made up for: the next one waits a whole period again.
    void Pace();

private:
    NowFunction now_ = &Clock::now;
    SleepFunction sleep_ = &SleepUntil;
    Clock::time_point next_{};
    bool started_ = false;

    static void SleepUntil(Clock::time_point until);
};

}  // namespace app
