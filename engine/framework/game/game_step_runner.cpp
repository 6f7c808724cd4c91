#include "engine/framework/game/game_step_runner.h"

#include <new>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/core/memory/allocator.h"
#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_job_queue.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/parallel_phase_update.h"

namespace rk::game {
namespace {

bool gParallelUpdate = true;

void RunObjectCommand(const GameUpdateCommand& command, uint32_t phase, const StepTiming* timing) {
    auto* object = static_cast<GameObject*>(command.target);
    if (object->IsKilled()) {
        return;
    }
    if (phase == 0) {
        object->EarlyUpdate(*timing);
    }
    object->Update(*timing, phase);
}

void RunComponentCommand(const GameUpdateCommand& command, uint32_t phase, const StepTiming* timing) {
    auto* component = static_cast<GOComponent*>(command.target);
    if (component->GetOwner() != nullptr) {
        component->Update(phase, *timing);
    }
}

}  // namespace

void GameStepRunner::SetParallelUpdateEnabled(bool on) { gParallelUpdate = on; }

bool GameStepRunner::IsParallelUpdateEnabled() { return gParallelUpdate; }

GameStepRunner::GameStepRunner(qel::fnd::IAllocator* allocator, GameManager* manager,
                               const uint32_t masks[4])
    : ReferencedObject(allocator), manager_(manager), updateQueue_(allocator) {
    flags_ = kFlagGameTimeRuns | kFlagSimulationEnabled | kFlagParallelUpdate;
    for (uint32_t i = 0; i < 4; ++i) {
        masks_[i] = masks[i];
    }
    for (float& scale : layerTimeScales_) {
        scale = 1.0f;
    }
    if (allocator != nullptr) {
        void* storage = allocator->Alloc(sizeof(GameJobQueue), alignof(GameJobQueue));
        if (storage != nullptr) {
            jobQueue_ = new (storage) GameJobQueue(allocator);
            jobQueue_->SetJobKind(PhaseScheduleJob::kKind, PhaseScheduleJobKind());
        }
    }
    (void)updateQueue_.Reserve(kQueueCapacity);
    updateQueue_.SetHandler(GameUpdateCommand::kKindObject, &RunObjectCommand);
    updateQueue_.SetHandler(GameUpdateCommand::kKindComponent, &RunComponentCommand);
}

GameStepRunner::~GameStepRunner() {
    Shutdown();
    if (simulation_ != nullptr) {
        simulation_->Release();
    }
    if (phaseHooks_ != nullptr) {
        phaseHooks_->Release();
    }
}

void GameStepRunner::Shutdown() {
    if (jobQueue_ == nullptr) {
        return;
    }
    qel::fnd::IAllocator* allocator = jobQueue_->GetAllocator();
    jobQueue_->~GameJobQueue();
    allocator->Free(jobQueue_);
    jobQueue_ = nullptr;
}

void GameStepRunner::SetPhaseHooks(GameStepPhaseHooks* hooks) {
    if (hooks != nullptr) {
        hooks->AddRef();
    }
    if (phaseHooks_ != nullptr) {
        phaseHooks_->Release();
    }
    phaseHooks_ = hooks;
}

void GameStepRunner::SetSimulation(GameStepSimulation* simulation) {
    if (simulation != nullptr) {
        simulation->AddRef();
    }
    if (simulation_ != nullptr) {
        simulation_->Release();
    }
    simulation_ = simulation;
}

void GameStepRunner::SetLayerTimeScale(uint32_t layerMask, float scale) {
    if (layerMask == 0) {
        globalTimeScale_ = 1.0f;
        for (float& s : layerTimeScales_) {
            s = 1.0f;
        }
        return;
    }
    globalTimeScale_ = scale;
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        layerTimeScales_[layer] = (layerMask & (1u << layer)) != 0 ? scale : 1.0f;
    }
}

float GameStepRunner::GetLayerTimeScale(int32_t layer) const {
    return layer >= 0 && layer < kLayerCount ? layerTimeScales_[layer] : 1.0f;
}

void GameStepRunner::Tick(const StepTiming& timing, GameApplication* application) {
    const uint8_t flags = flags_;
    flags_ = static_cast<uint8_t>(flags_ & ~kFlagSingleStep);
    const bool stepRuns = (flags & kFlagPaused) == 0 || (flags & kFlagSingleStep) != 0;
    if (stepRuns && application != nullptr) {
        application->OnGameStep(timing);
    }
    phasesRun_ = 0;
    manager_->NotifyPreUpdate(timing);
    GameStepContext context;
    context.timing = timing;
    context.layerTimeScales = layerTimeScales_;
    context.timeStopped = 0;
    if (stepRuns) {
        if ((flags & kFlagFrozen) != 0) {
            context.layerMask = masks_[kMaskFrozen];
        } else if ((flags & kFlagTimeStopped) != 0) {
            context.layerMask = masks_[kMaskTimeStopped];
            context.timeStopped = 1;
        } else {
            context.layerMask = masks_[kMaskNormal];
        }
        Step(context);
    } else {
        context.layerMask = masks_[kMaskPaused];
        manager_->NotifyPausedStep(context);
    }
    manager_->NotifyPostUpdate(timing);
}

void GameStepRunner::RunGroup(const GameStepContext& context, uint32_t groupMask) {
    manager_->NotifyBeginSection();
    GameGroupContext group = context;
    group.layerMask = context.layerMask & groupMask;
    RunPhase(group, 0);
    if (phaseHooks_ != nullptr) {
        phaseHooks_->AfterPhase0(group);
    }
    RunPhase(group, 1);
    if (phaseHooks_ != nullptr) {
        phaseHooks_->AfterPhase1(group);
    }
    RunPhase(group, 2);
    manager_->NotifyEndSection();
}

void GameStepRunner::MakeLayerTiming(const GameGroupContext& context, int32_t layer) {
    layerTimings_[layer] = context.timing;
    layerTimings_[layer].deltaTime = context.timing.deltaTime * layerTimeScales_[layer];
}

void GameStepRunner::RunPhase(const GameGroupContext& context, uint32_t phase) {
    manager_->NotifyBeforePhase(phase, context);
    const bool parallel = (flags_ & kFlagParallelUpdate) != 0 && gParallelUpdate &&
                          jobQueue_ != nullptr && rk::wolm::IsJobSystemInitialized();
    if (parallel) {
        RunPhaseParallel(context, phase);
    } else {
        RunPhaseSerial(context, phase);
    }
    manager_->NotifyAfterPhase(phase, context);
    ++phasesRun_;
}

void GameStepRunner::RunPhaseSerial(const GameGroupContext& context, uint32_t phase) {
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        if ((context.layerMask & (1u << layer)) == 0) {
            continue;
        }
        MakeLayerTiming(context, layer);
        manager_->UpdateLayer(layer, phase, layerTimings_[layer], updateQueue_);
    }
}

void GameStepRunner::RunPhaseParallel(const GameGroupContext& context, uint32_t phase) {
    updateQueue_.Reset();
    updateQueue_.ResetSide();
    // Held from the scheduling to the end of the run: nothing the jobs or the updates ask
    // for changes the phase lists while they are read.
    manager_->BeginIteration();
    rk::wolm::rkMTSimpleBeginJobEntrySmall();
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        if ((context.layerMask & (1u << layer)) == 0) {
            continue;
        }
        MakeLayerTiming(context, layer);
        UpdateLayerJobs(*manager_, layer, phase, layerTimings_[layer], *jobQueue_, updateQueue_);
    }
    rk::wolm::rkMTSimpleEndJobEntrySmall();
    FinishParallelPhase(*manager_, *jobQueue_, updateQueue_);
    manager_->EndIteration();
}

// ---------------------------------------------------------------------------------------

GameStepGroupRunner::GameStepGroupRunner(qel::fnd::IAllocator* allocator,
                                         const GameStepRunnerDesc& desc)
    : GameStepRunner(allocator, desc.manager, desc.masks) {
    const uint32_t count = desc.groups != nullptr ? desc.groupCount : 0;
    if (count == 0 || allocator == nullptr) {
        return;
    }
    groupMasks_ = static_cast<uint32_t*>(allocator->Alloc(sizeof(uint32_t) * count, 16));
    if (groupMasks_ == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (desc.groups[i].kind == GameStepGroupDesc::kPreSimulation) {
            ++preCount_;
        } else {
            ++postCount_;
        }
    }
    int32_t pre = 0;
    int32_t post = preCount_;
    for (uint32_t i = 0; i < count; ++i) {
        if (desc.groups[i].kind == GameStepGroupDesc::kPreSimulation) {
            groupMasks_[pre++] = desc.groups[i].layerMask;
        } else {
            groupMasks_[post++] = desc.groups[i].layerMask;
        }
    }
}

GameStepGroupRunner::~GameStepGroupRunner() {
    if (groupMasks_ != nullptr) {
        GetAllocator()->Free(groupMasks_);
    }
}

void GameStepGroupRunner::Step(const GameStepContext& context) {
    manager_->NotifyPreGameStep(context);
    if ((flags_ & kFlagGameTimeRuns) != 0 && (flags_ & kFlagTimeStopped) == 0) {
        manager_->AddGameTime(context.timing.deltaTime * globalTimeScale_);
    }
    if ((flags_ & kFlagFrozen) != 0) {
        manager_->NotifyBeginSection();
        manager_->NotifyFrozenStep(context);
        manager_->NotifyEndSection();
    }
    for (int32_t i = 0; i < preCount_; ++i) {
        if ((groupMasks_[i] & context.layerMask) != 0) {
            RunGroup(context, groupMasks_[i]);
        }
    }
    if (simulation_ != nullptr && (flags_ & kFlagSimulationEnabled) != 0 &&
        (flags_ & kFlagTimeStopped) == 0) {
        simulation_->Simulate(context.timing.deltaTime * simulationTimeScale_);
    }
    for (int32_t i = preCount_; i < preCount_ + postCount_; ++i) {
        if ((groupMasks_[i] & context.layerMask) != 0) {
            RunGroup(context, groupMasks_[i]);
        }
    }
    manager_->UpdateServices(context.timing);
    manager_->NotifyPostServiceUpdate(context);
    manager_->NotifyBeginSection();
    manager_->CollectKilledObjects();
    if (simulation_ != nullptr && (flags_ & kFlagFrozen) == 0) {
        simulation_->AfterCollect(context.layerMask);
    }
    manager_->ReleaseKilledObjects();
    manager_->NotifyEndSection();
    manager_->NotifyPostGameStep(context);
}

}  // namespace rk::game
