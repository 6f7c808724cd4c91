#pragma once
#include <cstdint>

#include "src/ui/mainmenu/common_input.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/outgame_input_steps.h"
#include "src/ui/outgameobject/outgame_screen_states.h"

namespace app::ui {

// What the pointer found: the codes a screen's hit test answers besides its own.
enum PointerCode : int32_t {
    kPointerCodeNone = 0,
    kPointerCodeDecide = 1,
    kPointerCodeCancel = 2,
    kPointerCodeLeftButton = 3,
};

// The input state both out-game screen bases (the object screens and the legacy task
// screens) run: the screen's state number, its cursor and the one before, the settle
// countdown that follows a cursor move, the press of the pointer, the input lock, and what a
// frame of the input state reports. One frame of the input state reads the pointer, then the
// pads, and ends in a decide, a result or a cursor move over the screen's navigation links.
// A base supplies its pointer step (its own hit test and pointer values), its decide test,
// what a decide does, and the links of an item.
class ScreenInputState {
public:
    static constexpr int8_t kSettleIdle = -1;
    static constexpr int8_t kSettleFrames = 20;

    // Set by the input state, read and cleared by the screens.
    struct Results {
        bool decided = false;
        bool cancelled = false;
        bool topButton = false;
        bool leftButton = false;
        bool extra = false;
        bool decidedByAction = false;
    };

    ScreenInputState() = default;
    virtual ~ScreenInputState() = default;
    ScreenInputState(const ScreenInputState&) = delete;
    ScreenInputState& operator=(const ScreenInputState&) = delete;

    // The pointer step of the input state: true for a click that ended on the item where it
    // began, with the item's code in `code`.
    virtual bool UpdatePointer(int32_t* code) = 0;
    [[nodiscard]] virtual bool IsDecideInput() = 0;
    virtual void OnDecide(int32_t cursor) = 0;

    void SetState(int32_t state) { state_ = state; }
    [[nodiscard]] int32_t GetState() const { return state_; }
    void SetInputLocked(bool locked) { inputLock_ = locked; }
    void SetPointerSuspended(bool suspended) { pointerSuspended_ = suspended; }
    [[nodiscard]] CommonInput* GetInput() const { return input_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    void SetCursorValue(int32_t cursor) { cursor_ = cursor; }
    [[nodiscard]] int32_t GetPreviousCursor() const { return previousCursor_; }
    void SetPreviousCursor(int32_t cursor) { previousCursor_ = cursor; }

    Results results;
    bool moved = false;
    bool movedByRepeat = false;
    [[nodiscard]] Results& GetResults() { return results; }
    [[nodiscard]] bool WasMoved() const { return moved; }
    void ClearMoved() { moved = false; }
    [[nodiscard]] bool WasMovedByRepeat() const { return movedByRepeat; }
    [[nodiscard]] int8_t GetSettleCountdown() const { return settleCountdown_; }
    [[nodiscard]] int32_t GetSettleCursor() const { return settleCursor_; }
    // The settle countdown ends now, running or not.
    void ZeroSettleCountdown() { settleCountdown_ = 0; }

protected:
    // One frame of the input state.
    void StepInputState();
    // A tap on an item decides it as a pointer click does in the input state: the cursor goes
    // to the item, which is decided without the decide action. Screens whose items take the
    // collision world's taps (`EntryPointer`) call it for the tapped entry.
    void DecideTapped(int32_t cursor);
    // A running settle countdown ends now.
    void CutSettleCountdown() {
        if (settleCountdown_ > 0) settleCountdown_ = 0;
    }
    // The pointer step on the pointer values the screens of this kind share, through the
    // screen's hit test: read only while the screen takes the pointer (in its input state,
    // neither locked nor suspended). `read` tells whether the pointer was read this frame.
    template <typename HitTest>
    bool StepSharedPointer(ScreenPointer& pointer, HitTest hitTest, int32_t* code, bool* read) {
        const bool takesPointer = !inputLock_ && !pointerSuspended_ && state_ == kStateInput;
        return StepScreenPointer(pointer, press_, *input_, takesPointer, hitTest, code, read);
    }
    // The pads' links of an item of the screen's navigation; false for an item it has none of.
    [[nodiscard]] virtual bool GetNavigationLinks(int32_t item, NavigationLinks* links) const = 0;
    // Null puts the screen's own adapter back.
    void UseInput(CommonInput* input) { input_ = input != nullptr ? input : &ownInput_; }

private:
    void StepNavigation(int32_t previous);
    void StartSettle(int32_t previous);
    void Decide();

    int32_t state_ = kStateLeave;
    int32_t cursor_ = 0;
    int32_t previousCursor_ = 0;
    PointerPress press_;
    bool pointerSuspended_ = false;
    bool inputLock_ = false;
    int32_t settleCursor_ = 0;
    int8_t settleCountdown_ = kSettleIdle;
    CommonInput ownInput_;
    CommonInput* input_ = &ownInput_;
};

}  // namespace app::ui
