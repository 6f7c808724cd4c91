#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/base_object.h"
#include "engine/core/object/messenger.h"
#include "engine/framework/game/tiny_fsm.h"
#include "src/system/game/game_mode_resource_manager.h"
#include "engine/resource/loader/resource_loader.h"

namespace rk::game {
class GameManager;
class GameService;
class GameServiceClass;
}  // namespace rk::game

namespace app::game {

class GameMode;

// A state machine of its own that a mode runs beside its main one; changes requested from
// inside its handlers are applied at the start of its next update.
class GameModeTinyFsmExtension : public rk::fnd::BaseObject {
public:
    using State = rk::game::TinyFsmState;
    using Event = rk::game::TinyFsmEvent;

    GameModeTinyFsmExtension(GameMode* mode, const State& initial, bool hierarchical = false);
    ~GameModeTinyFsmExtension() override = default;

    [[nodiscard]] virtual uint32_t GetId() const;
    virtual void Start();
    virtual void Stop();
    // Pass 0: apply the pending state, then the update event; pass 1 does nothing.
    virtual void Update(uint32_t pass, float frameTime);

    void SetPendingState(const State& state) { pendingState_ = state; }
    [[nodiscard]] GameMode* GetMode() const { return mode_; }
    [[nodiscard]] rk::game::TinyFsm& GetFsm() { return fsm_; }

private:
    GameMode* mode_;
    rk::game::TinyFsm fsm_;
    State initialState_;
    State pendingState_;
    bool hierarchical_;
};

// One mode of the application's top-level sequence: loads its resources, runs, unloads them
// and posts MsgAdvanceSequence with the identifier of the next step.
class GameMode : public rk::fnd::Messenger {
public:
    static constexpr uint8_t kFlagTerminating = 0x1;
    static constexpr uint8_t kFlagAdvanceRequested = 0x2;
    static constexpr int32_t kEventShutdown = 100;

    explicit GameMode(qel::fnd::IAllocator* allocator);
    ~GameMode() override;

    // Hooks of the load, run and unload cycle; all do nothing in the base.
    virtual void Setup() {}
    virtual void Start() {}
    virtual void OnUnload() {}
    virtual void OnFinish() {}
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Update() {}
    // Ends the mode with "shutdown".
    virtual void RequestShutdown();
    virtual void OnTerminate() {}

    void Begin(rk::game::GameManager* manager);
    void Tick(float frameTime);
    void RequestAdvance(uint32_t id);
    void RequestShutdownEvent();
    void AddExtension(GameModeTinyFsmExtension* extension);
    [[nodiscard]] GameModeTinyFsmExtension* FindExtension(uint32_t id) const;
    // Keeps a reference to a service the caller added to the game manager.
    void AddModeService(rk::game::GameService* service);
    [[nodiscard]] rk::game::GameService* GetService(const rk::game::GameServiceClass* record) const;
    void Stop();
    // Forced stop: no Start hook, game objects of layers 0 to 6 removed, resources dropped.
    void Terminate();

    [[nodiscard]] rk::game::GameManager* GetGameManager() const { return gameManager_; }
    [[nodiscard]] GameModeResourceManager* GetResources() const { return resources_; }
    [[nodiscard]] rk::fnd::ResourceLoader* GetLoader() const { return loader_; }
    [[nodiscard]] uint32_t GetNextId() const { return nextId_; }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    [[nodiscard]] float GetFrameTime() const { return frameTime_; }
    // The main machine has left Unloading.
    [[nodiscard]] bool IsFinished() const { return finished_; }

protected:
    using State = rk::game::TinyFsmState;
    using Event = rk::game::TinyFsmEvent;

private:
    State Loading(const Event& event);
    State Running(const Event& event);
    State Unloading(const Event& event);
    void ChangeTo(const State& state) { pendingState_ = state; }
    void RemoveObjectsAndDeliver();
    void DeleteExtensions();
    void RemoveServices();

    rk::game::GameManager* gameManager_ = nullptr;
    float frameTime_ = 0.0f;
    rk::game::TinyFsm fsm_;
    State pendingState_;
    qel::ut::Array<rk::game::GameService*> services_;
    qel::ut::Array<GameModeTinyFsmExtension*> extensions_;
    GameModeResourceManager* resources_ = nullptr;
    rk::fnd::ResourceLoader* loader_ = nullptr;
    uint32_t nextId_ = 0;
    uint8_t flags_ = 0;
    bool stopPending_ = false;
    bool finished_ = false;
};

}  // namespace app::game
