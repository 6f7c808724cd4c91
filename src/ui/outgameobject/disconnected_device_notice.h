#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class LayerController;
}

namespace app::ui {

// The banner that tells the player a controller was disconnected, over everything else.
class DisconnectedDeviceNotice final : public rk::game::GameObject {
public:
    static constexpr int32_t kObjectLayer = 7;
    static constexpr const char* kProject = "ui_device_command";
    static constexpr const char* kLayer = "device_command";

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit DisconnectedDeviceNotice(qel::fnd::IAllocator* allocator);

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    // "in", `loops` times "loop", then "out".
    void Play(uint8_t loops);
    // How often the banner was started, for its owner and tests.
    [[nodiscard]] uint32_t GetShowCount() const { return shows_; }
    [[nodiscard]] rk::ui::LayerController* GetBanner() const { return banner_; }

private:
    rk::ui::LayerController* banner_ = nullptr;
    uint32_t shows_ = 0;
};

}  // namespace app::ui
