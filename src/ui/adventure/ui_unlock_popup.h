#pragma once
#include "src/ui/adventure/ui_sprite_controller.h"

namespace app::ui {

// The pop-up of the story's notices of kinds 1 to 41: a window with the notice's message and
// an OK button.
class UIUnlockPopup final : public UISpriteController {
public:
    [[nodiscard]] rk::ui::LayerController* MainLayer() const override { return okButton_; }
    void SetUp(UIUnlock* owner) override;
    // The kind's message, with its character, chapter or area filled in.
    void SetKind(int32_t kind) override;
    void PlayPress() override;

private:
    rk::ui::LayerController* okButton_ = nullptr;
};

}  // namespace app::ui
