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

// The "press start" line over a demonstration match: it shows the decide key's glyph while
// the keyboard is the device in use and the pad's button otherwise, and follows the device
// when it changes. The match scene of a demonstration makes it; it has no update of its own.
class ObjDemoPressStart final : public rk::game::GameObject {
public:
    static constexpr int32_t kLayer = 3;
    static constexpr uint8_t kDrawPriority = 106;
    static constexpr uint32_t kKeyboardDevice = 1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjDemoPressStart(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    // 1 is the keyboard; anything else a pad.
    void ShowInputType(uint32_t kind);

    [[nodiscard]] rk::ui::LayerController* GetPressStart() const { return pressStart_; }
    [[nodiscard]] uint32_t GetShownKind() const { return shownKind_; }

private:
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* pressStart_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    uint32_t shownKind_ = 0;
};

}  // namespace app::ui
