#pragma once
#include <atomic>
#include <cstdint>

#include "platform/os/thread.h"

namespace qel::fnd {

// A named worker thread with a stack size, priority and processor affinity. Its owner asks
// it to stop and waits for it with Join; an entry that loops polls HasFinished to notice.
class Thread {
public:
    using Entry = int32_t (*)(uint64_t argument);

    static constexpr uint64_t kMinimumStackSize = 0x10000;
    static constexpr const char* kDefaultName = "qelThread";

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread: entry(argument) runs on it (nothing when entry is null). A processor
    // of 0 or more pins the thread to it; a negative one, or one this process may not use,
    // leaves it on every active processor. Nothing happens when a thread already exists.
    // Creation failure is not reported: the object then has no thread and Join answers 0.
    void Create(uint64_t stackSize, Entry entry, uint64_t argument, int32_t priority,
                int32_t processor, const char* name);
    // Create in two halves, so that an owner starting several threads waits for their first
    // runs side by side: BeginCreate returns before the thread has run, and AwaitStart (which
    // must follow before anything else is done with the thread) waits for that run.
    void BeginCreate(uint64_t stackSize, Entry entry, uint64_t argument, int32_t priority,
                     int32_t processor, const char* name);
    void AwaitStart();

    // True once entry has returned or the owner has asked the thread to stop.
    [[nodiscard]] bool HasFinished() const;

    // Asks the thread to stop, waits for it without limit and closes it. Answers the exit
    // code (entry's result; 0 when there was no thread). The object may then be created again.
    int32_t Join();
    void WaitAndClose();

    [[nodiscard]] bool HasThread() const { return handle_ != nullptr; }
    [[nodiscard]] platform::os::ThreadHandle GetHandle() const { return handle_; }

    // The stack a request gets: at least kMinimumStackSize, rounded up to 16 bytes.
    [[nodiscard]] static uint64_t StackSizeFor(uint64_t requested);
    // The processors a thread asked to run on `processor` is given.
    [[nodiscard]] static uint64_t AffinityMaskFor(int32_t processor);

private:
    static uint32_t StartRoutine(void* self);

    platform::os::ThreadHandle handle_ = nullptr;
    Entry entry_ = nullptr;
    uint64_t argument_ = 0;
    std::atomic<uint8_t> running_{0};
};

// The main thread's id and the processor it ran on when it was recorded.
void RecordMainThread();
void ClearMainThread();
[[nodiscard]] uint32_t GetMainThreadId();          // 0 when none is recorded
[[nodiscard]] uint32_t GetMainThreadProcessor();   // all ones when none is recorded

[[nodiscard]] uint64_t GetActiveProcessorMask();
[[nodiscard]] uint32_t GetProcessorCount();
[[nodiscard]] uint32_t GetCurrentProcessorNumber();
[[nodiscard]] uint32_t GetCurrentThreadId();

}  // namespace qel::fnd
