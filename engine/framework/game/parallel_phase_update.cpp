#include "engine/framework/game/parallel_phase_update.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_layer.h"
#include "engine/framework/game/game_update_queue.h"

namespace rk::game {
namespace {

// Three job workers and the main thread, which runs jobs while it waits.
constexpr uint32_t kWorkers = 4;

void ScheduleObject(const PhaseScheduleJob& job, uint32_t index) {
    GameObject* object = job.entries[index];
    if ((object->GetStatus() & GameObject::kStatusMainThreadSchedule) != 0) {
        (void)job.queue->PushSide(object, job.phase, job.timing, index);
        return;
    }
    GameUpdatePass pass{job.queue, job.timing, job.phase, index};
    object->UpdatePhase(job.phase, *job.timing, pass);
}

void RunPhaseScheduleJob(GameJobQueue* /*queue*/, const void* descriptor) {
    const auto& job = *static_cast<const PhaseScheduleJob*>(descriptor);
    for (;;) {
        const uint32_t index = job.cursor->fetch_add(job.claimSize, std::memory_order_relaxed);
        if (index >= job.entryCount) {
            return;
        }
        const uint32_t end = std::min(index + job.claimSize, job.entryCount);
        for (uint32_t i = index; i < end; ++i) {
            ScheduleObject(job, i);
        }
    }
}

}  // namespace

GameJobQueue::JobKind PhaseScheduleJobKind() { return {&RunPhaseScheduleJob, nullptr}; }

uint32_t ComputeLayerJobCount(uint32_t n, uint32_t batchSize, uint32_t workers) {
    if (n == 0 || workers == 0) {
        return 0;
    }
    const uint32_t per = std::max(n / workers, 1u);
    uint32_t power = 1;
    while (power < per) {
        power <<= 1;
    }
    const uint32_t batch = std::max(std::min(batchSize, power), 1u);
    // batch is a power of two unless the layer's batch size is not; round up either way.
    const uint32_t batches = (n - 1 + batch) / batch;
    return std::min(batches, workers);
}

void UpdateLayerJobs(GameManager& manager, int32_t layer, uint32_t phase,
                     const StepTiming& layerTiming, GameJobQueue& jobs, GameUpdateQueue& queue) {
    const GameObjectLayer* record = manager.GetLayer(layer);
    if (record == nullptr) {
        return;
    }
    const qel::ut::Array<GameObject*>& list = record->GetPhaseList(phase);
    const uint32_t n = static_cast<uint32_t>(list.Count());
    if (n == 0) {
        return;
    }
    std::atomic<uint32_t>& cursor = manager.JobCursor(layer);
    cursor.store(0, std::memory_order_relaxed);
    PhaseScheduleJob job;
    job.queue = &queue;
    job.entries = list.Data();
    job.cursor = &cursor;
    job.entryCount = n;
    job.timing = &layerTiming;
    job.phase = static_cast<uint8_t>(phase);
    job.entryCountCopy = n;
    const uint32_t batchSize = manager.GetJobBatchSize(layer);
    if (n <= batchSize) {
        // Handing a list of one batch to a worker and waiting for it costs more than
        // scheduling it here; the queue is sorted after the phase, so the order is the same.
        RunPhaseScheduleJob(&jobs, &job);
        return;
    }
    const uint32_t count = ComputeLayerJobCount(n, batchSize, kWorkers);
    bool started = false;
    for (uint32_t i = 0; i < count; ++i) {
        started |= jobs.PushJob(&job);
    }
    if (!started) {
        // No job could be started: the main thread schedules the layer itself.
        RunPhaseScheduleJob(&jobs, &job);
    }
}

void FinishParallelPhase(GameManager& /*manager*/, GameJobQueue& jobs, GameUpdateQueue& queue) {
    jobs.WaitAll();
    const uint32_t sideCount = queue.SideCount();
    for (uint32_t i = 0; i < sideCount; ++i) {
        const GameUpdateSideEntry& entry = queue.SideAt(i);
        GameUpdatePass pass{&queue, entry.timing, entry.phase, entry.ordinal};
        entry.object->UpdatePhase(entry.phase, *entry.timing, pass);
    }
    queue.ResetSide();
    queue.Sort();
    queue.Execute();
}

}  // namespace rk::game
