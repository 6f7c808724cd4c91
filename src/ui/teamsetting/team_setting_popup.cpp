#include "src/ui/teamsetting/team_setting_popup.h"

#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::teamsetting {
namespace {

namespace popup_layers = teamsetting_layers;

}  // namespace

void TeamSettingPopup::Open(Kind kind, const char* textKey) {
    kind_ = kind;
    open_ = true;
    savingDone_ = false;
    frames_ = 0;
    cursor_ = kAnswerNo;
    answer_ = kAnswerNo;
    view_.SetText("sysf_popup_help01", textKey);
    view_.SetLayerVisible(popup_layers::kPopup, true);
    view_.Play(popup_layers::kPopup, "in");
    const bool question = kind == kQuestion;
    view_.SetCastVisible(popup_layers::kPopup, "button_no", question);
    view_.SetCastVisible(popup_layers::kPopup, "sysf_button_no", question);
    view_.SetCastVisible(popup_layers::kPopup, "button_yes", question);
    view_.SetCastVisible(popup_layers::kPopup, "sysf_button_yes", question);
    view_.SetCastVisible(popup_layers::kPopup, "button_ok", kind == kMessage);
    view_.SetCastVisible(popup_layers::kPopup, "sysf_button_ok", kind == kMessage);
    ShowCursor();
}

bool TeamSettingPopup::Step(const TeamSettingKeys& keys) {
    if (!open_) return false;
    ++frames_;
    switch (kind_) {
        case kSaving:
            if (savingDone_ && frames_ >= kSavingLeastFrames) Close();
            break;
        case kMessage:
            if (keys.decide || keys.back || keys.clickShape == teamsetting_mouse_area::kPopupOk ||
                keys.clickShape == teamsetting_mouse_area::kPopupSurround) {
                view_.Cue(keys.decide ? kCueDecide : kCueCancel);
                Close();
            }
            break;
        case kQuestion:
            if (keys.clickShape == teamsetting_mouse_area::kPopupNo || keys.clickShape == teamsetting_mouse_area::kPopupYes) {
                view_.Cue(kCueDecide);
                answer_ = keys.clickShape == teamsetting_mouse_area::kPopupYes ? kAnswerYes : kAnswerNo;
                Close();
            } else if (keys.left || keys.right) {
                cursor_ = cursor_ == kAnswerNo ? kAnswerYes : kAnswerNo;
                view_.Cue(kCueCursor);
                ShowCursor();
            } else if (keys.decide) {
                view_.Cue(kCueDecide);
                answer_ = cursor_;
                Close();
            } else if (keys.back || keys.clickShape == teamsetting_mouse_area::kPopupSurround) {
                view_.Cue(kCueCancel);
                answer_ = kAnswerNo;
                Close();
            }
            break;
    }
    return !open_;
}

void TeamSettingPopup::Close() {
    open_ = false;
    view_.SetLayerVisible(popup_layers::kPopup, false);
}

void TeamSettingPopup::ShowCursor() {
    view_.SetCastVisible(popup_layers::kPopup, "button_no_on", kind_ == kQuestion && cursor_ == kAnswerNo);
    view_.SetCastVisible(popup_layers::kPopup, "button_yes_on", kind_ == kQuestion && cursor_ == kAnswerYes);
    view_.SetCastVisible(popup_layers::kPopup, "button_ok_on", kind_ == kMessage);
}

}  // namespace app::ui::teamsetting
