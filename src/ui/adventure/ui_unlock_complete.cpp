#include "src/ui/adventure/ui_unlock_complete.h"

namespace app::ui {
namespace {

constexpr const char* kCompleteScene = "complete";
constexpr const char* kCompleteHelpText = "sysf_help_complete";
// The card's layers before its help line, in the order they are numbered.
constexpr const char* kCompleteLayers[] = {"bg", "panel", "line", "achieve", "panel_mask", "chara"};

}  // namespace

void UIUnlockComplete::SetUp(UIUnlock* /*owner*/) {
    for (const char* name : kCompleteLayers) (void)AddLayer(kCompleteScene, name);
    help_ = AddLayer(kCompleteScene, "help");
}

void UIUnlockComplete::SetKind(int32_t kind) {
    UISpriteController::SetKind(kind);
    RefreshHelp();
}

void UIUnlockComplete::RefreshHelp() { SetHelpText(kCompleteHelpText); }

}  // namespace app::ui
