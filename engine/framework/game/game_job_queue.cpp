#include "engine/framework/game/game_job_queue.h"

#include <cstring>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"

namespace rk::game {
namespace {

struct JobPayloadHead {
    GameJobQueue* queue;
};
constexpr uint32_t kDescriptorOffset = sizeof(JobPayloadHead);
static_assert(kDescriptorOffset + GameJobQueue::kMaxDescriptorSize <= rk::wolm::kJobPayloadSize);

}  // namespace

GameJobQueue::GameJobQueue(qel::fnd::IAllocator* allocator) : allocator_(allocator) {
    (void)EnsureSignal();
}

GameJobQueue::~GameJobQueue() {
    WaitAll();
    if (finishSignal_ != nullptr) {
        if (rk::wolm::IsJobSystemInitialized()) {
            // Unlocking the idle signal fires it, which sets the event its release expects.
            rk::wolm::rkMTSimpleJobJointUnlock(finishSignal_);
            rk::wolm::rkMTSimpleJobJointRelease(finishSignal_);
        }
        finishSignal_ = nullptr;
    }
}

bool GameJobQueue::EnsureSignal() {
    if (finishSignal_ != nullptr) {
        return true;
    }
    if (!rk::wolm::IsJobSystemInitialized()) {
        return false;
    }
    finishSignal_ = rk::wolm::rkMTSimpleJobCreateFinishSignal(name_);
    if (finishSignal_ == nullptr) {
        return false;
    }
    // Held locked while jobs may be pushed, so it cannot fire before WaitAll lets it.
    rk::wolm::rkMTSimpleJobJointLock(finishSignal_);
    return true;
}

void GameJobQueue::SetJobKind(uint8_t kind, const JobKind& entry) {
    if (kind < kKindCount) {
        kinds_[kind] = entry;
    }
}

bool GameJobQueue::PushJob(const void* descriptor) {
    if (descriptor == nullptr) {
        return false;
    }
    GameJobHeader header;
    std::memcpy(&header, descriptor, sizeof(header));
    if (header.kind >= kKindCount || kinds_[header.kind].handler == nullptr ||
        header.size < sizeof(GameJobHeader) || header.size > kMaxDescriptorSize || !EnsureSignal()) {
        return false;
    }
    rk::wolm::MTSimpleJob* job = rk::wolm::rkMTSimpleJobAllocate();
    if (job == nullptr) {
        return false;
    }
    const JobPayloadHead head{this};
    std::memcpy(job->Payload, &head, sizeof(head));
    std::memcpy(job->Payload + kDescriptorOffset, descriptor, header.size);
    job->Function = &GameJobQueue::RunJob;
    job->Name = name_;
    rk::wolm::rkMTSimpleJobBind(job, finishSignal_);
    rk::wolm::rkMTSimpleJobEntryInternal(job, 0);
    ++jobsPushed_;
    return true;
}

void GameJobQueue::RunJob(rk::wolm::MTSimpleJob* job) {
    JobPayloadHead head;
    std::memcpy(&head, job->Payload, sizeof(head));
    const void* descriptor = job->Payload + kDescriptorOffset;
    GameJobHeader header;
    std::memcpy(&header, descriptor, sizeof(header));
    const JobKind& kind = head.queue->kinds_[header.kind];
    kind.handler(head.queue, descriptor);
    if (kind.completion != nullptr) {
        kind.completion(head.queue, descriptor);
    }
}

void GameJobQueue::WaitAll() {
    if (jobsPushed_ == 0 || finishSignal_ == nullptr) {
        return;
    }
    jobsPushed_ = 0;
    rk::wolm::rkMTSimpleJobJointUnlock(finishSignal_);
    rk::wolm::rkMTSimpleJobBlockUntilSignal(finishSignal_);
    rk::wolm::rkMTSimpleJobJointLock(finishSignal_);
}

}  // namespace rk::game
