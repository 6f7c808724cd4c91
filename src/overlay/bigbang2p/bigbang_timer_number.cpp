#include "src/overlay/bigbang2p/bigbang_timer_number.h"

#include <algorithm>

namespace BigBang::P2P {
namespace {
constexpr float kTimerCellWidth = 88.0f;
constexpr float kTimerCellHeight = 116.0f;
constexpr uint8_t kTimerDigitsPerRow = 5;
constexpr float kTimerHalfDigitStep = 38.0f;
}  // namespace

uint32_t TimerShownSeconds(uint32_t framesLeft, uint32_t limitFrames) {
    if (framesLeft == 0) return 0;
    // Added in 64 bits: a corrupt count near the top of the range must not wrap to a small one.
    const uint64_t frames = std::min<uint64_t>(uint64_t{framesLeft} + kTimerFramesPerSecond, limitFrames);
    return static_cast<uint32_t>(std::min<uint64_t>(frames / kTimerFramesPerSecond, kTimerMaxShownSeconds));
}

TimerDigits LayOutTimerDigits(uint32_t seconds) {
    seconds = std::min(seconds, kTimerMaxShownSeconds);
    TimerDigits out;
    uint32_t divisor = seconds < 10 ? 1 : 10;
    if (seconds >= 100) divisor *= 10;
    const uint32_t digitCount = divisor >= 100 ? 3 : divisor >= 10 ? 2 : 1;
    out.startX = -kTimerHalfDigitStep * static_cast<float>(digitCount);
    for (; divisor > 0; divisor /= 10) {
        const uint32_t digit = seconds / divisor;
        seconds %= divisor;
        if (digit != 0 || out.count != 0 || divisor == 1) out.digits[out.count++] = static_cast<uint8_t>(digit);
    }
    return out;
}

DigitCell TimerDigitCell(uint8_t digit) {
    digit = static_cast<uint8_t>(digit % 10);
    return {static_cast<float>(digit % kTimerDigitsPerRow) * kTimerCellWidth + 1.0f,
            static_cast<float>(digit / kTimerDigitsPerRow) * kTimerCellHeight + 1.0f};
}

TimerRing TimerRingFor(uint32_t framesLeft) {
    if (framesLeft == 0) return TimerRing::kOff;
    return framesLeft < kTimerLastCountFrames ? TimerRing::kLastCount : TimerRing::kCounting;
}

bool TimerRingTracker::Update(uint32_t framesLeft) {
    const TimerRing next = TimerRingFor(framesLeft);
    if (next == ring_) return false;
    ring_ = next;
    return true;
}

}  // namespace BigBang::P2P
