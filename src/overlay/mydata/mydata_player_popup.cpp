#include "src/overlay/mydata/mydata_player_popup.h"

#include "src/game/save_data.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr const char* kProfileWindow = "window_popup";
constexpr const char* kProfilePopupHelp = "sysf_popup_help";
constexpr const char* kProfileButtonCasts[3] = {"button_no", "button_yes", "button_ok"};
constexpr const char* kProfileButtonCursors[3] = {"button_no_on", "button_yes_on", "button_ok_on"};
// A hidden cast still draws its children: the words go with their button by name.
constexpr const char* kProfileButtonWords[3] = {"sysf_button_no", "sysf_button_yes", "sysf_button_ok"};

const char* ProfileMessageOf(int32_t kind) {
    switch (kind) {
        case kProfileDiscard: return "mydata_save_popup03";
        case kProfileSaving: return "mydata_save_popup00";
        case kProfileSaved: return "mydata_save_popup01";
        case kProfileNothingChanged: return "mydata_save_popup02";
        case kProfileSaveFailed: return "mydata_save_popup_failed";
        case kProfileReset: return "mydata_save_popup04";
        case kProfileDecorateConfirm: return "mydata_save_popup05";
        default: return "";
    }
}

bool ProfileHasOkButton(int32_t kind) {
    return kind == kProfileSaved || kind == kProfileNothingChanged || kind == kProfileSaveFailed;
}

}  // namespace

bool MydataPlayer_Popup::HasYesNo() const {
    return kind_ == kProfileDiscard || kind_ == kProfileReset || kind_ == kProfileDecorateConfirm;
}

void MydataPlayer_Popup::Enter(int32_t kind) {
    kind_ = kind;
    open_ = true;
    closing_ = false;
    frames_ = 0;
    if (kind == kProfileSaving) writeFailed_ = false;
    cursor_ = HasYesNo() ? kButtonNo : kButtonOk;
    view_.SetText(kProfilePopupHelp, ProfileMessageOf(kind));
    view_.SetLayerVisible(kProfileWindow, true);
    view_.Play(kProfileWindow, "in");
    ShowButtons();
}

void MydataPlayer_Popup::ShowButtons() {
    for (int32_t button = kButtonNo; button <= kButtonOk; ++button) {
        const bool shown = button == kButtonOk ? ProfileHasOkButton(kind_) : HasYesNo();
        view_.SetCastVisible(kProfileWindow, kProfileButtonCasts[button], shown);
        view_.SetCastVisible(kProfileWindow, kProfileButtonWords[button], shown);
        view_.SetCastVisible(kProfileWindow, kProfileButtonCursors[button], shown && button == cursor_);
    }
}

bool MydataPlayer_Popup::Update() {
    if (!open_) return false;
    if (closing_) {
        open_ = false;
        view_.SetLayerVisible(kProfileWindow, false);
        return true;
    }
    if (kind_ != kProfileSaving) return false;
    if (frames_ < kSavingFrames) ++frames_;
    // A write that failed is kept, so that the notice after the message says so.
    const uint32_t polled = store_.PollWrites();
    if (polled == SaveData::kNotReady) writeFailed_ = true;
    if (frames_ >= kSavingFrames && polled != SaveData::kBusy) RequestClose();
    return false;
}

void MydataPlayer_Popup::MoveCursor() {
    if (!open_ || closing_ || !HasYesNo()) return;
    cursor_ = cursor_ == kButtonNo ? kButtonYes : kButtonNo;
    view_.Cue(kCueCursor);
    ShowButtons();
}

void MydataPlayer_Popup::Decide() {
    if (!open_ || closing_ || kind_ == kProfileSaving) return;
    view_.Cue(kCueDecide);
    RequestClose();
}

void MydataPlayer_Popup::Cancel() {
    if (!open_ || closing_ || kind_ == kProfileSaving) return;
    cursor_ = kCancelled;
    view_.Cue(kCueCancel);
    RequestClose();
}

void MydataPlayer_Popup::RequestClose() {
    closing_ = true;
    view_.Play(kProfileWindow, "out");
}

}  // namespace app::ui
