#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/tiny_fsm.h"
#include "engine/resource/loader/resource_loader.h"

namespace rk::game {
class GameManager;
}

namespace app::game {

class GameModeResourceManager;
class ResidentGroupLoader;

// A loader is idle once every request it queued has been collected (or there is no loader).
[[nodiscard]] inline bool IsLoaderIdle(const rk::fnd::ResourceLoader* loader) {
    return loader == nullptr || loader->GetRequestCount() == 0;
}

// One part of a game mode's resources, loaded in numbered steps: a step begins only after
// the previous step's requests have all completed and the module says it is ready.
class GameModeResourceModule : public rk::fnd::ReferencedObject {
public:
    GameModeResourceModule(qel::fnd::IAllocator* allocator, uint32_t stepCount);
    ~GameModeResourceModule() override;

    virtual void OnDetach() {}
    virtual void BeginStep(uint32_t /*step*/) {}
    virtual void EndStep(uint32_t /*step*/) {}
    virtual void Unload() {}
    virtual void OnLoaded() {}
    virtual void OnCancel() {}
    virtual void Update() {}
    [[nodiscard]] virtual bool IsStepReady() { return true; }
    [[nodiscard]] virtual bool IsUnloaded() { return true; }

    // The manager's drive.
    void Begin() { BeginStep(step_); }
    void Tick();
    [[nodiscard]] bool IsLoaded();
    void Cancel();
    void Finish() { OnLoaded(); }
    void StartUnload() { Unload(); }
    [[nodiscard]] bool IsUnloadDone();

    [[nodiscard]] uint32_t GetStepCount() const { return stepCount_; }
    [[nodiscard]] uint32_t GetStep() const { return step_; }
    [[nodiscard]] GameModeResourceManager* GetOwner() const { return owner_; }
    [[nodiscard]] rk::fnd::ResourceLoader* GetLoader() const { return loader_; }

private:
    friend class GameModeResourceManager;
    uint32_t stepCount_;
    uint32_t step_ = 0;
    GameModeResourceManager* owner_ = nullptr;
    rk::fnd::ResourceLoader* loader_ = nullptr;
};

// Loads resident resource groups (bit g: group g, 0 to 5) through the application's
// resource manager in one step.
class ResidentResourceModule final : public GameModeResourceModule {
public:
    explicit ResidentResourceModule(qel::fnd::IAllocator* allocator)
        : GameModeResourceModule(allocator, 1) {}
    void SetGroupMask(uint8_t mask) { groupMask_ = mask; }
    void BeginStep(uint32_t step) override;
    [[nodiscard]] bool IsStepReady() override;

private:
    // The groups of the data language's texts and pictures, which load through the
    // language's file names.
    static constexpr uint8_t kLanguageGroups = 0x0C;
    [[nodiscard]] ResidentGroupLoader* FindGroups() const;
    uint8_t groupMask_ = 0;
};

// Loads a game mode's modules together before the mode runs and unloads them after it:
// Idle -> Loading -> Ready -> Unloading -> Idle, with Cancelling when an unload comes
// during the load.
class GameModeResourceManager final : public rk::fnd::ReferencedObject {
public:
    static constexpr int32_t kEventLoad = 100;
    static constexpr int32_t kEventUnload = 102;

    explicit GameModeResourceManager(qel::fnd::IAllocator* allocator);
    ~GameModeResourceManager() override;

    void SetGameManager(rk::game::GameManager* manager) { gameManager_ = manager; }
    [[nodiscard]] rk::game::GameManager* GetGameManager() const { return gameManager_; }

    // Takes a reference to the module.
    void AddModule(GameModeResourceModule* module);
    void RequestLoad();
    void RequestUnload();
    void Update(float frameTime);
    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] bool IsIdle() const;
    // Straight to Idle (the current state's exit runs), then the modules are released.
    void ResetToIdle();
    void ReleaseModules();
    [[nodiscard]] uint64_t GetModuleCount() const { return modules_.Count(); }

private:
    using State = rk::game::TinyFsmState;
    using Event = rk::game::TinyFsmEvent;
    State Idle(const Event& event);
    State Loading(const Event& event);
    State Cancelling(const Event& event);
    State Ready(const Event& event);
    State Unloading(const Event& event);
    void Dispatch(int32_t id, float frameTime = 0.0f);
    void TickAll();
    bool AllLoaded();

    qel::ut::Array<GameModeResourceModule*> modules_;
    rk::game::GameManager* gameManager_ = nullptr;
    rk::game::TinyFsm fsm_;
};

}  // namespace app::game
