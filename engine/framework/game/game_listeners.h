#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/step_timing.h"

namespace rk::fnd {
class Message;
}

namespace rk::game {

class GameManager;
class GameObject;
class GameService;
class GOComponent;
struct GameStepContext;

// Listeners of the game manager. The manager keeps plain pointers: it never owns a listener
// (extensions excepted). Every operation does nothing by default.

class GameManagerListener {
public:
    virtual ~GameManagerListener() = default;
    virtual void OnGameObjectAdded(GameManager* /*manager*/, GameObject* /*object*/) {}
    virtual void OnGameObjectRemoved(GameManager* /*manager*/, GameObject* /*object*/) {}
    virtual void OnServiceAdded(GameService* /*service*/) {}
    virtual void OnServiceRemoved(GameService* /*service*/) {}
    virtual void OnMessage(GameManager* /*manager*/, rk::fnd::Message& /*message*/) {}
    virtual void PreCollectKilledObjects(GameManager* /*manager*/) {}
    virtual void PreReleaseKilledObjects(GameManager* /*manager*/) {}
    virtual void OnGameManagerDestroyed(GameManager* /*manager*/) {}
};

class GameStepListener {
public:
    virtual ~GameStepListener() = default;
    virtual void PreGameStep(GameManager* /*manager*/, const GameStepContext& /*context*/) {}
    virtual void PostGameStep(GameManager* /*manager*/, const GameStepContext& /*context*/) {}
    virtual void PostServiceUpdate(GameManager* /*manager*/, const GameStepContext& /*context*/) {}
};

class GameUpdateListener {
public:
    virtual ~GameUpdateListener() = default;
    virtual void PreUpdate(GameManager* /*manager*/, const StepTiming& /*timing*/) {}
    virtual void PostUpdate(GameManager* /*manager*/, const StepTiming& /*timing*/) {}
};

class GamePhaseListener {
public:
    virtual ~GamePhaseListener() = default;
    virtual void BeforePhase(GameManager* /*manager*/, uint32_t /*phase*/,
                             const GameStepContext& /*groupContext*/) {}
    virtual void AfterPhase(GameManager* /*manager*/, uint32_t /*phase*/,
                            const GameStepContext& /*groupContext*/) {}
};

class GOComponentListener {
public:
    virtual ~GOComponentListener() = default;
    virtual void OnComponentAdded(GOComponent* /*component*/) {}
    virtual void OnComponentRemoved(GOComponent* /*component*/) {}
};

class UpdateSectionListener {
public:
    virtual ~UpdateSectionListener() = default;
    virtual void BeginSection(GameManager* /*manager*/) {}
    virtual void EndSection(GameManager* /*manager*/) {}
};

class FrozenStepListener {
public:
    virtual ~FrozenStepListener() = default;
    virtual void OnFrozenStep(GameManager* /*manager*/, const GameStepContext& /*context*/) {}
};

// A counted object that lives as long as the manager holds it and is told when it is
// attached and detached (the game sequence is one).
class GameManagerExtension : public rk::fnd::ReferencedObject {
public:
    explicit GameManagerExtension(qel::fnd::IAllocator* allocator = nullptr)
        : ReferencedObject(allocator) {}
    virtual void OnAttach(GameManager* /*manager*/) {}
    virtual void OnDetach(GameManager* /*manager*/) {}

    [[nodiscard]] GameManager* GetManager() const { return manager_; }

private:
    friend class GameManager;
    GameManager* manager_ = nullptr;
};

}  // namespace rk::game
