#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {

class GameServiceClass;

// The owner of the devices a vibration plays on, as the vibration manager asks it.
class VibrationUser {
public:
    [[nodiscard]] virtual bool HasDevice(uint32_t deviceId) const = 0;

protected:
    ~VibrationUser() = default;
};

struct VibrationTarget {
    VibrationUser* user = nullptr;
    uint32_t deviceId = 0;
    [[nodiscard]] bool IsAlive() const { return user != nullptr && user->HasDevice(deviceId); }
};

// Keeps the devices vibrations play on and drops those whose device has left its user,
// after every game step.
class VibrationManager final : public GameService, public GameStepListener {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();

    explicit VibrationManager(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const void* GetClass() const override;

    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void PostGameStep(GameManager* manager, const GameStepContext& context) override;

    void AddTarget(const VibrationTarget& target) { targets_.push_back(target); }
    void PruneTargets();
    [[nodiscard]] const std::vector<VibrationTarget>& GetTargets() const { return targets_; }

private:
    std::vector<VibrationTarget> targets_;
};

}  // namespace rk::game
