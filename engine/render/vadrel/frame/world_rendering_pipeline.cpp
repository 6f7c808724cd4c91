#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

#include <algorithm>
#include <cstring>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/deferred_context_pool.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "engine/render/vadrel/scene/sc_world.h"

namespace rk::vadrel {

namespace {

constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr uint32_t kGatherBuckets = 16;
constexpr uint32_t kPrepareForWorld = 2;
constexpr uint32_t kPriorityPieces = 1;
constexpr uint32_t kPrioritySingle = 4;
constexpr uint32_t kInstancingBuckets = 256;
constexpr uint32_t kFeedCapacity = 4096;
constexpr uint8_t kSingleRecordFlag = 0x10;
constexpr uint32_t kStateJobFlags =
    WorldJobFlags::kSecondaryState | WorldJobFlags::kPreJob | WorldJobFlags::kPrimaryState;

uint64_t RoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

template <class T>
T* TakeZeroed(ScratchAllocator& allocator, uint64_t count) {
    const uint64_t bytes = std::max<uint64_t>(16, RoundUp16(count * sizeof(T)));
    void* block = allocator.Allocate(bytes);
    if (block != nullptr) std::memset(block, 0, bytes);
    return static_cast<T*>(block);
}

uint32_t SplitCountOf(RenderJobBase* job) {
    auto* world = dynamic_cast<WorldRenderJob*>(job);
    return world != nullptr ? std::max(1u, world->GetSplitCount()) : 1u;
}

void ExecuteShared(RenderJobBase* job, RenderView& view) {
    if (auto* world = dynamic_cast<WorldRenderJob*>(job)) {
        world->ExecuteShared(view);
    } else {
        job->Execute(view);
    }
}

bool IsParallel(const JobScheduleEntry& entry) { return (entry.flags & WorldJobFlags::kParallel) != 0; }

// The pieces a group records in: a whole-stage queueing (stages 1 to 15) records one.
uint32_t PiecesOf(const JobScheduleEntry& group) { return group.stage == 0 ? std::max(1u, group.splitCount) : 1u; }

uint32_t NodeCountOf(const ModelInstance& instance) {
    const ModelData* model = instance.modelData;
    if (model == nullptr || model->GetReferenceCount() <= ModelData::kSourceModelReference) return 0;
    const auto* source = dynamic_cast<const MeshResource*>(model->GetSourceModel(0));
    return source != nullptr ? source->GetNodeCount() : 0;
}

// A job whose only work is to count toward its joint.
void EmptyJob(wolm::MTSimpleJob*) {}

struct PiecePayload {
    WorldRenderingPipeline* pipeline;
    WorldPipelineViewState* state;
    JobScheduleEntry* first;
    std::atomic<uint32_t>* inFlight;
    uint32_t count;  // entries of the group, or 0: every group of `stage`
    uint32_t stage;
    uint32_t piece;
    uint32_t pieces;
};
static_assert(sizeof(PiecePayload) <= wolm::kJobPayloadSize);

void RecordStageGroups(WorldRenderingPipeline& pipeline, WorldPipelineViewState& state, uint32_t stage) {
    for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
        if (IsParallel(*group) && group->stage == stage && !group->recordOnMain) {
            pipeline.RecordGroupPiece(state, group, group->groupLength, 0, 1);
        }
    }
}

void RecordPieceJob(wolm::MTSimpleJob* job) {
    PiecePayload payload;
    std::memcpy(&payload, job->Payload, sizeof(payload));
    if (payload.count == 0) {
        RecordStageGroups(*payload.pipeline, *payload.state, payload.stage);
    } else {
        payload.pipeline->RecordGroupPiece(*payload.state, payload.first, payload.count, payload.piece,
                                           payload.pieces);
    }
    payload.inFlight->fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace

WorldPipelineViewState::~WorldPipelineViewState() {
    if (sceneSet != nullptr) sceneSet->Release();
}

WorldRenderingPipeline::~WorldRenderingPipeline() {
    WorldRenderingPipeline::ReleaseJobs();
    for (const OwnedViewState& owned : viewStates_) delete owned.state;
}

void WorldRenderingPipeline::ReleaseJobs() {
    RenderingPipeline::ReleaseJobs();
    for (WorldViewProvider* provider : viewProviders_) provider->Release();
    for (WorldParameterProvider* provider : parameterProviders_) provider->Release();
    for (SceneParameterListener* listener : sceneListeners_) listener->Release();
    // The views' scene constants hold textures of the render buffers that go with the jobs.
    for (OwnedViewState& owned : viewStates_) {
        if (owned.state->sceneSet != nullptr) owned.state->sceneSet->Release();
        owned.state->sceneSet = nullptr;
    }
    viewProviders_.clear();
    parameterProviders_.clear();
    sceneListeners_.clear();
}

void WorldRenderingPipeline::AddSceneParameterListener(SceneParameterListener* listener) {
    if (listener == nullptr) return;
    listener->AddRef();
    sceneListeners_.push_back(listener);
}

void WorldRenderingPipeline::BuildSceneConstants(WorldPipelineViewState& state) {
    state.sceneTable = SceneParameterTable{};
    state.working.sceneParameters = nullptr;
    SceneConstantsBuilder* builder = state.working.manager != nullptr
                                         ? state.working.manager->GetSceneConstantsBuilder()
                                         : nullptr;
    if (builder == nullptr || sceneListeners_.empty()) return;
    if (state.sceneSet == nullptr) {
        state.sceneSet = CreateFrameParameterSet();
        if (state.sceneSet == nullptr) return;
        state.sceneSet->AddRef();
    }
    state.sceneTable.passCount = std::max(1u, desc_.passesPerCamera);
    // A listener that leaves while it is told stays alive until the last one is told.
    std::vector<SceneParameterListener*> listeners = sceneListeners_;
    for (SceneParameterListener* listener : listeners) listener->AddRef();
    builder->BuildViewSceneConstants(state.sceneTable, state.scheduleScratch, state.working, state.sceneSet->Set(),
                                     listeners);
    for (SceneParameterListener* listener : listeners) listener->Release();
    state.working.sceneParameters = &state.sceneTable;
}

void WorldRenderingPipeline::AddViewProvider(WorldViewProvider* provider) {
    if (provider == nullptr) return;
    provider->AddRef();
    viewProviders_.push_back(provider);
}

void WorldRenderingPipeline::AddParameterProvider(WorldParameterProvider* provider) {
    if (provider == nullptr) return;
    provider->AddRef();
    parameterProviders_.push_back(provider);
}

WorldPipelineViewState* WorldRenderingPipeline::CreateViewState() const {
    auto* state = new WorldPipelineViewState();
    state->recordInline = false;
    std::fill(std::begin(state->drawListMap), std::end(state->drawListMap), kNoEntry);
    state->desc = desc_;
    return state;
}

WorldPipelineViewState* WorldRenderingPipeline::FindOrMakeViewState(const ViewRenderer* view) {
    for (const OwnedViewState& owned : viewStates_) {
        if (owned.view == view) return owned.state;
    }
    WorldPipelineViewState* state = CreateViewState();
    viewStates_.push_back({view, state});
    return state;
}

void WorldRenderingPipeline::ExecuteJobs(RenderView& view) { Render(view, *FindOrMakeViewState(view.viewRenderer)); }

void WorldRenderingPipeline::BuildSchedule(WorldPipelineViewState& state, uint32_t currentViewBit) {
    const std::vector<RenderJobBase*>& jobs = GetJobs();
    state.entries = TakeZeroed<JobScheduleEntry>(state.scheduleScratch, jobs.size());
    state.entryCount = 0;
    state.groupCount = 0;
    state.parallelStageMask = 0;
    if (state.entries == nullptr) return;
    bool run = false;
    bool startNext = false;
    RenderJobBase* primary = nullptr;
    RenderJobBase* secondary = nullptr;
    RenderJobBase* pending = nullptr;
    uint32_t groupFirst = 0;
    uint32_t count = 0;
    for (RenderJobBase* job : jobs) {
        if (!job->HasFlags(currentViewBit)) continue;
        uint32_t flags = job->GetKind();
        if ((flags & WorldJobFlags::kOpensRun) != 0) {
            run = true;
            flags |= WorldJobFlags::kParallel;
        } else if (run) {
            flags |= WorldJobFlags::kParallel;
        }
        if ((flags & WorldJobFlags::kEndsRun) != 0) run = false;
        if ((flags & WorldJobFlags::kPrimaryState) != 0) primary = job;
        if ((flags & WorldJobFlags::kSecondaryState) != 0) secondary = job;
        if ((flags & WorldJobFlags::kPreJob) != 0) pending = job;
        if ((flags & kStateJobFlags) != 0 && (flags & WorldJobFlags::kForceEntry) == 0) continue;

        JobScheduleEntry& entry = state.entries[count];
        entry = {job, primary, secondary, pending, nullptr, nullptr, 0, 0, 0, 0, 1, false};
        pending = nullptr;
        bool starts = count == 0 || startNext ||
                      (flags & WorldJobFlags::kParallel) != (state.entries[groupFirst].flags & WorldJobFlags::kParallel);
        startNext = false;
        const uint32_t splittable = WorldJobFlags::kSplittable | WorldJobFlags::kParallel;
        if ((flags & splittable) == splittable) {
            starts = true;
            entry.splitCount = SplitCountOf(job);
            startNext = true;
        }
        if (starts) {
            if (count > 0) state.entries[groupFirst].groupLength = static_cast<uint16_t>(count - groupFirst);
            groupFirst = count;
            entry.stage = static_cast<uint16_t>(flags & WorldJobFlags::kStageMask);
            flags |= WorldJobFlags::kGroupStart;
        }
        entry.flags = flags;
        ++count;
    }
    if (count > 0) {
        state.entries[groupFirst].groupLength = static_cast<uint16_t>(count - groupFirst);
        if (pending != nullptr) state.entries[count - 1].postJob = pending;
    }
    state.entryCount = count;
    for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
        ++state.groupCount;
        if (IsParallel(*group)) state.parallelStageMask |= 1u << group->stage;
    }
}

void WorldRenderingPipeline::BeginViewFrame(WorldPipelineViewState& state, RenderView& view) {
    OnBeginViewFrame(view);
    state.desc = desc_;
    state.working = view;
    state.working.frame.cameraCount = std::min(state.working.frame.cameraCount, desc_.maxCameraCount);
    state.contextPool = view.manager != nullptr ? view.manager->GetContextPool() : nullptr;
    state.working.contextPool = state.contextPool;

    uint8_t marks[WorldViewProvider::kMarkBytes] = {};
    for (WorldViewProvider* provider : viewProviders_) {
        provider->AddRef();
        provider->MarkViews(marks, state.working);
        provider->Release();
    }
    std::fill(std::begin(state.drawListMap), std::end(state.drawListMap), kNoEntry);
    const uint32_t listCount = std::min(desc_.drawListCount, std::min(WorldPipelineViewState::kMapSize,
                                                                      kGatherMaxDrawLists));
    uint32_t compact = 0;
    for (uint32_t i = 0; i < listCount; ++i) {
        if (marks[i] != 0) state.drawListMap[i] = compact++;
    }
    state.activeDrawListCount = compact;
    state.active = compact > 0;
    state.working.drawListMap = state.drawListMap;
    state.working.gatherer = &state.gatherer;
    state.working.gathererFlag = desc_.viewFlag;
    state.working.outputColorIndex = RenderView::kNoOutputIndex;

    BuildSceneConstants(state);
    BuildSchedule(state, 1u << (view.viewIndex % 32));
    state.parallel = state.parallelStageMask != 0 && !switches_.forceSerial;
    state.recordInline = switches_.recordInline;
    if (!switches_.skipBeginFrame) {
        state.working.jobDataSlot = &state.jobDataSlot;
        state.working.jobDataAllocator = &state.scheduleScratch;
        for (uint32_t e = 0; e < state.entryCount; ++e) {
            state.jobDataSlot = 0;
            state.entries[e].job->BeginFrame(state.working);
            state.entries[e].jobData = state.jobDataSlot;
        }
        state.working.jobDataSlot = nullptr;
        state.working.jobDataAllocator = nullptr;
    }
    if (state.parallel) {
        for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
            if (group->stage != WorldJobFlags::kBeginFrameStage) continue;
            const uint32_t pieces = IsParallel(*group) ? PiecesOf(*group) : 1u;
            for (uint32_t piece = 0; piece < pieces; ++piece) {
                RecordGroupPiece(state, group, group->groupLength, piece, pieces);
            }
        }
    }
}

void WorldRenderingPipeline::ReserveGroupContexts(WorldPipelineViewState& state) {
    for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
        if (!IsParallel(*group) || group->stage == WorldJobFlags::kBeginFrameStage) continue;
        const uint32_t pieces = PiecesOf(*group);
        group->splitContexts = TakeZeroed<DeferredContextEntry*>(state.scheduleScratch, pieces);
        if (group->splitContexts == nullptr || state.contextPool == nullptr) continue;
        for (uint32_t piece = 0; piece < pieces; ++piece) {
            group->splitContexts[piece] = state.contextPool->TakeNext();
            // Out of contexts: recording the group on a worker would have nowhere to go, so
            // the main thread records it in order instead.
            if (group->splitContexts[piece] == nullptr) group->recordOnMain = true;
        }
    }
}

void WorldRenderingPipeline::QueueGroup(WorldPipelineViewState& state, JobScheduleEntry* first, uint32_t count,
                                        uint32_t pieces, wolm::MTSimpleJobJoint* wait,
                                        wolm::MTSimpleJobJoint* done) {
    // The joints every entry waits for, however many they report.
    auto collect = [&](auto&& visit) {
        for (JobScheduleEntry* group = first; group != nullptr; group = NextGroup(state, group)) {
            const bool matches = count != 0 ? group == first
                                            : IsParallel(*group) && group->stage == first->stage && !group->recordOnMain;
            if (matches) {
                for (uint32_t e = 0; e < group->groupLength; ++e) {
                    if (auto* job = dynamic_cast<WorldRenderJob*>(group[e].job)) visit(*job);
                }
            }
            if (count != 0) break;
        }
    };
    uint64_t reported = 0;
    collect([&](WorldRenderJob& job) { reported += job.CollectWaitJoints(state.working, nullptr); });
    auto* reportedJoints = TakeZeroed<wolm::MTSimpleJobJoint*>(state.scheduleScratch, reported);
    auto* joints = TakeZeroed<wolm::MTSimpleJobJoint*>(state.scheduleScratch, reported);
    uint32_t jointCount = 0;
    if (reportedJoints != nullptr && joints != nullptr) {
        uint64_t filled = 0;
        collect([&](WorldRenderJob& job) {
            const uint32_t own = job.CollectWaitJoints(state.working, nullptr);
            if (filled + own <= reported) filled += job.CollectWaitJoints(state.working, reportedJoints + filled);
        });
        for (uint64_t j = 0; j < filled; ++j) {
            wolm::MTSimpleJobJoint* joint = reportedJoints[j];
            if (joint == nullptr || std::find(joints, joints + jointCount, joint) != joints + jointCount) continue;
            wolm::rkMTSimpleJobJointLock(joint);
            joints[jointCount++] = joint;
        }
    }
    if (wait != nullptr) wolm::rkMTSimpleJobJointLock(wait);
    wolm::MTSimpleJobJoint* start = wait;
    if (jointCount > 0) {
        start = wolm::rkMTSimpleJobCreateJoint("jointWorldGroupStart");
        wolm::rkMTSimpleJobJointLock(start);
        for (uint32_t j = 0; j <= jointCount; ++j) {
            wolm::MTSimpleJobJoint* before = j < jointCount ? joints[j] : wait;
            if (before == nullptr) continue;
            wolm::MTSimpleJob* bridge = wolm::rkMTSimpleJobAllocate();
            bridge->Function = &EmptyJob;
            bridge->Name = "WorldGroupWait";
            wolm::rkMTSimpleJobBind(bridge, start);
            wolm::rkMTSimpleJobLinkNext(bridge, before, 0);
            wolm::rkMTSimpleJobJointUnlock(before);
        }
    }
    const uint32_t priority = pieces > 1 ? kPriorityPieces : kPrioritySingle;
    for (uint32_t piece = 0; piece < pieces; ++piece) {
        wolm::MTSimpleJob* job = wolm::rkMTSimpleJobAllocate();
        job->Function = &RecordPieceJob;
        job->Name = "RecordWorldGroup";
        const PiecePayload payload{this, &state, first, &inFlight_, count, first->stage, piece, pieces};
        std::memcpy(job->Payload, &payload, sizeof(payload));
        inFlight_.fetch_add(1, std::memory_order_acq_rel);
        if (done != nullptr) wolm::rkMTSimpleJobBind(job, done);
        if (start != nullptr) {
            wolm::rkMTSimpleJobLinkNext(job, start, priority);
        } else {
            wolm::rkMTSimpleJobEntryInternal(job, priority);
        }
    }
    if (start != nullptr) wolm::rkMTSimpleJobJointUnlock(start);
}

void WorldRenderingPipeline::QueueStage(WorldPipelineViewState& state, uint32_t stage, bool wholeStage,
                                        wolm::MTSimpleJobJoint* wait, wolm::MTSimpleJobJoint* done) {
    for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
        if (!IsParallel(*group) || group->stage != stage || group->recordOnMain) continue;
        if (wholeStage) {
            QueueGroup(state, group, 0, 1, wait, done);
            return;
        }
        QueueGroup(state, group, group->groupLength, PiecesOf(*group), wait, done);
    }
}

void WorldRenderingPipeline::LaunchFrameJobs(WorldPipelineViewState& state, RenderView& view,
                                             wolm::MTSimpleJobJoint* signalA, wolm::MTSimpleJobJoint* signalB) {
    OnLaunchFrameJobs(view);
    ImplGpu::RenderingContextGpu* previous = GetCurrentThreadContext();
    SetCurrentThreadContext(nullptr);
    const WorldPipelineDesc& desc = state.desc;
    const uint32_t cameras = state.working.frame.cameraCount;
    if (state.active) {
        const uint32_t groups = cameras > 0 ? static_cast<uint32_t>(state.working.frame.cameras[0].renderGroupMask)
                                            : 0xFFFFFFFFu;
        if (!state.gatherer.Begin(nullptr, desc.passesPerCamera * cameras, desc.cullViewsPerCamera * cameras,
                                  state.activeDrawListCount, desc.sortListCount, kGatherBuckets, groups)) {
            state.active = false;
        }
    }
    if (state.active) {
        for (uint32_t i = 0; i < std::min(desc.drawListCount, WorldPipelineViewState::kMapSize); ++i) {
            if (state.drawListMap[i] != kNoEntry && desc.drawLists != nullptr) {
                state.gatherer.SetDrawList(state.drawListMap[i], desc.drawLists[i]);
            }
        }
        for (uint32_t v = 0; v < desc.cullViewsPerCamera * cameras && desc.cullViews != nullptr; ++v) {
            const uint32_t own = v % desc.cullViewsPerCamera;
            CullViewRecord record = desc.cullViews[v];
            for (uint32_t o = 0; o < desc.occluderCullViewCount && desc.occluderCullViews != nullptr; ++o) {
                if (desc.occluderCullViews[o] == own) record.flags |= CullViewRecord::kOccluders;
            }
            record.levelViewIndex = desc.cullViewLevelIndices != nullptr ? desc.cullViewLevelIndices[own] : 0;
            state.gatherer.SetCullView(v, record);
        }
        for (WorldParameterProvider* provider : parameterProviders_) {
            provider->AddRef();
            provider->UpdateViewConstants(state.working, state.gatherer);
            provider->Release();
        }
    }
    const bool jobs = wolm::IsJobSystemInitialized();
    if (state.parallel) {
        ReserveGroupContexts(state);
        if (!state.recordInline && jobs) {
            wolm::MTSimpleJobJoint* j1 = wolm::rkMTSimpleJobCreateJoint("jointWorldStagesDone");
            wolm::rkMTSimpleJobJointLock(j1);
            wolm::MTSimpleJobJoint* a = signalA != nullptr ? signalA : wolm::rkMTSimpleJobCreateJoint("jointWorldA");
            wolm::rkMTSimpleJobJointLock(a);
            const bool lastStage = (state.parallelStageMask >> WorldJobFlags::kLastStage & 1u) != 0;
            const bool middleStages = (state.parallelStageMask & 0x3FFFu) != 0;
            wolm::MTSimpleJobJoint* lastWait = lastStage && middleStages ? j1 : nullptr;
            wolm::MTSimpleJobJoint* middleDone = lastStage && middleStages ? j1 : a;
            if (lastStage) QueueStage(state, WorldJobFlags::kLastStage, true, lastWait, a);
            for (uint32_t stage = 1; stage <= 13; ++stage) QueueStage(state, stage, true, nullptr, middleDone);
            QueueStage(state, 0, false, nullptr, middleDone);
            wolm::rkMTSimpleJobJointUnlock(a);
            wolm::rkMTSimpleJobJointUnlock(j1);
        }
    }
    if (state.active) {
        const float noLevels[FxParameterReader::kLodLayerCount] = {};
        const float* levels = state.working.fx != nullptr ? state.working.fx->GetLodLayerRanges() : nullptr;
        state.gatherer.SetLodTable(levels != nullptr ? levels : noLevels);
        state.gatherer.Prepare(kPrepareForWorld);
        FeedWorldInstances(state, view);
        if (jobs) {
            state.gatherer.BuildJobGraph(signalB != nullptr ? signalB
                                                            : wolm::rkMTSimpleJobCreateJoint("jointWorldGather"));
        } else {
            state.gatherer.GatherRenderingPass(nullptr, 0);
        }
    }
    SetCurrentThreadContext(previous);
}

void WorldRenderingPipeline::FeedWorldInstances(WorldPipelineViewState& state, RenderView& view) {
    RenderScene* scene = view.GetScene();
    const SCWorld* world = scene != nullptr ? scene->Find<SCWorld>() : nullptr;
    if (world != nullptr) FeedItemPools(state, *world);
}

void WorldRenderingPipeline::FeedItemPools(WorldPipelineViewState& state, const SCWorld& world) {
    auto* found = TakeZeroed<ModelInstance*>(state.scheduleScratch, kFeedCapacity);
    auto* ordered = TakeZeroed<ModelInstance*>(state.scheduleScratch, kFeedCapacity);
    if (found == nullptr || ordered == nullptr) return;
    const uint32_t pools = std::min(state.desc.sortListCount, SCWorld::kPoolCount);
    for (uint32_t i = 0; i < pools; ++i) {
        const uint32_t sortList = state.desc.poolSortLists != nullptr ? state.desc.poolSortLists[i] : i;
        auto* pool = dynamic_cast<ItemPool*>(world.GetItemPool(i));
        if (pool == nullptr) continue;
        const uint32_t count = ItemPool::CollectModelInstances(pool, found, kFeedCapacity, 0xFFFFFFFFu);
        // Counting sort: single instances first, then the keys in ascending order.
        uint32_t starts[kInstancingBuckets + 1] = {};
        for (uint32_t n = 0; n < count; ++n) {
            const uint32_t key = found[n]->instancingKey;
            ++starts[key < kInstancingBuckets ? key + 1 : 0];
        }
        uint32_t singles = starts[0];
        uint32_t cursor[kInstancingBuckets + 1];
        cursor[0] = 0;
        uint32_t running = singles;
        for (uint32_t b = 1; b <= kInstancingBuckets; ++b) {
            cursor[b] = running;
            running += starts[b];
        }
        for (uint32_t n = 0; n < count; ++n) {
            const uint32_t key = found[n]->instancingKey;
            ordered[cursor[key < kInstancingBuckets ? key + 1 : 0]++] = found[n];
        }
        for (uint32_t n = 0; n < singles; ++n) {
            ModelInstance& instance = *ordered[n];
            GatherInstanceRecord* record = state.gatherer.RegisterInstance(&instance, sortList, 0xFFFFFFFFu);
            if (record == nullptr) continue;  // past the gather's capacity: not drawn this frame
            if ((instance.flags & ModelInstance::kKeepsOwnMatrices) == 0 && NodeCountOf(instance) < 2) {
                record->flags |= kSingleRecordFlag;
            }
        }
        uint32_t next = singles;
        for (uint32_t b = 1; b <= kInstancingBuckets; ++b) {
            const uint32_t size = starts[b];
            GatherInstanceRecord* first = nullptr;
            uint16_t registered = 0;
            for (uint32_t j = 0; j < size; ++j) {
                GatherInstanceRecord* record = state.gatherer.RegisterInstance(ordered[next + j], sortList, 0xFFFFFFFFu);
                if (record == nullptr) break;
                if (registered == 0) {
                    first = record;
                    record->flags &= static_cast<uint8_t>(~GatherInstanceRecord::kNotFirstOfRun);
                } else {
                    record->groupOffset = registered;
                    record->flags |= GatherInstanceRecord::kNotFirstOfRun;
                }
                ++registered;
            }
            // A run cut short by the capacity names only the records it has.
            if (first != nullptr) first->groupOffset = static_cast<uint16_t>(registered - 1);
            next += size;
        }
    }
}

void WorldRenderingPipeline::FlushFrameJobs(WorldPipelineViewState& state) {
    if (!state.active) return;
    ImplGpu::RenderingContextGpu* context =
        state.working.manager != nullptr ? state.working.manager->GetRenderingContext() : nullptr;
    state.gatherer.FlushParameterBuild(context);
}

void WorldRenderingPipeline::RecordEntries(RenderView& view, JobScheduleEntry* entries, uint32_t count, bool runPre,
                                           bool runPost) {
    RenderJobBase* primary = nullptr;
    RenderJobBase* secondary = nullptr;
    for (uint32_t e = 0; e < count; ++e) {
        JobScheduleEntry& entry = entries[e];
        if (entry.preJob != nullptr && runPre) entry.preJob->Execute(view);
        if (entry.primaryState != primary && entry.primaryState != nullptr) ExecuteShared(entry.primaryState, view);
        if (entry.secondaryState != secondary && entry.secondaryState != nullptr) {
            ExecuteShared(entry.secondaryState, view);
        }
        primary = entry.primaryState;
        secondary = entry.secondaryState;
        view.jobData = entry.jobData;
        entry.job->Execute(view);
        view.jobData = 0;
        if (entry.postJob != nullptr && runPost) entry.postJob->Execute(view);
    }
}

void WorldRenderingPipeline::RecordGroupPiece(WorldPipelineViewState& state, JobScheduleEntry* entries,
                                              uint32_t count, uint32_t piece, uint32_t pieces) {
    RenderView view = state.working;
    view.splitIndex = piece;
    view.splitCount = pieces;
    ScratchAllocator scratch(true);
    view.scratch = &scratch;
    DeferredContextEntry* slot =
        entries->splitContexts != nullptr && !entries->recordOnMain ? entries->splitContexts[piece] : nullptr;
    ImplGpu::RenderingContextGpu* previous = GetCurrentThreadContext();
    const bool recording = slot != nullptr && slot->BeginRecording();
    if (recording) SetCurrentThreadContext(slot->GetContext());
    RecordEntries(view, entries, count, piece == 0, piece + 1 == pieces);
    if (recording) {
        (void)slot->FinishRecording();
        SetCurrentThreadContext(previous);
    }
}

void WorldRenderingPipeline::RecordSerial(WorldPipelineViewState& state, JobScheduleEntry* first, uint32_t count) {
    RenderView view = state.working;
    ScratchAllocator scratch(true);
    view.scratch = &scratch;
    RecordEntries(view, first, count, true, true);
}

void WorldRenderingPipeline::RecordGroupsOnThisThread(WorldPipelineViewState& state) {
    for (uint32_t stage = 1; stage <= 13; ++stage) RecordStageGroups(*this, state, stage);
    for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
        if (!IsParallel(*group) || group->stage != 0 || group->recordOnMain) continue;
        const uint32_t pieces = PiecesOf(*group);
        for (uint32_t piece = 0; piece < pieces; ++piece) {
            RecordGroupPiece(state, group, group->groupLength, piece, pieces);
        }
    }
    RecordStageGroups(*this, state, WorldJobFlags::kLastStage);
}

void WorldRenderingPipeline::RecordFrameJobs(WorldPipelineViewState& state) {
    if (state.entryCount == 0) return;
    if (!state.parallel) {
        RecordSerial(state, state.entries, state.entryCount);
        return;
    }
    const bool queued = !state.recordInline && wolm::IsJobSystemInitialized();
    if (!queued) RecordGroupsOnThisThread(state);
    DeferredContextPool* pool = state.contextPool;
    const bool poolRecording = pool != nullptr && pool->IsActive();
    for (JobScheduleEntry* group = NextGroup(state, nullptr); group != nullptr; group = NextGroup(state, group)) {
        if (group->stage == WorldJobFlags::kBeginFrameStage) continue;
        if (!IsParallel(*group) || group->recordOnMain) {
            if (poolRecording && pool->GetCurrent() == nullptr) (void)pool->BeginNext();
            const uint32_t pieces = IsParallel(*group) ? PiecesOf(*group) : 1u;
            for (uint32_t piece = 0; piece < pieces; ++piece) {
                RecordGroupPiece(state, group, group->groupLength, piece, pieces);
            }
            continue;
        }
        if (pool == nullptr) continue;
        if (pool->GetCurrent() != nullptr) {
            RenderManagerBase* manager = state.working.manager;
            pool->EndCurrent(manager != nullptr ? manager->GetImmediateContext() : nullptr);
        }
        for (uint32_t piece = 0; piece < PiecesOf(*group); ++piece) pool->Submit(group->splitContexts[piece]);
    }
}

void WorldRenderingPipeline::FinishFrame(WorldPipelineViewState& state) {
    OnFinishFrame(state.working);
    state.working = RenderView{};
    state.parallel = false;
    state.gatherer.End();
    state.scheduleScratch.Reset();
    state.sceneTable = SceneParameterTable{};
    state.entries = nullptr;
    state.entryCount = 0;
    state.groupCount = 0;
    state.parallelStageMask = 0;
    state.recordInline = false;
    state.active = false;
}

void WorldRenderingPipeline::Render(RenderView& view, WorldPipelineViewState& state) {
    const bool jobs = wolm::IsJobSystemInitialized();
    wolm::MTSimpleJobJoint* a = jobs ? wolm::rkMTSimpleJobCreateFinishSignal("WorldPipelineSignalA") : nullptr;
    wolm::MTSimpleJobJoint* b = jobs ? wolm::rkMTSimpleJobCreateFinishSignal("WorldPipelineSignalB") : nullptr;
    if (b != nullptr) wolm::rkMTSimpleJobJointLock(b);
    BeginViewFrame(state, view);
    LaunchFrameJobs(state, view, a, b);
    if (b != nullptr) {
        wolm::rkMTSimpleJobJointUnlock(b);
        wolm::rkMTSimpleJobBlockUntilSignal(b);
    }
    FlushFrameJobs(state);
    RecordFrameJobs(state);
    if (a != nullptr) wolm::rkMTSimpleJobBlockUntilSignal(a);
    FinishFrame(state);
    if (a != nullptr) wolm::rkMTSimpleJobJointRelease(a);
    if (b != nullptr) wolm::rkMTSimpleJobJointRelease(b);
}

}  // namespace rk::vadrel
