#include "src/ui/outgameobject/screen_input_state.h"

#include "src/system/input.h"

namespace app::ui {

void ScreenInputState::StepInputState() {
    namespace button = Input::button;
    const int32_t previous = cursor_;
    int32_t code = kPointerCodeNone;
    const bool clicked = UpdatePointer(&code);
    if (settleCountdown_ > 0) --settleCountdown_;
    if (inputLock_) return;
    if (clicked) {
        results.decidedByAction = false;
        switch (code) {
            case kPointerCodeNone:
                return;
            case kPointerCodeDecide:
                results.decidedByAction = true;
                Decide();
                return;
            case kPointerCodeCancel:
                results.cancelled = true;
                CutSettleCountdown();
                return;
            case kPointerCodeLeftButton:
                results.leftButton = true;
                return;
            default:
                Decide();
                return;
        }
    }
    if (cursor_ != previous) {
        // The pointer's hover moved the cursor to the item under it.
        previousCursor_ = previous;
        moved = true;
        StartSettle(previous);
        return;
    }
    if (IsDecideInput()) {
        results.decidedByAction = true;
        Decide();
        return;
    }
    if (input_->IsPressed(0, button::kCancel)) {
        results.cancelled = true;
        CutSettleCountdown();
        return;
    }
    if (input_->IsPressed(0, button::kFaceTop)) {
        results.topButton = true;
        return;
    }
    if (input_->IsPressed(0, button::kFaceLeft)) {
        results.leftButton = true;
        return;
    }
    StepNavigation(previous);
}

void ScreenInputState::StepNavigation(int32_t previous) {
    NavigationLinks links;
    if (!GetNavigationLinks(cursor_, &links)) return;
    const NavigationMove move = StepNavigationLinks(*input_, links);
    if (move.target < 0) return;
    previousCursor_ = previous;
    cursor_ = move.target;
    if (cursor_ == previous) return;
    moved = true;
    movedByRepeat = move.repeatOnly;
    StartSettle(previous);
}

void ScreenInputState::StartSettle(int32_t previous) {
    if (settleCountdown_ == kSettleIdle) {
        settleCursor_ = previous;
        settleCountdown_ = kSettleFrames;
    } else if (settleCountdown_ > 0) {
        settleCountdown_ = kSettleFrames;
    }
}

void ScreenInputState::DecideTapped(int32_t cursor) {
    cursor_ = cursor;
    results.decidedByAction = false;
    Decide();
}

void ScreenInputState::Decide() {
    state_ = kStateDecided;
    results.decided = true;
    OnDecide(cursor_);
    CutSettleCountdown();
}

}  // namespace app::ui
