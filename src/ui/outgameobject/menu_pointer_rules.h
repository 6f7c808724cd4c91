#pragma once
#include <cstdint>

// The pointer and key-repeat rules of the menus on a layout scene: when a held press on an
// auto-repeat item fires again, when a press may still click on release, and how often held
// arrows may move a menu.
namespace app::ui {

// Pointer event kinds as the menus pass them along.
enum PointerKind : int32_t {
    kPointerNone = 0,
    kPointerPress = 1,
    kPointerHeld = 2,
    kPointerClick = 3,
    kPointerHoldEnded = 4,
};

// Frames of a held press on an auto-repeat item: the first repeat comes 16 frames after the
// press (9 with the short first delay), then one every 9 frames; a release after a repeat
// ends the hold instead of deciding again.
class HoldRepeat {
public:
    static constexpr uint8_t kFirstRepeat = 16;
    static constexpr uint8_t kRepeating = 24;
    static constexpr uint8_t kRepeatWrap = 32;

    // The kind the item acts on: a held frame that fires a repeat becomes a click, other
    // press and held frames become none, a release after repeats becomes a hold end, and
    // any other kind is passed on.
    [[nodiscard]] int32_t Step(int32_t kind, bool longFirstDelay);
    [[nodiscard]] bool IsRepeating() const { return counter_ >= kRepeating; }
    [[nodiscard]] uint8_t GetCounter() const { return counter_; }

private:
    uint8_t counter_ = 0;
};

// Whether a press may still click: it may not once it moved more than 10 units from where it
// began or was held longer than half a second.
class ClickGuard {
public:
    static constexpr float kMoveLimit = 10.0f;
    static constexpr float kHoldLimitSeconds = 0.5f;

    void Press(float x, float y);
    // One frame of the held press at the pointer position.
    void Hold(float x, float y, float dt);
    void Cancel() { cancelled_ = true; }
    [[nodiscard]] bool ClicksOnRelease() const { return !cancelled_; }
    [[nodiscard]] float GetHoldTime() const { return holdTime_; }

private:
    float pressX_ = 0.0f;
    float pressY_ = 0.0f;
    float holdTime_ = 0.0f;
    bool cancelled_ = false;
};

// Held arrows move a menu at most once every 8 frames; the settle hook is due once a burst of
// repeat moves ends.
class RepeatThrottle {
public:
    static constexpr int8_t kFreshMove = -1;
    static constexpr int8_t kCeiling = 8;

    // The start of a menu frame; true when a deferred settle is due (the arrows were released).
    [[nodiscard]] bool BeginFrame(bool arrowsPressed);
    [[nodiscard]] bool AcceptRepeatMove(bool byRepeat);
    [[nodiscard]] int8_t GetThrottle() const { return throttle_; }

private:
    int8_t throttle_ = 0;
    bool deferredSettle_ = false;
};

}  // namespace app::ui
