#include "engine/render/resource/rendering_pass_gatherer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t RoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }
constexpr uint16_t kInvalidReference = 65535;
constexpr uint32_t kSegmentAllocatorCount = kGatherSegmentCount * 2;

// Record flag bit from model instance flag bit: sorting by state, merging, pass mask 15
// and instancing travel with the record so the later stages need not reach the instance.
constexpr struct {
    uint16_t instanceBit;
    uint8_t recordBit;
} kRecordFlagSources[] = {{1u << 3, 1u << 0}, {1u << 4, 1u << 1}, {1u << 1, 1u << 2}, {1u << 5, 1u << 3}};

// Carves 16-byte aligned pieces out of one zeroed block.
class BlockCarver {
public:
    explicit BlockCarver(uint8_t* block) : cursor_(block) {}
    template <class T>
    T* Take(uint64_t count) {
        T* piece = reinterpret_cast<T*>(cursor_);
        cursor_ += RoundUp16(count * sizeof(T));
        return piece;
    }
    static uint64_t Size(uint64_t count, uint64_t size) { return RoundUp16(count * size); }

private:
    uint8_t* cursor_;
};

template <class T>
T* TakeZeroed(ScratchAllocator& allocator, uint64_t count) {
    const uint64_t bytes = RoundUp16(count * sizeof(T));
    void* block = allocator.Allocate(bytes == 0 ? 16 : bytes);
    if (block != nullptr) std::memset(block, 0, bytes == 0 ? 16 : bytes);
    return static_cast<T*>(block);
}

// ---- the job graph ----

struct StagePayload {
    RenderingPassGatherState* state;
    uint32_t argument;
};

template <void (*Stage)(RenderingPassGatherState&, uint32_t)>
void RunStageJob(wolm::MTSimpleJob* job) {
    StagePayload payload;
    std::memcpy(&payload, job->Payload, sizeof(payload));
    Stage(*payload.state, payload.argument);
}

void CullingEndStage(RenderingPassGatherState& state, uint32_t) { GatherCullingEnd(state); }
void SortStage(RenderingPassGatherState& state, uint32_t) { GatherSortNextCell(state); }
void PrepareLargeSortStage(RenderingPassGatherState& state, uint32_t) { GatherPrepareNextLargeSort(state); }
void AllFinishStage(RenderingPassGatherState& state, uint32_t) { GatherAllFinish(state); }

wolm::MTSimpleJob* MakeStageJob(const char* name, wolm::MTSimpleJob::JobFunction function,
                                RenderingPassGatherState& state, uint32_t argument) {
    wolm::MTSimpleJob* job = wolm::rkMTSimpleJobAllocate();
    job->Function = function;
    job->Name = name;
    const StagePayload payload{&state, argument};
    std::memcpy(job->Payload, &payload, sizeof(payload));
    return job;
}

// `count` jobs of one stage, each bound to `boundTo` and started after `after` (or entered
// at once when `after` is null).
void AddStageJobs(const char* name, wolm::MTSimpleJob::JobFunction function, RenderingPassGatherState& state,
                  uint32_t count, wolm::MTSimpleJobJoint* boundTo, wolm::MTSimpleJobJoint* after,
                  uint32_t priority) {
    for (uint32_t i = 0; i < count; ++i) {
        wolm::MTSimpleJob* job = MakeStageJob(name, function, state, i);
        wolm::rkMTSimpleJobBind(job, boundTo);
        if (after != nullptr) {
            wolm::rkMTSimpleJobLinkNext(job, after, priority);
        } else {
            wolm::rkMTSimpleJobEntryInternal(job, priority);
        }
    }
}

}  // namespace

bool PassFrustumReferences::IsValid() const {
    for (const MatrixReference& reference : references) {
        if (reference.set >= kInvalidReference || reference.index >= kInvalidReference) return false;
    }
    return true;
}

RenderingPassGatherer::~RenderingPassGatherer() { End(); }

bool RenderingPassGatherer::Begin() { return Begin(nullptr, 1, 1, 1, 1, kMaxBuckets, 0xFFFFFFFFu); }

bool RenderingPassGatherer::Begin(GatherParameterBuilder* builder, uint32_t passCount, uint32_t cullViewCount,
                                  uint32_t drawListCount, uint32_t sortListCount, uint32_t bucketCount,
                                  uint32_t renderGroupMask) {
    if (state_ != nullptr || passCount > kGatherMaxCullViews || cullViewCount > kGatherMaxCullViews ||
        drawListCount > kGatherMaxDrawLists || sortListCount > kGatherMaxSortLists) {
        return false;
    }
    const uint64_t total =
        BlockCarver::Size(1, sizeof(RenderingPassGatherState)) +
        BlockCarver::Size(kSegmentAllocatorCount + 1, sizeof(ScratchAllocator)) +
        BlockCarver::Size(kGatherMaxCullViews, sizeof(GatherCullViewState)) +
        BlockCarver::Size(cullViewCount, sizeof(OcclusionBuffer)) +
        BlockCarver::Size(capacity_, sizeof(ModelInstance*)) +
        BlockCarver::Size(capacity_, sizeof(GatherInstanceRecord));
    auto* block = static_cast<uint8_t*>(allocator_.Allocate(total));
    if (block == nullptr) return false;
    std::memset(block, 0, total);
    BlockCarver carver(block);
    auto* state = new (carver.Take<RenderingPassGatherState>(1)) RenderingPassGatherState{};
    auto* allocators = carver.Take<ScratchAllocator>(kSegmentAllocatorCount + 1);
    state->cullViewStates = carver.Take<GatherCullViewState>(kGatherMaxCullViews);
    state->occlusionBuffers = carver.Take<OcclusionBuffer>(cullViewCount);
    state->instances = carver.Take<ModelInstance*>(capacity_);
    state->records = carver.Take<GatherInstanceRecord>(capacity_);

    state->main = new (&allocators[0]) ScratchAllocator(allocator_, true);
    for (uint32_t s = 0; s < kGatherSegmentCount; ++s) {
        state->cullingSide[s] = new (&allocators[1 + s]) ScratchAllocator(true);
        state->outputSide[s] = new (&allocators[1 + kGatherSegmentCount + s]) ScratchAllocator(true);
    }
    state->builder = builder;
    state->passCount = passCount;
    state->cullViewCount = cullViewCount;
    state->drawListCount = drawListCount;
    state->sortListCount = sortListCount;
    state->bucketCount = static_cast<uint8_t>(std::clamp(bucketCount, 1u, kMaxBuckets));
    state->renderGroupMask = renderGroupMask;
    state->capacity = capacity_;
    std::memset(state->passFrustums, 0xFF, sizeof(state->passFrustums));
    for (uint32_t i = 0; i < kGatherMaxDrawLists; ++i) {
        state->positionOfList[i] = static_cast<uint8_t>(i);
        state->listAtPosition[i] = static_cast<uint8_t>(i);
    }
    state_ = state;
    for (uint32_t j = 0; j < sortListCount; ++j) {
        state->cells[j] = TakeZeroed<GatherCell>(*state->main, drawListCount);
        if (state->cells[j] == nullptr) {
            End();
            return false;
        }
    }
    state->largeTables = TakeZeroed<LargeSortBucketTable*>(*state->main, kGatherMaxLargeTables);
    if (state->largeTables == nullptr) {
        End();
        return false;
    }
    return true;
}

void RenderingPassGatherer::End() {
    if (state_ != nullptr) {
        RenderingPassGatherState& state = *state_;
        if (state.builder != nullptr && state.buildHandle != 0) state.builder->Release(state.buildHandle);
        for (uint32_t s = kGatherSegmentCount; s-- > 0;) state.outputSide[s]->~ScratchAllocator();
        for (uint32_t s = kGatherSegmentCount; s-- > 0;) state.cullingSide[s]->~ScratchAllocator();
        state.main->~ScratchAllocator();
        state.~RenderingPassGatherState();
        state_ = nullptr;
    }
    allocator_.Reset();
}

bool RenderingPassGatherer::SetPassFrustum(uint32_t pass, const PassFrustumReferences& references) {
    if (state_ == nullptr || pass >= state_->passCount) return false;
    state_->passFrustums[pass] = references;
    return true;
}

bool RenderingPassGatherer::SetCullView(uint32_t view, const CullViewRecord& record) {
    if (state_ == nullptr || view >= state_->cullViewCount) return false;
    state_->cullViews[view] = record;
    return true;
}

bool RenderingPassGatherer::SetDrawList(uint32_t list, const DrawListDescriptor& descriptor) {
    if (state_ == nullptr || list >= state_->drawListCount || state_->prepared) return false;
    state_->drawLists[list] = descriptor;
    return true;
}

bool RenderingPassGatherer::SetPass(uint32_t pass, const GatherParameterSet* sets, uint32_t setCount) {
    if (state_ == nullptr || pass >= state_->passCount) return false;
    GatherPass& record = state_->passes[pass];
    record = {};
    record.sets = sets;
    record.setCount = setCount;
    record.presenceMasks = TakeZeroed<uint32_t>(*state_->main, setCount);
    if (record.presenceMasks == nullptr) {
        record.setCount = 0;
        return false;
    }
    return true;
}

void RenderingPassGatherer::SetLodTable(const float values[32]) {
    if (state_ != nullptr) std::memcpy(state_->levelTable, values, sizeof(state_->levelTable));
}

GatherCell* RenderingPassGatherer::FindJointCell(uint32_t drawList, uint32_t sortList) const {
    if (state_ == nullptr || drawList >= state_->drawListCount || sortList >= state_->sortListCount) return nullptr;
    return &state_->cells[sortList][drawList];
}

const GatherCell* RenderingPassGatherer::FindCell(uint32_t drawList, uint32_t sortList) const {
    if (state_ == nullptr || drawList >= state_->drawListCount || sortList >= state_->sortListCount) return nullptr;
    return &state_->cells[sortList][state_->positionOfList[drawList]];
}

bool RenderingPassGatherer::SetCellJoint(uint32_t drawList, uint32_t sortList, wolm::MTSimpleJobJoint* joint) {
    GatherCell* cell = FindJointCell(drawList, sortList);
    if (cell == nullptr || joint == nullptr || cell->joint != nullptr) return false;
    cell->joint = joint;
    wolm::rkMTSimpleJobJointLock(joint);
    return true;
}

void RenderingPassGatherer::Prepare(uint32_t flags) {
    if (state_ == nullptr || state_->prepared) return;
    state_->prepared = true;
    state_->alwaysVisible = (flags & kPrepareAlwaysVisible) != 0 ? 0xFFFFFFFFu : 0u;
    GatherPrepareDrawLists(*state_);
    GatherPrepareCullViews(*state_);
}

GatherInstanceRecord* RenderingPassGatherer::RegisterInstance(ModelInstance* instance, uint32_t sortList,
                                                              uint32_t viewMask) {
    if (state_ == nullptr || instance == nullptr || state_->count >= state_->capacity ||
        sortList >= state_->sortListCount) {
        return nullptr;
    }
    const uint32_t index = state_->count;
    state_->instances[index] = instance;
    GatherInstanceRecord& record = state_->records[index];
    record = {};
    record.sortList = static_cast<uint8_t>(sortList);
    record.instance = instance;
    record.viewMask = viewMask;
    for (const auto& source : kRecordFlagSources) {
        if ((instance->flags & source.instanceBit) != 0) record.flags |= source.recordBit;
    }
    const uint32_t slice = instance->modelData != nullptr
                               ? instance->modelData->GetSequenceId() & (RenderingPassGatherState::kSliceCount - 1)
                               : 0;
    record.sliceNext = state_->slices[slice];
    state_->slices[slice] = &record;
    state_->occupiedSlices |= uint64_t{1} << slice;
    ++state_->count;
    return &record;
}

void RenderingPassGatherer::RunSerial() {
    RenderingPassGatherState& state = *state_;
    if (state.occludersOn != 0) {
        for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherCollectOccluders(state, s);
        for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherRasterizeOccluders(state, s);
    }
    for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherCullSegment(state, s);
    for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherCountSegment(state, s);
    GatherCullingEnd(state);
    for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherBuildShareSegment(state, s);
    for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherDrawInfoSegment(state, s);
    // Large cells are sorted here with the others, so the large sort finds nothing.
    for (uint32_t p = 0; p < state.drawListCount; ++p) {
        for (uint32_t j = 0; j < state.sortListCount; ++j) GatherSortCell(state, p, j);
    }
    state.largeLength = 0;
    for (uint32_t s = 0; s < kGatherSegmentCount; ++s) GatherLargeSortSegment(state, s);
    GatherAllFinish(state);
}

void RenderingPassGatherer::GatherRenderingPass(void* context, uint32_t flags) {
    if (state_ == nullptr) return;
    if (!state_->prepared) Prepare(flags);
    if ((flags & kGatherOnJobs) == 0 || !wolm::IsJobSystemInitialized()) {
        RunSerial();
    } else {
        wolm::MTSimpleJobJoint* finish = wolm::rkMTSimpleJobCreateFinishSignal("gatherRenderingPassJoint finish");
        wolm::rkMTSimpleJobJointLock(finish);
        BuildJobGraph(finish);
        wolm::rkMTSimpleJobJointUnlock(finish);
        wolm::rkMTSimpleJobBlockUntilSignal(finish);
        wolm::rkMTSimpleJobJointRelease(finish);
    }
    if (context != nullptr) FlushParameterBuild(context);
}

void RenderingPassGatherer::BuildJobGraph(wolm::MTSimpleJobJoint* finish) {
    if (state_ == nullptr || finish == nullptr) return;
    RenderingPassGatherState& state = *state_;
    using wolm::rkMTSimpleJobCreateJoint;
    wolm::MTSimpleJobJoint* p = rkMTSimpleJobCreateJoint("gatherRenderingPassJoint pre finish");
    wolm::MTSimpleJobJoint* b = rkMTSimpleJobCreateJoint("jointAfterBuildExec");
    wolm::MTSimpleJobJoint* l = rkMTSimpleJobCreateJoint("jointAfterPrepareLargeSortExec");
    wolm::MTSimpleJobJoint* c1 = rkMTSimpleJobCreateJoint("jointAfterCullingExec");
    wolm::MTSimpleJobJoint* c2 = rkMTSimpleJobCreateJoint("jointAfterCullingExec2");
    wolm::MTSimpleJobJoint* c3 = rkMTSimpleJobCreateJoint("jointAfterCullingExec3");
    wolm::MTSimpleJobJoint* c4 = rkMTSimpleJobCreateJoint("jointAfterCullingExec4");
    wolm::MTSimpleJobJoint* s = rkMTSimpleJobCreateJoint("jointAfterSetupParameter");
    for (wolm::MTSimpleJobJoint* joint : {p, b, l, c1, c2, c3, c4, s}) wolm::rkMTSimpleJobJointLock(joint);

    const uint32_t cellCount = state.drawListCount * state.sortListCount;
    AddStageJobs("ExecMTAllFinishCall", &RunStageJob<AllFinishStage>, state, 1, finish, p, 0);
    AddStageJobs("ExecLargeSortSegCall", &RunStageJob<GatherLargeSortSegment>, state, kGatherSegmentCount, p, l, 0);
    AddStageJobs("ExecSortCall", &RunStageJob<SortStage>, state, cellCount, p, b, 1);
    AddStageJobs("PrepareLargeSortCall", &RunStageJob<PrepareLargeSortStage>, state, cellCount, l, b, 0);
    AddStageJobs("ExecBuildShareSegCall", &RunStageJob<GatherBuildShareSegment>, state, kGatherSegmentCount, p, s,
                 1);
    AddStageJobs("ExecGatherDrawInfoSegCall", &RunStageJob<GatherDrawInfoSegment>, state, kGatherSegmentCount, b, s,
                 0);
    AddStageJobs("ExecCullingEnd", &RunStageJob<CullingEndStage>, state, 1, s, c1, 0);
    AddStageJobs("ExecPreAfterModelCullingSegCall", &RunStageJob<GatherCountSegment>, state, kGatherSegmentCount, c1,
                 c2, 0);
    if (state.occludersOn != 0) {
        AddStageJobs("ExecModelCullingSegCall", &RunStageJob<GatherCullSegment>, state, kGatherSegmentCount, c2, c3,
                     0);
        AddStageJobs("ExecModelOccluderRasterSegCall", &RunStageJob<GatherRasterizeOccluders>, state,
                     kGatherSegmentCount, c3, c4, 0);
        AddStageJobs("ExecModelOccluderSegCall", &RunStageJob<GatherCollectOccluders>, state, kGatherSegmentCount, c4,
                     nullptr, 0);
    } else {
        AddStageJobs("ExecModelCullingSegCall", &RunStageJob<GatherCullSegment>, state, kGatherSegmentCount, c2,
                     nullptr, 0);
    }
    for (wolm::MTSimpleJobJoint* joint : {s, c4, c3, c2, c1, l, b, p}) wolm::rkMTSimpleJobJointUnlock(joint);
}

void RenderingPassGatherer::FlushParameterBuild(void* context) {
    if (state_ == nullptr || state_->builder == nullptr || state_->buildHandle == 0) return;
    state_->builder->Build(state_->buildHandle, *state_->main, 0, 1);
    state_->builder->HandOver(state_->buildHandle, context);
}

const DrawEntry* RenderingPassGatherer::GetSortedEntries(uint32_t drawList, uint32_t sortList) const {
    const GatherCell* cell = FindCell(drawList, sortList);
    if (cell == nullptr || state_->entries == nullptr) return nullptr;
    return state_->entries + cell->first[0];
}

uint32_t RenderingPassGatherer::GetSortedEntryCount(uint32_t drawList, uint32_t sortList) const {
    const GatherCell* cell = FindCell(drawList, sortList);
    return cell != nullptr ? cell->total[0] : 0;
}

uint32_t RenderingPassGatherer::GetSortedEntryFirst(uint32_t drawList, uint32_t sortList) const {
    const GatherCell* cell = FindCell(drawList, sortList);
    return cell != nullptr ? cell->first[0] : 0;
}

wolm::MTSimpleJobJoint* RenderingPassGatherer::GetCellJoint(uint32_t drawList, uint32_t sortList) const {
    const GatherCell* cell = FindJointCell(drawList, sortList);
    return cell != nullptr ? cell->joint : nullptr;
}

OcclusionBuffer* RenderingPassGatherer::GetOcclusionBuffer(uint32_t cullView) const {
    if (state_ == nullptr || cullView >= state_->cullViewCount) return nullptr;
    if ((state_->occludersOn >> cullView & 1u) == 0) return nullptr;
    return &state_->occlusionBuffers[cullView];
}

}  // namespace rk::vadrel
