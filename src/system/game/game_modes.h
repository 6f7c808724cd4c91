#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/game/game_mode.h"
#include "src/system/task_ref.h"

class TaskBase;

namespace app::game {

// Boot: resident group 0 while loading, then resident group 1 and, once the resident groups
// are ready, every parameter file; advances with 0.
class GameModeBoot final : public GameMode {
public:
    explicit GameModeBoot(qel::fnd::IAllocator* allocator) : GameMode(allocator) {}
    void Setup() override;
    void Start() override;

    // Loads the parameter files; registered by the game configuration.
    using ParameterFileLoader = void (*)();
    static void SetParameterFileLoader(ParameterFileLoader loader);

private:
    State BootState(const Event& event);
};

// Initialize: signs user 0 in, loads resident groups 2 and 3, builds the content items and
// advances with "next" (or "shutdown" when a shutdown was requested meanwhile).
class GameModeInitialize final : public GameMode {
public:
    explicit GameModeInitialize(qel::fnd::IAllocator* allocator) : GameMode(allocator) {}
    void Start() override;
    void Leave() override;
    void RequestShutdown() override { shutdownRequested_ = true; }

    using ContentBuilder = void (*)();
    static void SetContentBuilder(ContentBuilder builder);

private:
    State WaitUser(const Event& event);
    State UserReady(const Event& event);
    State LoadResident(const Event& event);
    State ContentWait(const Event& event);
    State ContentBuild(const Event& event);
    State Finish(const Event& event);
    void GoTo(State (GameModeInitialize::*state)(const Event&));

    GameModeTinyFsmExtension* extension_ = nullptr;
    bool shutdownRequested_ = false;
};

// What makes the system start-up task of a legacy framework (a root legacy task of group 0,
// which brings the program into a playable state before the first scene) and what ends the
// system tasks when the framework goes: the out-game layer's, handed over by whoever owns the
// game sequence. A missing one is skipped.
struct StartupTaskMaker {
    TaskBase* (*make)(void* context) = nullptr;
    void (*shutdown)(void* context) = nullptr;
    void* context = nullptr;
};

// The legacy framework: starts the legacy system layer and the sub-thread main loop and
// hosts the frame bridge for the rest of the program (or until a "shutdown").
class GameModeLegacyFramework final : public GameMode {
public:
    // Makes the start-up task with `startup`.
    explicit GameModeLegacyFramework(qel::fnd::IAllocator* allocator, const StartupTaskMaker& startup = {});
    ~GameModeLegacyFramework() override;
    void Enter() override;
    void Leave() override;
    void Update() override;

    [[nodiscard]] rk::game::GameObjectHandle GetBridge() const { return bridge_; }
    [[nodiscard]] bool IsInServices() const;
    // The system start-up task while it runs (it lets go of this reference when it ends).
    [[nodiscard]] TaskBase* GetStartupTask() const { return startupTask_.Get(); }

    // What the out-game layer starts once the legacy services run (the notice of a
    // disconnected pad, the save and connecting indicators); the out-game layer registers it.
    using ServicesStart = void (*)(rk::game::GameManager* manager);
    static void SetServicesStart(ServicesStart start);

private:
    State LegacyRun(const Event& event);
    State LegacyServices(const Event& event);

    rk::game::TinyFsm legacyFsm_;
    State pendingState_;
    rk::game::GameObjectHandle bridge_;
    StartupTaskMaker startup_;
    TaskRef startupTask_;
    bool shutDown_ = false;
};

// The region number of the legacy layer: "JP" 1, "US" 2, "EU" 3, 0 before the legacy
// framework starts.
[[nodiscard]] int32_t GetRegionNumber();

}  // namespace app::game
