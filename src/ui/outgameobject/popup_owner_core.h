#pragma once
#include <array>
#include <cstdint>

#include "src/ui/mainmenu/common_input.h"
#include "src/ui/outgameobject/common_menu_ov_core.h"
#include "src/ui/outgameobject/popup_controller_core.h"
#include "src/ui/outgameobject/screen_input_state.h"

namespace app::ui {

// The pop-ups of an owner menu, the screen object's or the screen task's: which one has the
// input, the chain to a next one, the owner's cursors kept on a small stack while pop-ups
// are open, and the steps of an active pop-up's frame that come before its input. The owner
// lends its navigation and cursor; the pop-ups are not owned until DeletePopups.
class PopupOwnerCore {
public:
    static constexpr int32_t kCursorStackSize = 6;
    static constexpr int32_t kMaxEntries = 15;

    virtual ~PopupOwnerCore() = default;
    PopupOwnerCore(const PopupOwnerCore&) = delete;
    PopupOwnerCore& operator=(const PopupOwnerCore&) = delete;

    virtual void OnPopupClosed(int32_t /*index*/, int32_t /*resultValue*/) {}
    virtual void OnPopupOpened(int32_t /*index*/) {}
    // Result values 1 and 2 switch the owner's input off and on.
    virtual void OnPopupResult(int32_t index, int32_t resultValue);

    // Only when no pop-ups are set and `count` is below the owner's number of entries.
    void InitPopups(int32_t count);
    // Another pop-up while one is active: the open ones close first, and it opens once the
    // active one has closed. An invalid index still closes the open pop-ups when none is active.
    void OpenPopup(int32_t index);
    void DeletePopups();
    [[nodiscard]] bool IsPopupOpen() const;
    [[nodiscard]] bool IsPopupSettled() const;
    [[nodiscard]] int32_t GetActivePopup() const { return active_; }
    [[nodiscard]] int32_t GetPopupCount() const { return popupCount_; }
    [[nodiscard]] int32_t GetCursorStackDepth() const { return stackDepth_; }

    // The pad's action for an open pop-up: decide, cancel, top or left button; -1 for none.
    [[nodiscard]] static int32_t ReadPadAction(bool decide, CommonInput& input);
    // A move the owner's navigation made for the pop-up stands only with exactly one arrow
    // held, a throttle that lets it through and the pop-up's consent.
    [[nodiscard]] static bool AcceptPopupMove(CommonInput& input, CommonMenuOVCore& menu, bool byRepeat,
                                              PopupControllerCore& popup, int32_t cursor);

protected:
    explicit PopupOwnerCore(int32_t entries) : entries_(entries) {}

    // Stores the pop-up for a valid index and hides its scene.
    void StorePopup(int32_t index, PopupControllerCore* popup);
    [[nodiscard]] PopupControllerCore* PopupAt(int32_t index) const;
    // The active pop-up's frame before its input: its update and reported result, the end of
    // its closing (and the chain), its opened hook. True when it is open and settled and
    // takes the owner's input this frame.
    bool StepActivePopup(PopupControllerCore* popup);
    void ForgetOpenedPopup() { openedSeen_ = false; }
    // An open active pop-up takes the decision (with the owner's decided-by-button) or the
    // pointer event; false when there is none and the owner keeps it.
    bool DecideInPopup(int32_t action, int32_t cursor, bool decidedByButton);
    bool PointInPopup(const float point[2], int32_t kind);
    // The owner's scene player reported its frame.
    void TellPopupOfOwnerScene();
    // The pad's turn of an open, settled pop-up: it takes the owner's cursor, then a decide
    // (marked on both as by button), cancel, top or left button becomes its action, after
    // which the owner's cursor follows the pop-up's. False when no button acted: the owner's
    // navigation runs next.
    bool TakePadAction(PopupControllerCore& popup, CommonMenuOVCore& menu, bool decide, CommonInput& input);
    // After the owner's input state ran for an open pop-up: a cursor move it made stands when
    // AcceptPopupMove lets it through (the pop-up's cursor follows the owner's), else the
    // owner's cursor goes back; the move is forgotten either way.
    void SettleOwnerMove(ScreenInputState& owner, CommonMenuOVCore& menu, PopupControllerCore& popup,
                         CommonInput& input);

    // The owner's side.
    [[nodiscard]] virtual int32_t OwnerCursor() const = 0;
    virtual void PlaceOwnerCursor(int32_t item) = 0;
    // Only the cursor, without the previous cursor or a move.
    virtual void SetOwnerCursorValue(int32_t item) = 0;
    // The owner's navigation becomes the pop-up's (the owner's own is kept the first time).
    virtual void LendNavigation(PopupControllerCore& popup) = 0;
    virtual void RestoreNavigation() = 0;
    virtual void SetOwnerInputEnabled(bool on) = 0;
    virtual void OnPopupActivated(PopupControllerCore& /*popup*/) {}

private:
    void FinishClosedPopup(PopupControllerCore* popup);

    int32_t entries_;
    bool openedSeen_ = false;
    bool switchPending_ = false;
    int32_t switchTarget_ = -1;
    int32_t active_ = -1;
    int32_t popupCount_ = 0;
    std::array<int32_t, kCursorStackSize> cursorStack_{};
    int8_t stackDepth_ = 0;
    std::array<PopupControllerCore*, kMaxEntries> popups_{};
};

}  // namespace app::ui
