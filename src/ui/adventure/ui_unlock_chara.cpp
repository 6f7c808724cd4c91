#include "src/ui/adventure/ui_unlock_chara.h"

#include "src/ui/adventure/ui_unlock.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kCharaScene = "unlock";
constexpr const char* kCharaPanel = "panel";
constexpr const char* kCharaPortrait = "chara";
constexpr const char* kCharaHelp = "help";
constexpr const char* kCharaHelpText = "sysf_help_unlock";

}  // namespace

void UIUnlockChara::SetUp(UIUnlock* /*owner*/) {
    (void)AddLayer(kCharaScene, "bg");
    (void)AddLayer(kCharaScene, kCharaPanel);
    (void)AddLayer(kCharaScene, "line");
    (void)AddLayer(kCharaScene, "panel_mask");
    portrait_ = AddLayer(kCharaScene, kCharaPortrait);
    help_ = AddLayer(kCharaScene, kCharaHelp);
}

void UIUnlockChara::SetKind(int32_t kind) {
    UISpriteController::SetKind(kind);
    const UIUnlock::KindLook look = UIUnlock::LookOf(kind, KeyboardInUse());
    layers::SetTextPreferIn(Composition(), kCharaPanel, "sysf_name", look.nameKey);
    SetCompositionTextKeyWithVariableKey(Composition(), kCharaPanel, "sysf_unlock", "ADV_UNLOCK_INFO_CHARA",
                                         UIUnlock::kCharaVariable, look.nameKey);
    layers::ApplyPattern(portrait_, look.picturePattern);
    RefreshHelp();
}

void UIUnlockChara::RefreshHelp() { SetHelpText(kCharaHelpText); }

}  // namespace app::ui
