#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/framework/game/game_update_queue.h"
#include "engine/framework/game/step_timing.h"

namespace rk::game {

class GameApplication;
class GameJobQueue;
class GameManager;

// Runs between the update phases of every group (the application installs one).
class GameStepPhaseHooks : public rk::fnd::ReferencedObject {
public:
    explicit GameStepPhaseHooks(qel::fnd::IAllocator* allocator = nullptr)
        : ReferencedObject(allocator) {}
    virtual void AfterPhase0(const GameGroupContext& context) = 0;
    virtual void AfterPhase1(const GameGroupContext& context) = 0;
};

// An optional simulation stepped between the pre- and post-simulation groups.
class GameStepSimulation : public rk::fnd::ReferencedObject {
public:
    explicit GameStepSimulation(qel::fnd::IAllocator* allocator = nullptr)
        : ReferencedObject(allocator) {}
    // After the pre-simulation groups, with the scaled delta time.
    virtual void Simulate(float deltaTime) = 0;
    // After the collection of killed objects, with the step's layer mask.
    virtual void AfterCollect(uint32_t layerMask) = 0;
};

// Turns one framework frame into one game step: decides whether a step runs (pause, single
// step), which layers take part, and when groups, services, listeners and the collection of
// killed objects run.
class GameStepRunner : public rk::fnd::ReferencedObject {
public:
    static constexpr uint8_t kFlagTimeStopped = 0x01;
    static constexpr uint8_t kFlagPaused = 0x02;
    static constexpr uint8_t kFlagGameTimeRuns = 0x04;
    static constexpr uint8_t kFlagSimulationEnabled = 0x08;
    static constexpr uint8_t kFlagSingleStep = 0x10;
    static constexpr uint8_t kFlagFrozen = 0x20;
    static constexpr uint8_t kFlagParallelUpdate = 0x40;

    enum MaskIndex : uint32_t { kMaskNormal = 0, kMaskTimeStopped = 1, kMaskPaused = 2, kMaskFrozen = 3 };

    static constexpr int32_t kLayerCount = 32;
    static constexpr uint32_t kQueueCapacity = 8192;

    GameStepRunner(qel::fnd::IAllocator* allocator, GameManager* manager, const uint32_t masks[4]);
    ~GameStepRunner() override;

    // One frame: the application's step hook and one step unless paused (a requested
    // single step runs even then), with the update listeners around it.
    void Tick(const StepTiming& timing, GameApplication* application);
    virtual void Step(const GameStepContext& context) = 0;

    // Mask 0 restores every scale to 1.0; otherwise the layers of the mask get `scale`, the
    // others 1.0, and the global scale becomes `scale`.
    void SetLayerTimeScale(uint32_t layerMask, float scale);
    [[nodiscard]] float GetLayerTimeScale(int32_t layer) const;
    [[nodiscard]] float GetGlobalTimeScale() const { return globalTimeScale_; }
    void SetSimulationTimeScale(float scale) { simulationTimeScale_ = scale; }

    // Destroys the job queue (the game world is going away).
    void Shutdown();

    [[nodiscard]] uint8_t GetFlags() const { return flags_; }
    void SetFlags(uint8_t flags) { flags_ = flags; }
    void SetFlag(uint8_t flag, bool on) {
        flags_ = on ? static_cast<uint8_t>(flags_ | flag) : static_cast<uint8_t>(flags_ & ~flag);
    }
    [[nodiscard]] uint32_t GetLayerMask(uint32_t index) const { return index < 4 ? masks_[index] : 0; }
    void SetLayerMask(uint32_t index, uint32_t mask) {
        if (index < 4) masks_[index] = mask;
    }

    void SetPhaseHooks(GameStepPhaseHooks* hooks);
    void SetSimulation(GameStepSimulation* simulation);

    [[nodiscard]] GameManager* GetManager() const { return manager_; }
    [[nodiscard]] GameUpdateQueue& GetUpdateQueue() { return updateQueue_; }
    [[nodiscard]] GameJobQueue* GetJobQueue() const { return jobQueue_; }
    [[nodiscard]] uint32_t GetPhasesRun() const { return phasesRun_; }

    // The engine-wide switch of the parallel phase update (on by default).
    static void SetParallelUpdateEnabled(bool on);
    [[nodiscard]] static bool IsParallelUpdateEnabled();

protected:
    // One group: phases 0, 1 and 2 with the hooks between them.
    void RunGroup(const GameStepContext& context, uint32_t groupMask);
    void RunPhase(const GameGroupContext& context, uint32_t phase);
    void RunPhaseSerial(const GameGroupContext& context, uint32_t phase);
    void RunPhaseParallel(const GameGroupContext& context, uint32_t phase);
    void MakeLayerTiming(const GameGroupContext& context, int32_t layer);

    uint8_t flags_ = 0;
    uint32_t masks_[4] = {};
    float globalTimeScale_ = 1.0f;
    float layerTimeScales_[kLayerCount];
    float simulationTimeScale_ = 1.0f;
    GameManager* manager_;
    GameStepPhaseHooks* phaseHooks_ = nullptr;
    GameStepSimulation* simulation_ = nullptr;
    GameJobQueue* jobQueue_ = nullptr;
    GameUpdateQueue updateQueue_;
    StepTiming layerTimings_[kLayerCount] = {};
    uint32_t phasesRun_ = 0;
};

// One group of the step's description: its kind and its layer mask.
struct GameStepGroupDesc {
    static constexpr uint8_t kPreSimulation = 0;
    static constexpr uint8_t kPostSimulation = 1;

    uint8_t kind = kPreSimulation;
    uint32_t layerMask = 0;
    char name[24] = {};  // not kept by the runner
};

struct GameStepRunnerDesc {
    GameManager* manager = nullptr;
    uint32_t masks[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0};
    const GameStepGroupDesc* groups = nullptr;
    uint32_t groupCount = 0;
};

// The runner of the application: pre-simulation groups, the simulation, post-simulation
// groups, services, then the collection of killed objects.
class GameStepGroupRunner final : public GameStepRunner {
public:
    GameStepGroupRunner(qel::fnd::IAllocator* allocator, const GameStepRunnerDesc& desc);
    ~GameStepGroupRunner() override;

    void Step(const GameStepContext& context) override;

    [[nodiscard]] int32_t GetPreGroupCount() const { return preCount_; }
    [[nodiscard]] int32_t GetPostGroupCount() const { return postCount_; }
    [[nodiscard]] uint32_t GetGroupMask(int32_t index) const { return groupMasks_[index]; }

private:
    uint32_t* groupMasks_ = nullptr;
    int32_t preCount_ = 0;
    int32_t postCount_ = 0;
};

}  // namespace rk::game
