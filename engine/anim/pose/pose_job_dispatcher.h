#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::wolm {
struct MTSimpleJob;
}

namespace rk::anim {

class LayerMixer;
class SkeletonPose;

// Runs one pose step over many components on the job threads, a batch of entries per job,
// and waits for all of them; without a job system (or with jobs switched off) the entries
// run in order on the calling thread. Each entry touches only its own pose, so the result
// is the same either way.
class PoseJobDispatcher : public fnd::ReferencedObject {
public:
    static constexpr int32_t kMaxBatch = 13;

    struct Entry {
        void* object;
        void* argument;
    };
    using Body = void (*)(void* object, void* argument);
    using JobFunction = void (*)(wolm::MTSimpleJob* job);

    // `runBatch` runs the entries a job carries through `body`; a job's payload holds the
    // entry count and the entries only, so each body has a job function of its own.
    PoseJobDispatcher(qel::fnd::IAllocator* allocator, const char* name, Body body, JobFunction runBatch);

    void SetUseJobs(bool use) { useJobs_ = use; }
    [[nodiscard]] bool UsesJobs() const { return useJobs_; }
    // Jobs pushed by the last Dispatch (0 when it ran serially).
    [[nodiscard]] int32_t GetLastJobCount() const { return lastJobCount_; }

    void Dispatch(const Entry* entries, int32_t count, int32_t batchSize);

private:
    const char* name_;
    Body body_;
    JobFunction runBatch_;
    bool useJobs_ = true;
    int32_t lastJobCount_ = 0;
};

// Model-transform resolution: batches of a quarter of the list, at least 2, at most 13.
[[nodiscard]] int32_t CalcPoseBatchSize(int32_t count);
inline constexpr int32_t kSampleBlendBatchSize = 2;

// The two dispatchers the animation manager keeps: entries (pose, unused) and
// (mixer, pose).
[[nodiscard]] PoseJobDispatcher* CreateCalcPoseDispatcher(qel::fnd::IAllocator* allocator);
[[nodiscard]] PoseJobDispatcher* CreateSampleBlendDispatcher(qel::fnd::IAllocator* allocator);
void DispatchCalcPose(PoseJobDispatcher* dispatcher, SkeletonPose* const* poses, int32_t count,
                      PoseJobDispatcher::Entry* scratch);
void DispatchSampleBlend(PoseJobDispatcher* dispatcher, LayerMixer* const* mixers, SkeletonPose* const* poses,
                         int32_t count, PoseJobDispatcher::Entry* scratch);

}  // namespace rk::anim
