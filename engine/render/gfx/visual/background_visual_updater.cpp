#include "engine/render/gfx/visual/background_visual_updater.h"

#include <cstring>
#include <new>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/render/gfx/goc_visual_model.h"

namespace rk::gfx {
namespace {

const game::GameServiceClass kBackgroundVisualUpdaterClass{"BackgroundVisualUpdater",
                                                           &BackgroundVisualUpdater::Create};
constexpr uint32_t kUpdaterLayerCount = 32;

}  // namespace

const game::ClassNode BackgroundVisualUpdater::kClassNode{&game::GameService::kClassNode};
const game::GameServiceClass* BackgroundVisualUpdater::GetStaticClass() { return &kBackgroundVisualUpdaterClass; }

game::GameService* BackgroundVisualUpdater::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) BackgroundVisualUpdater(allocator) : nullptr;
}

BackgroundVisualUpdater::BackgroundVisualUpdater(qel::fnd::IAllocator* allocator)
    : game::GameService(allocator), visuals_(allocator) {
    (void)visuals_.Reserve(kReservedVisuals);
    if (wolm::IsJobSystemInitialized()) finish_ = wolm::rkMTSimpleJobCreateFinishSignal(kJobName);
}

BackgroundVisualUpdater::~BackgroundVisualUpdater() {
    WaitForJobs();
    if (finish_ != nullptr) wolm::rkMTSimpleJobJointRelease(finish_);
}

void BackgroundVisualUpdater::OnAddedToGame() {
    if (game::GameManager* manager = GetManager()) {
        manager->AddGameStepListener(this);
        manager->AddPhaseListener(this);
    }
}

void BackgroundVisualUpdater::OnRemovedFromGame() {
    if (game::GameManager* manager = GetManager()) {
        manager->RemovePhaseListener(this);
        manager->RemoveGameStepListener(this);
    }
}

bool BackgroundVisualUpdater::Add(GOCVisualModel* visual) {
    if (visual == nullptr || visuals_.Contains(visual)) return false;
    return visuals_.PushBack(visual);
}

bool BackgroundVisualUpdater::Remove(GOCVisualModel* visual) { return visuals_.RemoveSwap(visual); }

void BackgroundVisualUpdater::PreGameStep(game::GameManager* manager, const game::GameStepContext& context) {
    (void)manager;
    (void)Dispatch(Pass::BeforePhases, context);
}

void BackgroundVisualUpdater::AfterPhase(game::GameManager* manager, uint32_t phase,
                                         const game::GameStepContext& context) {
    (void)manager;
    if (phase == 0) (void)Dispatch(Pass::AfterPhaseZero, context);
}

void BackgroundVisualUpdater::PostServiceUpdate(game::GameManager* manager, const game::GameStepContext& context) {
    (void)manager;
    (void)context;
    WaitForJobs();
}

void BackgroundVisualUpdater::WaitForJobs() {
    if (finish_ != nullptr) wolm::rkMTSimpleJobBlockUntilSignal(finish_);
}

void BackgroundVisualUpdater::RunBatches(JobPayload& payload) {
    for (uint32_t b = 0; b < payload.batchCount; ++b) {
        Batch& batch = payload.batches[b];
        for (uint32_t i = 0; i < batch.count; ++i) {
            batch.visuals[i]->BackgroundUpdate(batch.deltaTimes[i]);
            batch.visuals[i]->Release();
            batch.visuals[i] = nullptr;
        }
    }
}

void BackgroundVisualUpdater::RunJob(wolm::MTSimpleJob* job) {
    RunBatches(*reinterpret_cast<JobPayload*>(job->Payload));
}

bool BackgroundVisualUpdater::SendOut(JobPayload& payload, uint32_t priority) {
    wolm::MTSimpleJob* job = finish_ != nullptr ? wolm::rkMTSimpleJobAllocate() : nullptr;
    if (job == nullptr) {
        RunBatches(payload);
        return false;
    }
    static_assert(sizeof(JobPayload) <= wolm::kJobPayloadSize);
    std::memcpy(job->Payload, &payload, sizeof(payload));
    job->Function = &BackgroundVisualUpdater::RunJob;
    job->Name = kJobName;
    wolm::rkMTSimpleJobBind(job, finish_);
    wolm::rkMTSimpleJobEntryInternal(job, priority);
    return true;
}

uint32_t BackgroundVisualUpdater::Dispatch(Pass pass, const game::GameStepContext& context) {
    const bool first = pass == Pass::BeforePhases;
    const uint32_t priority = first ? kFirstPriority : kAfterPhasePriority;
    // Held so that the joint cannot fire while its jobs are still being queued.
    if (finish_ != nullptr) wolm::rkMTSimpleJobJointLock(finish_);
    uint32_t jobs = 0;
    JobPayload payload{};
    for (uint64_t v = 0; v < visuals_.Count(); ++v) {
        GOCVisualModel* visual = visuals_[v];
        if (visual->IsBackgroundFirst() != first) continue;
        const game::GameObject* owner = visual->GetOwner();
        const int32_t layer = owner != nullptr ? owner->GetLayer() : -1;
        if (layer < 0 || layer >= static_cast<int32_t>(kUpdaterLayerCount) ||
            (context.layerMask & (1u << layer)) == 0) {
            continue;
        }
        const float scale = context.layerTimeScales != nullptr ? context.layerTimeScales[layer] : 1.0f;
        Batch& batch = payload.batches[payload.batchCount];
        visual->AddRef();
        batch.visuals[batch.count] = visual;
        batch.deltaTimes[batch.count] = scale * context.timing.deltaTime;
        if (++batch.count < kBatchSize) continue;
        // A full batch closes; a job carries two.
        if (++payload.batchCount < kBatchesPerJob) continue;
        jobs += SendOut(payload, priority) ? 1 : 0;
        payload = JobPayload{};
    }
    // A partly filled batch counts as one more (the count is below two here).
    if (payload.batches[payload.batchCount].count != 0) ++payload.batchCount;
    if (payload.batchCount != 0) jobs += SendOut(payload, priority) ? 1 : 0;
    if (finish_ != nullptr) wolm::rkMTSimpleJobJointUnlock(finish_);
    return jobs;
}

}  // namespace rk::gfx
