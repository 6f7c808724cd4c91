#include "engine/anim/pose/pose_job_dispatcher.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"

namespace rk::anim {

namespace {

void ResolvePose(void* object, void* argument) {
    (void)argument;
    static_cast<SkeletonPose*>(object)->ResolveModelTransforms();
}

void SampleBlend(void* object, void* argument) {
    static_cast<LayerMixer*>(object)->Evaluate(static_cast<SkeletonPose*>(argument));
}

// A job's payload: the entry count, then the entries.
constexpr size_t kEntryOffset = sizeof(uint64_t);
static_assert(kEntryOffset + PoseJobDispatcher::kMaxBatch * sizeof(PoseJobDispatcher::Entry) <= wolm::kJobPayloadSize);

template <PoseJobDispatcher::Body kBody>
void RunBatch(wolm::MTSimpleJob* job) {
    uint32_t count = 0;
    std::memcpy(&count, job->Payload, sizeof(count));
    for (uint32_t i = 0; i < count; ++i) {
        PoseJobDispatcher::Entry entry;
        std::memcpy(&entry, job->Payload + kEntryOffset + i * sizeof(entry), sizeof(entry));
        kBody(entry.object, entry.argument);
    }
}

}  // namespace

PoseJobDispatcher::PoseJobDispatcher(qel::fnd::IAllocator* allocator, const char* name, Body body,
                                     JobFunction runBatch)
    : fnd::ReferencedObject(allocator), name_(name), body_(body), runBatch_(runBatch) {}

void PoseJobDispatcher::Dispatch(const Entry* entries, int32_t count, int32_t batchSize) {
    lastJobCount_ = 0;
    if (!useJobs_ || wolm::GetJobSystem() == nullptr || count <= 0) {
        for (int32_t i = 0; i < count; ++i) body_(entries[i].object, entries[i].argument);
        return;
    }
    const int32_t batch = std::clamp(batchSize, 1, kMaxBatch);
    wolm::MTSimpleJobJoint* finish = wolm::rkMTSimpleJobCreateFinishSignal(name_);
    // Held locked until the last job is pushed, so that an early job cannot fire it.
    wolm::rkMTSimpleJobJointLock(finish);
    for (int32_t first = 0; first < count; first += batch) {
        const auto n = static_cast<uint32_t>(std::min(batch, count - first));
        wolm::MTSimpleJob* job = wolm::rkMTSimpleJobAllocate();
        job->Function = runBatch_;
        job->Name = name_;
        std::memcpy(job->Payload, &n, sizeof(n));
        std::memcpy(job->Payload + kEntryOffset, entries + first, n * sizeof(Entry));
        wolm::rkMTSimpleJobBind(job, finish);
        wolm::rkMTSimpleJobEntryInternal(job, 0);
        ++lastJobCount_;
    }
    wolm::rkMTSimpleJobJointUnlock(finish);
    wolm::rkMTSimpleJobBlockUntilSignal(finish);
    wolm::rkMTSimpleJobJointRelease(finish);
}

int32_t CalcPoseBatchSize(int32_t count) { return std::min(std::max(2, count / 4), PoseJobDispatcher::kMaxBatch); }

PoseJobDispatcher* CreateCalcPoseDispatcher(qel::fnd::IAllocator* allocator) {
    auto* dispatcher = new (allocator) PoseJobDispatcher(allocator, "SMTCalcPoseElement", &ResolvePose, &RunBatch<&ResolvePose>);
    if (dispatcher != nullptr) dispatcher->AddRef();
    return dispatcher;
}

PoseJobDispatcher* CreateSampleBlendDispatcher(qel::fnd::IAllocator* allocator) {
    auto* dispatcher = new (allocator) PoseJobDispatcher(allocator, "SampleBlend", &SampleBlend, &RunBatch<&SampleBlend>);
    if (dispatcher != nullptr) dispatcher->AddRef();
    return dispatcher;
}

void DispatchCalcPose(PoseJobDispatcher* dispatcher, SkeletonPose* const* poses, int32_t count,
                      PoseJobDispatcher::Entry* scratch) {
    for (int32_t i = 0; i < count; ++i) scratch[i] = {poses[i], nullptr};
    dispatcher->Dispatch(scratch, count, CalcPoseBatchSize(count));
}

void DispatchSampleBlend(PoseJobDispatcher* dispatcher, LayerMixer* const* mixers, SkeletonPose* const* poses,
                         int32_t count, PoseJobDispatcher::Entry* scratch) {
    for (int32_t i = 0; i < count; ++i) scratch[i] = {mixers[i], poses[i]};
    dispatcher->Dispatch(scratch, count, kSampleBlendBatchSize);
}

}  // namespace rk::anim
