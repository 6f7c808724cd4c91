#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::wolm {
struct MTSimpleJob;
struct MTSimpleJobJoint;
}  // namespace rk::wolm

namespace rk::game {

// The head of every job descriptor: its kind and its size in bytes.
struct GameJobHeader {
    uint8_t kind = 0;
    uint8_t reserved = 0;
    uint16_t size = 0;
};
static_assert(sizeof(GameJobHeader) == 4);

// The game's job dispatcher over the simple job system: descriptors are copied into jobs,
// each job runs the handler of its kind on a worker (or on the waiting main thread), and
// WaitAll blocks until every job pushed since the last wait has finished.
class GameJobQueue {
public:
    using Handler = void (*)(GameJobQueue* queue, const void* descriptor);
    using Completion = void (*)(GameJobQueue* queue, const void* descriptor);

    struct JobKind {
        Handler handler = nullptr;
        Completion completion = nullptr;
    };

    static constexpr uint32_t kKindCount = 4;
    // What a job's payload holds besides the queue pointer.
    static constexpr uint32_t kMaxDescriptorSize = 208;

    explicit GameJobQueue(qel::fnd::IAllocator* allocator);
    virtual ~GameJobQueue();
    GameJobQueue(const GameJobQueue&) = delete;
    GameJobQueue& operator=(const GameJobQueue&) = delete;

    void SetJobKind(uint8_t kind, const JobKind& entry);
    // Copies the descriptor into a new job and starts it. False (nothing started) when
    // there is no job system, the kind has no handler or the descriptor does not fit.
    bool PushJob(const void* descriptor);
    // Blocks until every job pushed since the last wait has run; the caller runs queued
    // jobs meanwhile. Nothing happens when no job was pushed.
    void WaitAll();

    [[nodiscard]] uint32_t GetJobsPushed() const { return jobsPushed_; }
    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }

private:
    static void RunJob(rk::wolm::MTSimpleJob* job);
    bool EnsureSignal();

    qel::fnd::IAllocator* allocator_;
    rk::wolm::MTSimpleJobJoint* finishSignal_ = nullptr;
    uint32_t jobsPushed_ = 0;
    const char* name_ = "GameJobQueue";
    JobKind kinds_[kKindCount];
};

}  // namespace rk::game
