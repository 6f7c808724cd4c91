#include "src/overlay/internet_menu/toukou_popup_menu.h"

#include <string>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kToukouPopupButtonLayers[2] = {"button_post", "button_view"};
constexpr const char* kToukouPopupButtonHelp[2] = {"COMMON_WIN_TEXT_CONTRIBUT", "COMMON_WIN_TEXT_SHOW"};

}  // namespace

void ToukouPopupMenu::OnOpen() {
    layers::SetVisible(window_, true);
    layers::Play(window_, "in");
    for (const char* button : kToukouPopupButtonLayers) {
        if (window_ != nullptr) (void)window_->SetCastVisible(button, true);
    }
    if (composition_ != nullptr) SetCompositionTextKey(composition_, "window_popup", "sysf_popup_text", "COMMON_WIN_REPLAY_MENU");
    Select(Button::kPost);
}

void ToukouPopupMenu::OnClose() {
    layers::Play(window_, "out");
    layers::SetVisible(window_, false);
}

void ToukouPopupMenu::OnCursorMove() { Select(selected_ == Button::kPost ? Button::kView : Button::kPost); }

// The chosen button's panel is lit and the help line tells what it does.
void ToukouPopupMenu::Select(Button button) {
    selected_ = button;
    const auto chosen = static_cast<size_t>(button);
    for (size_t b = 0; b < 2; ++b) {
        if (window_ != nullptr) (void)window_->SetCastCropIndex(std::string(kToukouPopupButtonLayers[b]) + "_panel", 0, b == chosen ? 1 : 0);
    }
    if (composition_ != nullptr) SetCompositionTextKey(composition_, "window_popup", "sysf_popup_help03", kToukouPopupButtonHelp[chosen]);
}

}  // namespace app::ui
