#include "engine/core/thread/thread.h"

#include <atomic>

#include "platform/os/processor.h"

namespace qel::fnd {
namespace {

constexpr uint32_t kNoProcessor = 0xFFFFFFFFu;

std::atomic<uint32_t> g_mainThreadId{0};
std::atomic<uint32_t> g_mainThreadProcessor{kNoProcessor};

}  // namespace

Thread::~Thread() {
    if (handle_ != nullptr) {
        WaitAndClose();
    }
}

uint64_t Thread::StackSizeFor(uint64_t requested) {
    const uint64_t size = requested < kMinimumStackSize ? kMinimumStackSize : requested;
    return (size + 15) & ~uint64_t{15};
}

uint64_t Thread::AffinityMaskFor(int32_t processor) {
    const uint64_t active = GetActiveProcessorMask();
    const uint64_t wanted =
        processor >= 0 && processor < 64 ? uint64_t{1} << processor : active;
    return (wanted & active) != 0 ? wanted : active;
}

uint32_t Thread::StartRoutine(void* self) {
    auto* thread = static_cast<Thread*>(self);
    int32_t result = 0;
    if (thread->entry_ != nullptr) {
        result = thread->entry_(thread->argument_);
    }
    thread->running_.store(0, std::memory_order_release);
    return static_cast<uint32_t>(result);
}

void Thread::Create(uint64_t stackSize, Entry entry, uint64_t argument, int32_t priority,
                    int32_t processor, const char* name) {
    if (handle_ != nullptr) {
        return;
    }
    BeginCreate(stackSize, entry, argument, priority, processor, name);
    AwaitStart();
}

void Thread::AwaitStart() { platform::os::WaitForThreadStart(handle_); }

void Thread::BeginCreate(uint64_t stackSize, Entry entry, uint64_t argument, int32_t priority,
                         int32_t processor, const char* name) {
    if (handle_ != nullptr) {
        return;
    }
    entry_ = entry;
    argument_ = argument;
    running_.store(1, std::memory_order_release);

    // Held at its start gate until name, affinity and priority are in place.
    handle_ = platform::os::BeginCreateThread(StackSizeFor(stackSize), &Thread::StartRoutine, this, true);
    if (handle_ == nullptr) {
        // No thread will ever clear the flag; a loop polling HasFinished must not wait forever.
        running_.store(0, std::memory_order_release);
        return;
    }
    platform::os::SetThreadName(handle_, name != nullptr ? name : kDefaultName);
    platform::os::SetThreadAffinityMask(handle_, AffinityMaskFor(processor));
    platform::os::SetThreadPriority(handle_, priority);
    platform::os::ResumeThread(handle_);
}

bool Thread::HasFinished() const { return running_.load(std::memory_order_acquire) == 0; }

int32_t Thread::Join() {
    running_.store(0, std::memory_order_release);
    if (handle_ == nullptr) {
        return 0;
    }
    platform::os::WaitForThread(handle_, platform::os::kInfinite);
    uint32_t exitCode = 0;
    platform::os::GetExitCodeThread(handle_, &exitCode);
    platform::os::CloseThread(handle_);
    handle_ = nullptr;
    return static_cast<int32_t>(exitCode);
}

void Thread::WaitAndClose() { Join(); }

void RecordMainThread() {
    g_mainThreadId.store(platform::os::GetCurrentThreadId());
    g_mainThreadProcessor.store(platform::os::GetCurrentProcessorNumber());
}

void ClearMainThread() {
    g_mainThreadId.store(0);
    g_mainThreadProcessor.store(kNoProcessor);
}

uint32_t GetMainThreadId() { return g_mainThreadId.load(); }
uint32_t GetMainThreadProcessor() { return g_mainThreadProcessor.load(); }

uint64_t GetActiveProcessorMask() { return platform::os::GetActiveProcessorMask(); }
uint32_t GetProcessorCount() { return platform::os::GetProcessorCount(); }
uint32_t GetCurrentProcessorNumber() { return platform::os::GetCurrentProcessorNumber(); }
uint32_t GetCurrentThreadId() { return platform::os::GetCurrentThreadId(); }

}  // namespace qel::fnd
