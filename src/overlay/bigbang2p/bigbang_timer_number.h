#pragma once
#include <array>
#include <cstdint>

namespace BigBang::P2P {

// The round's countdown as the timer shows it: whole seconds from a digit sheet of two rows of
// five cells, centred on the number's origin.
inline constexpr uint32_t kTimerFramesPerSecond = 60;
// Three digits are all the timer has room for: a longer round shows 999 until it is shorter.
inline constexpr uint32_t kTimerMaxShownSeconds = 999;
// The ring changes to its last-count loop below ten seconds.
inline constexpr uint32_t kTimerLastCountFrames = 600;
inline constexpr float kTimerDigitAdvance = 70.0f;
inline constexpr float kTimerDigitY = -20.0f;
inline constexpr float kTimerDigitWidth = 80.0f;
inline constexpr float kTimerDigitHeight = 112.0f;

// Seconds shown for the frames left: the whole seconds left plus one, never more than the
// round's own seconds, 0 only when no frame is left.
[[nodiscard]] uint32_t TimerShownSeconds(uint32_t framesLeft, uint32_t limitFrames);

struct TimerDigits {
    uint32_t count = 0;
    std::array<uint8_t, 3> digits{};
    float startX = 0.0f;
};
// The digits of a shown value (at most 999) and the x of the first, so that the number sits
// centred on its origin.
[[nodiscard]] TimerDigits LayOutTimerDigits(uint32_t seconds);

struct DigitCell {
    float u = 0.0f;
    float v = 0.0f;
};
// The sheet texel of a digit's top-left corner (cells of 88 x 116 with a one-texel border).
[[nodiscard]] DigitCell TimerDigitCell(uint8_t digit);

enum class TimerRing : uint8_t { kCounting = 0, kLastCount = 1, kOff = 2 };
[[nodiscard]] TimerRing TimerRingFor(uint32_t framesLeft);

// Which ring loop plays: a change starts its loop once, later frames of the same state leave
// the running loop (and the last-count sound it carries) alone.
class TimerRingTracker {
public:
    // Set back to "off", as every game start does.
    void Reset() { ring_ = TimerRing::kOff; }
    // True when the ring changed and its loop must be started.
    bool Update(uint32_t framesLeft);
    [[nodiscard]] TimerRing Ring() const { return ring_; }

private:
    TimerRing ring_ = TimerRing::kOff;
};

}  // namespace BigBang::P2P
