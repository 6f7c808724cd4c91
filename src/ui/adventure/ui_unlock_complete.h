#pragma once
#include "src/ui/adventure/ui_sprite_controller.h"

namespace app::ui {

// The card that marks the story's full completion (notice kinds 48 and 49).
class UIUnlockComplete final : public UISpriteController {
public:
    [[nodiscard]] rk::ui::LayerController* MainLayer() const override { return help_; }
    void SetUp(UIUnlock* owner) override;
    void SetKind(int32_t kind) override;
    void RefreshHelp() override;

private:
    rk::ui::LayerController* help_ = nullptr;
};

}  // namespace app::ui
