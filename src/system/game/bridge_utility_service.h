#pragma once
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {
class GameServiceClass;
}

namespace app::game {

// Does nothing; its presence in the game manager marks the legacy framework's lifetime.
class BridgeUtilityService final : public rk::game::GameService, public rk::game::GameStepListener {
public:
    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);
    explicit BridgeUtilityService(qel::fnd::IAllocator* allocator) : GameService(allocator) {}
};

}  // namespace app::game
