#pragma once
#include <cstdint>

#include "src/overlay/mydata/mydata_option_tab_base.h"

namespace app::ui {

// The options screen's one pop-up: its questions, its notices, the saving message that stays
// until the save is done, and the key capture that waits for the next key.
class MydataOption_Popup {
public:
    static constexpr int32_t kButtonNo = 0;
    static constexpr int32_t kButtonYes = 1;
    static constexpr int32_t kButtonOk = 2;
    static constexpr int32_t kCancelled = -1;
    // The saving message shows at least this long, even when nothing had to be written.
    static constexpr uint16_t kSavingFrames = 31;
    static constexpr uint8_t kEscapeKey = 1;
    // New display settings are taken back unless kept within this many seconds.
    static constexpr uint16_t kDisplayConfirmSeconds = 20;
    static constexpr uint16_t kFramesPerSecond = 60;

    explicit MydataOption_Popup(OptionView& view) : view_(view) {}

    void Enter(int32_t kind);
    // One frame: `key` is the key newly pressed in it (0 none), which only the key capture reads.
    // True once the pop-up has closed; the answer is then read.
    bool Update(uint8_t key);
    void MoveCursor(int32_t direction);
    void Decide();
    void Cancel();
    // The pointer on a button: the cursor goes there; false when it was there already or the
    // pop-up shows no such button.
    bool SetCursor(int32_t button);
    [[nodiscard]] bool HasOkButton() const;
    // The pointer items of a kind: its buttons, the window and the dimmer round it (none for
    // the messages without buttons).
    [[nodiscard]] static int32_t GetPointerItemCount(int32_t kind);

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    // The chosen button, or kCancelled.
    [[nodiscard]] int32_t GetAnswer() const { return cursor_; }
    // The key the capture took: 0 after Escape (the cell is cleared).
    [[nodiscard]] uint8_t GetCapturedKey() const { return capturedKey_; }
    [[nodiscard]] bool HasYesNo() const;
    // The seconds left to keep new display settings.
    [[nodiscard]] uint16_t GetCountdown() const { return countdown_; }

private:
    void ShowButtons();
    void ShowCountdown();
    void RequestClose();

    OptionView& view_;
    int32_t kind_ = 0;
    int32_t cursor_ = 0;
    uint16_t frames_ = 0;
    uint16_t countdown_ = 0;
    uint8_t capturedKey_ = 0;
    bool open_ = false;
    bool closing_ = false;
};

}  // namespace app::ui
