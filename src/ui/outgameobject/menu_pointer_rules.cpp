#include "src/ui/outgameobject/menu_pointer_rules.h"

#include <cmath>

namespace app::ui {

int32_t HoldRepeat::Step(int32_t kind, bool longFirstDelay) {
    if (kind == kPointerPress) {
        counter_ = longFirstDelay ? 0 : kRepeating;
        return kPointerNone;
    }
    if (kind == kPointerHeld) {
        const uint8_t before = counter_;
        ++counter_;
        const bool firstRepeat = before < kRepeating && counter_ == kFirstRepeat;
        const bool nextRepeat = before >= kRepeating && counter_ > kRepeatWrap;
        if (!firstRepeat && !nextRepeat) return kPointerNone;
        counter_ = kRepeating;
        return kPointerClick;
    }
    if (kind == kPointerClick && IsRepeating()) return kPointerHoldEnded;
    return kind;
}

void ClickGuard::Press(float x, float y) {
    pressX_ = x;
    pressY_ = y;
    holdTime_ = 0.0f;
    cancelled_ = false;
}

void ClickGuard::Hold(float x, float y, float dt) {
    holdTime_ += dt;
    const float moved = std::hypot(x - pressX_, y - pressY_);
    if (holdTime_ > kHoldLimitSeconds || moved > kMoveLimit) cancelled_ = true;
}

bool RepeatThrottle::BeginFrame(bool arrowsPressed) {
    if (throttle_ < kCeiling) ++throttle_;
    if (!deferredSettle_ || arrowsPressed) return false;
    deferredSettle_ = false;
    return true;
}

bool RepeatThrottle::AcceptRepeatMove(bool byRepeat) {
    if (!byRepeat) {
        throttle_ = kFreshMove;
        return true;
    }
    if (throttle_ <= kCeiling - 1) return false;
    throttle_ = 0;
    deferredSettle_ = true;
    return true;
}

}  // namespace app::ui
