#include "src/overlay/mydata/mydata_option_popup.h"

#include <cstdio>

#include "src/ui/mainmenu/menu_layers.h"
#include "src/overlay/mydata/key_config_pc_table.h"

namespace app::ui {
namespace {

constexpr const char* kWindow = "window_popup";
constexpr const char* kHelpElement = "sysf_popup_help";
constexpr const char* kCountdownVariable = "graphic_count";
constexpr const char* kButtonCasts[3] = {"button_no", "button_yes", "button_ok"};
constexpr const char* kButtonCursors[3] = {"button_no_on", "button_yes_on", "button_ok_on"};
// A hidden cast still draws its children: the words go with their button by name.
constexpr const char* kButtonWords[3] = {"sysf_button_no", "sysf_button_yes", "sysf_button_ok"};

const char* MessageOf(int32_t kind) {
    switch (kind) {
        case kPopupDiscard: return "mydata_save_popup03";
        case kPopupSaving: return "mydata_save_popup00";
        case kPopupSaved: return "mydata_save_popup01";
        case kPopupNothingChanged: return "mydata_save_popup02";
        case kPopupSaveFailed: return "mydata_save_popup_failed";
        case kPopupLeagueError: return "mydata_league_error";
        case kPopupReset: return "mydata_save_popup04";
        case kPopupConfirmValue: return "mydata_autodifficulty_popup";
        case kPopupKeyCapture: return "mydata_keysetting_popup00";
        case kPopupDisplayConfirm: return "mydata_window_popup";
        default: return "";
    }
}

bool KindHasOkButton(int32_t kind) {
    return kind == kPopupSaved || kind == kPopupNothingChanged || kind == kPopupSaveFailed || kind == kPopupLeagueError;
}

bool KindHasYesNo(int32_t kind) {
    return kind == kPopupDiscard || kind == kPopupReset || kind == kPopupConfirmValue || kind == kPopupDisplayConfirm;
}

}  // namespace

bool MydataOption_Popup::HasYesNo() const { return KindHasYesNo(kind_); }

bool MydataOption_Popup::HasOkButton() const { return KindHasOkButton(kind_); }

int32_t MydataOption_Popup::GetPointerItemCount(int32_t kind) {
    constexpr int32_t kYesNoItems = 4;
    constexpr int32_t kOkItems = 3;
    if (KindHasYesNo(kind)) return kYesNoItems;
    return KindHasOkButton(kind) ? kOkItems : 0;
}

bool MydataOption_Popup::SetCursor(int32_t button) {
    if (!open_ || closing_ || button == cursor_) return false;
    const bool shown = button == kButtonOk ? HasOkButton() : (button == kButtonNo || button == kButtonYes) && HasYesNo();
    if (!shown) return false;
    cursor_ = button;
    ShowButtons();
    return true;
}

void MydataOption_Popup::Enter(int32_t kind) {
    kind_ = kind;
    open_ = true;
    closing_ = false;
    frames_ = 0;
    capturedKey_ = 0;
    cursor_ = HasYesNo() ? kButtonNo : kButtonOk;
    countdown_ = kind == kPopupDisplayConfirm ? kDisplayConfirmSeconds : 0;
    if (kind == kPopupDisplayConfirm) ShowCountdown();
    view_.SetText(kHelpElement, MessageOf(kind));
    view_.SetLayerVisible(kWindow, true);
    view_.Play(kWindow, "in");
    ShowButtons();
}

void MydataOption_Popup::ShowButtons() {
    for (int32_t button = kButtonNo; button <= kButtonOk; ++button) {
        const bool shown = button == kButtonOk ? HasOkButton() : HasYesNo();
        view_.SetCastVisible(kWindow, kButtonCasts[button], shown);
        view_.SetCastVisible(kWindow, kButtonWords[button], shown);
        view_.SetCastVisible(kWindow, kButtonCursors[button], shown && button == cursor_);
    }
}

bool MydataOption_Popup::Update(uint8_t key) {
    if (!open_) return false;
    if (closing_) {
        open_ = false;
        view_.SetLayerVisible(kWindow, false);
        return true;
    }
    if (kind_ == kPopupSaving) {
        if (++frames_ >= kSavingFrames) RequestClose();
        return false;
    }
    // Doing nothing counts as no once the countdown has run out.
    if (kind_ == kPopupDisplayConfirm) {
        if (++frames_ < kFramesPerSecond) return false;
        frames_ = 0;
        if (countdown_ > 0) --countdown_;
        ShowCountdown();
        if (countdown_ == 0) {
            cursor_ = kButtonNo;
            ShowButtons();
            RequestClose();
        }
        return false;
    }
    if (kind_ != kPopupKeyCapture || key == 0) return false;
    if (key == kEscapeKey) {
        view_.Cue(kCueCancel);
        capturedKey_ = 0;
    } else if (MydataOptionTab::KeyConfigPcTable::IsAcceptedKey(key)) {
        view_.Cue(kCueDecide);
        capturedKey_ = key;
    } else {
        view_.Cue(kCueRefuse);
        return false;
    }
    RequestClose();
    return false;
}

void MydataOption_Popup::MoveCursor(int32_t direction) {
    if (!open_ || closing_ || !HasYesNo() || direction == 0) return;
    cursor_ = cursor_ == kButtonNo ? kButtonYes : kButtonNo;
    view_.Cue(kCueCursor);
    ShowButtons();
}

void MydataOption_Popup::Decide() {
    if (!open_ || closing_ || kind_ == kPopupSaving || kind_ == kPopupKeyCapture) return;
    view_.Cue(kCueDecide);
    RequestClose();
}

void MydataOption_Popup::Cancel() {
    if (!open_ || closing_ || kind_ == kPopupSaving || kind_ == kPopupKeyCapture) return;
    cursor_ = kCancelled;
    view_.Cue(kCueCancel);
    RequestClose();
}

void MydataOption_Popup::ShowCountdown() {
    char seconds[8];
    std::snprintf(seconds, sizeof(seconds), "%d", static_cast<int>(countdown_));
    view_.SetTextVariable(kHelpElement, kCountdownVariable, seconds);
    view_.SetText(kHelpElement, MessageOf(kind_));
}

void MydataOption_Popup::RequestClose() {
    closing_ = true;
    view_.Play(kWindow, "out");
}

}  // namespace app::ui
