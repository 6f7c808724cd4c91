#include "src/ui/adventure/ui_unlock_popup.h"

#include <string>
#include <string_view>

#include "src/ui/adventure/ui_unlock.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kPopupScene = "ui_adv_window";
constexpr const char* kPopupLayer = "window_popup_bg";
constexpr const char* kPopupOkButtonCast = "ref_ok_button";
constexpr const char* kPopupMessage = "sysf_mess";

}  // namespace

void UIUnlockPopup::SetUp(UIUnlock* /*owner*/) {
    rk::ui::LayerController* window = AddLayer(kPopupScene, kPopupLayer);
    okButton_ = AddRefCastLayer(window, kPopupOkButtonCast);
}

void UIUnlockPopup::SetKind(int32_t kind) {
    UISpriteController::SetKind(kind);
    const UIUnlock::KindLook look = UIUnlock::LookOf(kind, KeyboardInUse());
    const std::string_view group = kPopupLayer;
    if (look.chapter != 0) {
        SetCompositionTextKeyWithVariable(Composition(), group, kPopupMessage, look.messageKey, look.variable,
                                          std::to_string(look.chapter));
    } else if (look.variable[0] != '\0') {
        SetCompositionTextKeyWithVariableKey(Composition(), group, kPopupMessage, look.messageKey, look.variable,
                                             look.variableKey);
    } else {
        layers::SetTextPreferIn(Composition(), group, kPopupMessage, look.messageKey);
    }
}

void UIUnlockPopup::PlayPress() { layers::PlaySequence(okButton_, "press", "loop"); }

}  // namespace app::ui
