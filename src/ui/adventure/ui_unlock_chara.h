#pragma once
#include "src/ui/adventure/ui_sprite_controller.h"

namespace app::ui {

// The card of a new playable character (notice kinds 42 to 47): its name, its portrait and
// the help line that closes it.
class UIUnlockChara final : public UISpriteController {
public:
    [[nodiscard]] rk::ui::LayerController* MainLayer() const override { return help_; }
    void SetUp(UIUnlock* owner) override;
    // The character's name and portrait, then the help line.
    void SetKind(int32_t kind) override;
    void RefreshHelp() override;

private:
    rk::ui::LayerController* portrait_ = nullptr;
    rk::ui::LayerController* help_ = nullptr;
};

}  // namespace app::ui
