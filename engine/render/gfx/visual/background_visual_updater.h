#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {
class GameServiceClass;
struct GameStepContext;
}  // namespace rk::game

namespace rk::wolm {
struct MTSimpleJob;
struct MTSimpleJobJoint;
}  // namespace rk::wolm

namespace rk::gfx {

class GOCVisualModel;

// Advances the animation of its visual models on the job system's workers while the game
// step goes on: the visuals marked first before the step's phases, the others after phase
// 0, each with its layer's scaled delta time; the step waits for every job at its end.
// Visuals go out in batches of eight, two batches a job. Without a job system the batches
// run at once on the calling thread.
class BackgroundVisualUpdater final : public game::GameService,
                                      public game::GameStepListener,
                                      public game::GamePhaseListener {
public:
    static constexpr uint32_t kBatchSize = 8;
    static constexpr uint32_t kBatchesPerJob = 2;
    static constexpr uint32_t kReservedVisuals = 2048;
    static constexpr uint32_t kFirstPriority = 5;
    static constexpr uint32_t kAfterPhasePriority = 3;
    static constexpr const char* kJobName = "VantelAnim";
    enum class Pass : uint32_t { BeforePhases = 0, AfterPhaseZero = 1 };

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GameServiceClass* GetStaticClass();
    [[nodiscard]] static game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit BackgroundVisualUpdater(qel::fnd::IAllocator* allocator);
    ~BackgroundVisualUpdater() override;
    BackgroundVisualUpdater(const BackgroundVisualUpdater&) = delete;
    BackgroundVisualUpdater& operator=(const BackgroundVisualUpdater&) = delete;

    [[nodiscard]] const void* GetClass() const override { return &kClassNode; }
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;

    // False when already listed.
    bool Add(GOCVisualModel* visual);
    // False when not listed; the last visual takes the removed one's place.
    bool Remove(GOCVisualModel* visual);
    [[nodiscard]] uint64_t GetVisualCount() const { return visuals_.Count(); }

    void PreGameStep(game::GameManager* manager, const game::GameStepContext& context) override;
    void AfterPhase(game::GameManager* manager, uint32_t phase, const game::GameStepContext& context) override;
    void PostServiceUpdate(game::GameManager* manager, const game::GameStepContext& context) override;

    // Sends out the pass's visuals of the step's layers; the number of jobs queued (batches
    // run at once without a job system count as none).
    uint32_t Dispatch(Pass pass, const game::GameStepContext& context);
    // Blocks until every job sent out so far has run.
    void WaitForJobs();

private:
    struct Batch {
        uint32_t count;
        GOCVisualModel* visuals[kBatchSize];
        float deltaTimes[kBatchSize];
    };
    struct JobPayload {
        Batch batches[kBatchesPerJob];
        uint32_t batchCount;
    };
    static void RunJob(wolm::MTSimpleJob* job);
    static void RunBatches(JobPayload& payload);
    // Hands the filled payload to a job slot bound to the joint, or runs it inline.
    bool SendOut(JobPayload& payload, uint32_t priority);

    qel::ut::Array<GOCVisualModel*> visuals_;
    wolm::MTSimpleJobJoint* finish_ = nullptr;
};

}  // namespace rk::gfx
