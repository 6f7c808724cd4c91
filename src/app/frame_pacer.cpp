#include "src/app/frame_pacer.h"

#include <thread>

namespace app {

void FramePacer::Pace() {
    Clock::time_point now = now_();
    if (started_ && now < next_) {
        sleep_(next_);
        now = next_;
    }
    next_ = now + kFramePeriod;
    started_ = true;
}

void FramePacer::SleepUntil(Clock::time_point until) { std::this_thread::sleep_until(until); }

}  // namespace app
