#include "src/ui/title/press_start_input.h"

#include <string>

#include "src/system/input.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

// The glyph of the decide action; without an input layer to ask, the name that key has.
constexpr uint32_t kDecideGlyph = 0;
constexpr const char* kDecideKeyName = "Enter";

}  // namespace

void ShowPressStartInput(rk::ui::LayerController* pressStart, rk::game::GameObject* owner, bool keyboard) {
    if (!keyboard) {
        menu_layers::ApplyPattern(pressStart, "typ_gamepad");
        return;
    }
    menu_layers::ApplyPattern(pressStart, "typ_keyboard");
    std::string glyph;
    if (!Input::GetKeyAssignGlyph(&glyph, kDecideGlyph)) glyph = kDecideKeyName;
    SetSceneLiteralTextByName(owner, "sysf_enter", glyph.c_str());
}

}  // namespace app::ui
