#pragma once

namespace rk::game {
class GameObject;
}
namespace rk::ui {
class LayerController;
}

namespace app::ui {

// The press-start line's look for the device in use: for the keyboard the key cap with the
// decide key's glyph (written into the owner's "sysf_enter"), otherwise the pad's button.
void ShowPressStartInput(rk::ui::LayerController* pressStart, rk::game::GameObject* owner, bool keyboard);

}  // namespace app::ui
