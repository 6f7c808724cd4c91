#include "src/overlay/mydata/mydata_kansyou_popup.h"

#include <string>
#include <string_view>

#include "src/overlay/mydata/mydata_kansyou_tab_replay.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

using Popup = MydataKansyou_Popup;

constexpr const char* kGalleryPopupButtonLayers[Popup::kButtonCount] = {
    "popup_kansyou_select_kesu", "popup_kansyou_select_miru", "popup_kansyou_select_modoru",
    "popup_kansyou_select_no",   "popup_kansyou_select_yes",  "popup_kansyou_select_ok"};

constexpr const char* kGalleryMenuHelp[3] = {"mydata_replaymenu_help01", "mydata_replaymenu_help00",
                                             "mydata_replaymenu_help02"};

// The replay menu's buttons in the order left and right pass them.
constexpr int32_t kGalleryMenuRing[] = {Popup::kView, Popup::kDelete, Popup::kBack};
// A favourite cannot be deleted: its menu passes only view and back.
constexpr int32_t kGalleryFavouriteRing[] = {Popup::kView, Popup::kBack};

// The pop-up's windows and buttons are casts of one layer over the gallery.
constexpr const char* kGalleryPopupLayer = "replay_popup";
struct GalleryPopupWindowTexts {
    const char* window;
    const char* texts[2];
};
constexpr GalleryPopupWindowTexts kGalleryPopupWindows[] = {
    {"ui_replay_menu01_popup", {"sysf_popup_text", "sysf_popup_help01"}},
    {"ui_replay_menu02_popup", {"sysf_popup_help02", nullptr}},
    {"ui_replay_menu03_popup", {"sysf_popup_help03", nullptr}},
    {"ui_replay_menu04_popup", {"sysf_popup_help04", nullptr}},
};
constexpr const char* kGalleryPopupButtonLabels[Popup::kButtonCount] = {
    "sysf_btn_kesu", "sysf_btn_miru", "sysf_btn_modoru", "sysf_btn_no", "sysf_btn_yes", "sysf_btn_ok"};

const char* GalleryPopupWindow(int32_t kind) {
    switch (kind) {
    case Popup::kMenu: return "ui_replay_menu01_popup";
    case Popup::kDeleteQuestion:
    case Popup::kDeleteAllQuestion: return "ui_replay_menu02_popup";
    case Popup::kDeleting: return "ui_replay_menu03_popup";
    default: return "ui_replay_menu04_popup";
    }
}

int32_t GalleryRingStep(const int32_t* ring, int32_t size, int32_t from, int32_t direction) {
    int32_t at = 0;
    while (at < size && ring[at] != from) ++at;
    if (at == size) return ring[0];
    return ring[(at + (direction < 0 ? size - 1 : 1)) % size];
}

}  // namespace

const char* MydataKansyou_Popup::ButtonLayer(int32_t button) {
    return button >= 0 && button < kButtonCount ? kGalleryPopupButtonLayers[button] : "";
}

const char* MydataKansyou_Popup::WindowCast(int32_t kind) { return GalleryPopupWindow(kind); }

int32_t MydataKansyou_Popup::GetPointerItemCount(int32_t kind) {
    switch (kind) {
    case kMenu: return 5;
    case kDeleteQuestion:
    case kDeleteAllQuestion: return 4;
    case kFavouriteRefused:
    case kFirstFavourite: return 3;
    default: return 0;
    }
}

bool MydataKansyou_Popup::IsButtonOffered(int32_t button) const {
    switch (kind_) {
    case kMenu: return button == kView || button == kBack || (button == kDelete && !favourite_);
    case kDeleteQuestion:
    case kDeleteAllQuestion: return button == kNo || button == kYes;
    case kFavouriteRefused:
    case kFirstFavourite: return button == kOk;
    default: return false;
    }
}

void MydataKansyou_Popup::Enter(int32_t kind) {
    kind_ = kind;
    open_ = true;
    closing_ = false;
    answer_ = kNoButton;
    viewAllowed_ = replays_ == nullptr || replays_->IsCursorViewable();
    favourite_ = kind == kMenu && replays_ != nullptr && replays_->IsCursorFavourite();
    switch (kind) {
    case kMenu:
        view_.SetText("sysf_popup_text", "mydata_kansyou_popup03");
        cursor_ = kView;
        break;
    case kDeleteQuestion:
        view_.SetText("sysf_popup_help02", "mydata_replaymenu_popup00");
        cursor_ = kNo;
        break;
    case kDeleteAllQuestion:
        view_.SetText("sysf_popup_help02", "mydata_replay_alldelete");
        cursor_ = kNo;
        break;
    case kDeleting:
        view_.SetText("sysf_popup_help03", "replay_popup_delete");
        cursor_ = kNoButton;
        break;
    case kFavouriteRefused:
        view_.SetText("sysf_popup_help04", "mydata_replay_favover");
        cursor_ = kOk;
        break;
    default:
        kind_ = kFirstFavourite;
        view_.SetText("sysf_popup_help04", "mydata_replay_favfirst");
        cursor_ = kOk;
        break;
    }
    view_.SetLayerVisible(kGalleryPopupLayer, true);
    view_.Play(kGalleryPopupLayer, "in");
    for (const GalleryPopupWindowTexts& window : kGalleryPopupWindows) {
        const bool shown = std::string_view(window.window) == GalleryPopupWindow(kind_);
        view_.SetCastVisible(kGalleryPopupLayer, window.window, shown);
        // A window's words are casts of their own, shown and hidden with it.
        for (const char* text : window.texts) {
            if (text != nullptr) view_.SetCastVisible(kGalleryPopupLayer, text, shown);
        }
    }
    ShowButtons();
    ShowHelp();
}

void MydataKansyou_Popup::ShowHelp() {
    if (kind_ != kMenu || cursor_ < kDelete || cursor_ > kBack) return;
    const char* help = cursor_ == kView && !viewAllowed_ ? "mydata_replay_vererror" : kGalleryMenuHelp[cursor_];
    view_.SetText("sysf_popup_help01", help);
}

bool MydataKansyou_Popup::SetCursor(int32_t button) {
    if (!open_ || closing_ || !IsButtonOffered(button)) return false;
    cursor_ = button;
    ShowButtons();
    ShowHelp();
    return true;
}

void MydataKansyou_Popup::MoveCursor(int32_t direction) {
    if (!open_ || closing_ || cursor_ == kNoButton) return;
    int32_t next = cursor_;
    if (kind_ == kMenu) {
        next = favourite_ ? GalleryRingStep(kGalleryFavouriteRing, 2, cursor_, direction)
                          : GalleryRingStep(kGalleryMenuRing, 3, cursor_, direction);
    } else if (kind_ == kDeleteQuestion || kind_ == kDeleteAllQuestion) {
        next = cursor_ == kNo ? kYes : kNo;
    }
    if (next != cursor_ && SetCursor(next)) view_.Cue(kCueCursor);
}

void MydataKansyou_Popup::Decide() {
    if (!open_ || closing_ || kind_ == kDeleting || cursor_ == kNoButton) return;
    if (cursor_ == kView && !viewAllowed_) {
        view_.Cue(kCueRefuse);
        return;
    }
    view_.Cue(kCueDecide);
    answer_ = cursor_;
    closing_ = true;
}

void MydataKansyou_Popup::Cancel() {
    if (!open_ || closing_ || kind_ == kDeleting) return;
    view_.Cue(kCueCancel);
    answer_ = kNoButton;
    closing_ = true;
}

bool MydataKansyou_Popup::Update() {
    if (!open_) return false;
    if (kind_ == kDeleting && !closing_ && (replays_ == nullptr || !replays_->IsManagerBusy())) closing_ = true;
    if (!closing_) return false;
    PlayOut();
    open_ = false;
    closing_ = false;
    ActOnAnswer();
    return true;
}

void MydataKansyou_Popup::ShowButtons() {
    for (int32_t b = 0; b < kButtonCount; ++b) {
        view_.SetCastVisible(kGalleryPopupLayer, ButtonLayer(b), IsButtonOffered(b));
        view_.SetCastVisible(kGalleryPopupLayer, kGalleryPopupButtonLabels[b], IsButtonOffered(b));
        const std::string lit = std::string(ButtonLayer(b)) + "_on";
        view_.SetCastVisible(kGalleryPopupLayer, lit.c_str(), IsButtonOffered(b) && b == cursor_);
    }
}

void MydataKansyou_Popup::PlayOut() {
    view_.Play(kGalleryPopupLayer, "out");
    view_.SetLayerVisible(kGalleryPopupLayer, false);
}

void MydataKansyou_Popup::ActOnAnswer() {
    switch (kind_) {
    case kMenu:
        if (answer_ == kDelete) host_.RequestPopup(kDeleteQuestion);
        if (answer_ == kView && replays_ != nullptr) {
            replays_->RequestView();
            host_.SetMenuInputEnabled(false);
        }
        return;
    case kDeleteQuestion:
    case kDeleteAllQuestion:
        if (answer_ != kYes || replays_ == nullptr) return;
        if (kind_ == kDeleteQuestion) replays_->RequestDelete();
        else replays_->RequestDeleteAll();
        if (replays_->IsDeleting()) host_.SetMenuInputEnabled(false);
        return;
    case kDeleting:
        host_.SetMenuInputEnabled(true);
        return;
    default:
        return;
    }
}

}  // namespace app::ui
