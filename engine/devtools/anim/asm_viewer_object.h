#pragma once
#include <cstdint>

#include "engine/anim/asm/asm_instance.h"
#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}

namespace rk::anim {

// The object the state-machine viewer animates. It takes the animation events as handled,
// answers message 0x100 by setting its result and the object's flag, and counts the
// updates of the state machine it listens to.
class AsmViewerObject final : public game::GameObject, public AsmUpdateListener {
public:
    static constexpr uint32_t kQueryMessage = 0x100;
    static constexpr uint8_t kFlagQueried = 0x01;

    [[nodiscard]] static const game::GameObjectClass* GetObjectClass();

    explicit AsmViewerObject(qel::fnd::IAllocator* allocator) : game::GameObject(allocator) {}

    bool OnMessage(fnd::Message& message) override;
    void OnLayerUpdated(AsmInstance* instance, int32_t layer) override;

    [[nodiscard]] uint8_t GetViewerFlags() const { return flags_; }
    [[nodiscard]] uint32_t GetLayerUpdateCount() const { return layerUpdates_; }

private:
    uint8_t flags_ = 0;
    uint32_t layerUpdates_ = 0;
};

}  // namespace rk::anim
