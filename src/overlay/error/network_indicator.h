#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The small busy icon of the network screens: shown with "in", turning on "loop" while
// shown, gone again after "out".
class NetworkIndicator final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_int_window_error_icon";
    static constexpr const char* kLayer = "window_error_icon";
    enum State : uint32_t { kHidden = 0, kEntering = 1, kShown = 2, kLeaving = 3 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit NetworkIndicator(qel::fnd::IAllocator* allocator);

    // The creator's set-up record, kept as it came.
    void SetSetup(uint8_t setupByte, uint32_t setupWord) {
        setupByte_ = setupByte;
        setupWord_ = setupWord;
    }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void Show();
    void Hide();
    [[nodiscard]] State GetState() const { return state_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* icon_ = nullptr;
    uint8_t setupByte_ = 0;
    uint32_t setupWord_ = 0;
    State state_ = kHidden;
};

}  // namespace app::ui
