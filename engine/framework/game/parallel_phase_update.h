#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/framework/game/game_job_queue.h"
#include "engine/framework/game/step_timing.h"

namespace rk::game {

class GameManager;
class GameObject;
class GameUpdateQueue;

// The job that schedules part of one layer's phase list: every job running the same
// descriptor claims indices from the layer's shared cursor, so each object is scheduled
// exactly once however many jobs run.
struct PhaseScheduleJob {
    static constexpr uint8_t kKind = 0;

    GameJobHeader header{kKind, 0, 64};
    GameUpdateQueue* queue = nullptr;
    GameObject* const* entries = nullptr;  // the layer's phase list
    std::atomic<uint32_t>* cursor = nullptr;
    uint32_t entryCount = 0;
    uint32_t reserved = 0;
    const StepTiming* timing = nullptr;  // the layer's timing
    uint8_t phase = 0;
    uint32_t claimSize = 1;
    uint32_t entryCountCopy = 0;
};
static_assert(sizeof(PhaseScheduleJob) == 64);
static_assert(offsetof(PhaseScheduleJob, timing) == 40);

// The job kind table entry the step runner installs for kind 0.
[[nodiscard]] GameJobQueue::JobKind PhaseScheduleJobKind();

// How many jobs share a phase list of n objects: at most `workers`, each batch a power of
// two no larger than the layer's batch size.
[[nodiscard]] uint32_t ComputeLayerJobCount(uint32_t n, uint32_t batchSize, uint32_t workers);

// Spreads the scheduling of one layer's phase list over jobs; a list no longer than the
// layer's batch size is scheduled by the calling thread at once.
void UpdateLayerJobs(GameManager& manager, int32_t layer, uint32_t phase,
                     const StepTiming& layerTiming, GameJobQueue& jobs, GameUpdateQueue& queue);
// Waits for the jobs, schedules the main-thread objects, then sorts and runs the queue.
// The caller holds the manager's iteration bracket around the whole phase.
void FinishParallelPhase(GameManager& manager, GameJobQueue& jobs, GameUpdateQueue& queue);

}  // namespace rk::game
