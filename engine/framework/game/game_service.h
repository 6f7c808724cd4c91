#pragma once
#include <cstdint>

#include "engine/core/object/messenger.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/step_timing.h"
#include "platform/os/critical_section.h"

namespace rk::game {

class GameManager;
class GameServiceClass;

// Base of the game-wide singletons held in the game manager's service registry. A service
// is made from its class record, registered with the manager, updated once per step after
// every update group, and found by class through the manager, any object or any component.
class GameService : public rk::fnd::Messenger {
public:
    static const ClassNode kClassNode;

    explicit GameService(qel::fnd::IAllocator* allocator);
    ~GameService() override;

    [[nodiscard]] const void* GetClass() const override;

    // Called by AddService after the manager is set, and before it is cleared on removal.
    virtual void OnAddedToGame();
    virtual void OnRemovedFromGame();
    // Once per step with the step's timing.
    virtual void UpdateService(const StepTiming& timing);

    [[nodiscard]] GameManager* GetManager() const { return manager_; }
    [[nodiscard]] const GameServiceClass* GetClassRecord() const { return classRecord_; }
    // For the service's own data that other threads reach; each service decides what it guards.
    [[nodiscard]] platform::os::CriticalSection& GetLock() { return lock_; }

private:
    friend class GameManager;
    friend class GameServiceClass;

    GameManager* manager_ = nullptr;
    const GameServiceClass* classRecord_ = nullptr;
    platform::os::CriticalSection lock_;
};

}  // namespace rk::game
