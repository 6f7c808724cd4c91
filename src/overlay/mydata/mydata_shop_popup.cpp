#include "src/overlay/mydata/mydata_shop_popup.h"

#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr const char* kShopWindow = "window_popup";
constexpr const char* kShopButtonCasts[3] = {"button_no", "button_yes", "button_ok"};
constexpr const char* kShopButtonCursors[3] = {"button_no_on", "button_yes_on", "button_ok_on"};
// A hidden cast still draws its children: the words go with their button by name.
constexpr const char* kShopButtonWords[3] = {"sysf_button_no", "sysf_button_yes", "sysf_button_ok"};

}  // namespace

void MydataShop_Popup::Enter(int32_t kind, int32_t item) {
    kind_ = kind;
    item_ = item;
    open_ = true;
    closing_ = false;
    cursor_ = kind == kShopConfirm ? kButtonNo : kButtonOk;
    view_.SetLayerVisible(kShopWindow, true);
    view_.Play(kShopWindow, "in");
    ShowButtons();
}

void MydataShop_Popup::ShowButtons() {
    const bool question = kind_ == kShopConfirm;
    for (int32_t button = kButtonNo; button <= kButtonOk; ++button) {
        const bool shown = button == kButtonOk ? !question : question;
        view_.SetCastVisible(kShopWindow, kShopButtonCasts[button], shown);
        view_.SetCastVisible(kShopWindow, kShopButtonWords[button], shown);
        view_.SetCastVisible(kShopWindow, kShopButtonCursors[button], shown && button == cursor_);
    }
}

bool MydataShop_Popup::Update() {
    if (!open_ || !closing_) return false;
    open_ = false;
    view_.SetLayerVisible(kShopWindow, false);
    return true;
}

void MydataShop_Popup::MoveCursor() {
    if (!open_ || closing_ || kind_ != kShopConfirm) return;
    cursor_ = cursor_ == kButtonNo ? kButtonYes : kButtonNo;
    view_.Cue(kCueCursor);
    ShowButtons();
}

void MydataShop_Popup::Decide() {
    if (!open_ || closing_) return;
    view_.Cue(kCueDecide);
    RequestClose();
}

// A cancelled question buys nothing.
void MydataShop_Popup::Cancel() {
    if (!open_ || closing_) return;
    cursor_ = kCancelled;
    view_.Cue(kCueCancel);
    RequestClose();
}

void MydataShop_Popup::RequestClose() {
    closing_ = true;
    view_.Play(kShopWindow, "out");
}

}  // namespace app::ui
