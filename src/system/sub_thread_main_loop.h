#pragma once
#include <atomic>
#include <cstdint>

#include "platform/os/semaphore.h"
#include "src/system/critical_section_obj.h"
#include "src/system/thread_obj.h"

// While the main thread blocks in a file call, a second thread keeps a minimal frame going
// (the frame-time monitor, then an 8 ms sleep) as long as a loading screen or the save icon
// shows. Every blocking call is announced with Request and ended with Release. The loop
// tells the main thread from others by a lock that the main thread holds for the loop's
// whole life.
namespace SubThreadMainLoop {

constexpr uint32_t kSectionTag = 0xAC023DF0u;
constexpr uint32_t kSlotCount = 16;
constexpr int32_t kKindCount = 2;
// The loop's sleep while it waits for a frame to be due, and its sleep after each frame.
constexpr uint32_t kIdleSleepMs = 4;
constexpr uint32_t kFrameSleepMs = 8;

// The loop's wake-up semaphore (count 0..256): released once per announced section.
class LocalSemaphore {
public:
    static constexpr const char* kName = "Sub Thread Main loop";
    static constexpr int32_t kMaximum = 256;
    LocalSemaphore() : handle_(platform::os::CreateSemaphore(0, kMaximum)) {}
    ~LocalSemaphore() { platform::os::CloseSemaphore(handle_); }
    LocalSemaphore(const LocalSemaphore&) = delete;
    LocalSemaphore& operator=(const LocalSemaphore&) = delete;
    // A release past the maximum keeps the count there: the loop only needs to wake.
    void Release() { platform::os::ReleaseSemaphore(handle_, 1, nullptr); }
    void Wait() { platform::os::WaitForSemaphore(handle_, platform::os::kInfinite); }

private:
    platform::os::SemaphoreHandle handle_;
};

class ExecuteSubThreadMainLoopBase : public Thread::ThreadObj {
public:
    ExecuteSubThreadMainLoopBase();
    // Stops the loop thread when nothing has stopped it yet.
    ~ExecuteSubThreadMainLoopBase() override;

    // Stops the loop thread: sets quit, wakes it and joins it. The loop thread runs a
    // virtual function of this object, so it must be stopped before destruction begins:
    // the most derived destructor calls this first.
    void Stop();

    [[nodiscard]] uint32_t Request(int32_t kind);
    void Release(uint32_t handle);

    [[nodiscard]] int32_t GetMainBlockedCount() const { return mainBlockedCount_.load(); }
    [[nodiscard]] int32_t GetActiveCount() const { return activeCount_.load(); }
    [[nodiscard]] int32_t GetKindCount(int32_t kind) const { return kindCount_[kind].load(); }
    [[nodiscard]] uint64_t GetFramesRun() const { return framesRun_.load(); }

    // Made by Create on the main thread: takes the main-thread marker and starts the thread.
    bool Start();

protected:
    void Run() override;

private:
    // Not virtual: the loop thread may still call it while the object is being destroyed.
    void RunFrame();
    struct Slot {
        uint8_t used;
        uint8_t fromMainThread;
        int32_t kind;
    };

    bool ShouldRunFrame() const;

    LocalSemaphore semaphore_;
    CriticalSection::CriticalSectionObj requestLock_;
    CriticalSection::CriticalSectionObj mainThreadMarker_;
    CriticalSection::CriticalSectionObj frameLock_;
    std::atomic<int32_t> mainBlockedCount_{0};
    Slot slots_[kSlotCount] = {};
    std::atomic<int32_t> activeCount_{0};
    std::atomic<int32_t> kindCount_[kKindCount] = {};
    std::atomic<uint32_t> quit_{0};
    std::atomic<uint64_t> framesRun_{0};
    bool markerHeld_ = false;
};

class ExecuteSubThreadMainLoop final : public ExecuteSubThreadMainLoopBase {
public:
    ~ExecuteSubThreadMainLoop() override { Stop(); }
};

// The one loop: made once after the legacy layer has started, on the main thread. Null when
// it could not be made.
ExecuteSubThreadMainLoop* Create();
[[nodiscard]] ExecuteSubThreadMainLoop* GetInstance();
// Stops and deletes the loop (the program itself keeps it until it ends; tests and tools
// that start it again use this).
void Destroy();

// Announces a blocking section of kind 0 or 1; 0 when there is no loop, the kind is not
// known or all 16 slots are in use.
[[nodiscard]] uint32_t Request(int32_t kind);
// Ends a section; a handle of 0 or without the tag is ignored. When the main thread's last
// section ends, waits for a loop frame that is running to finish.
void Release(uint32_t handle);

// Whether the save-data icon is showing; registered by the out-game layer.
using SaveIconQuery = bool (*)();
void SetSaveIconQuery(SaveIconQuery query);

// Raises the loading, no-sleep and third counters of the legacy layer for its lifetime.
class ScopedState {
public:
    ScopedState(bool loading, bool noSleep, bool third);
    ~ScopedState();
    ScopedState(const ScopedState&) = delete;
    ScopedState& operator=(const ScopedState&) = delete;

private:
    uint8_t loading_ = 0;
    uint8_t noSleep_ = 0;
    uint8_t third_ = 0;
};

// Lowers (leave) or raises the no-sleep counter; true when it was 0 before the change.
bool LeaveNoSleep(bool leave);

using LoadingCallback = bool (*)();
// Stores the callback and answers the previous one; nothing on this platform calls it.
LoadingCallback SetLoadingCallback(LoadingCallback callback);

// The legacy system layer: start-up, per-frame services and shut-down.
void Initialize();
void UpdateServices();
void Shutdown();

}  // namespace SubThreadMainLoop
