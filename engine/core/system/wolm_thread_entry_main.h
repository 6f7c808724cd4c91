#pragma once
#include <cstdint>

#include "engine/core/system/wolm_object_base.h"
#include "platform/os/thread.h"

namespace rk::wolm {

// Entry of a runtime thread; the low 32 bits of its result are the thread's exit code.
using WolmThreadEntry = uint64_t (*)(void* argument);

struct WolmThreadParams {
    WolmThreadEntry entry;
    void* argument;
    const char* name;     // may be null
    int32_t priority;     // on the engine's scale (platform/os/thread.h)
    uint32_t stackSize;
    uint32_t processor;   // carried for the caller's bookkeeping; threads are not pinned
    bool startSuspended;
};

// A runtime thread: created held at its start gate, named, given a priority, started, and
// joined. Joining a thread that never started lets it end without running its entry.
class CWolmThreadEntryMain final : public WolmObjectBase {
public:
    enum State : uint32_t {
        kStateNone = 0,
        kStateSuspended = 1,
        kStateRunning = 2,
        kStateJoined = 3,
    };
    static constexpr uint64_t kExitCodeNotJoined = 0x10000;
    static constexpr uint32_t kExitCodeNeverStarted = 0xFFFFFFFFu;

    // Null when the thread cannot be made; nothing is left behind then.
    [[nodiscard]] static CWolmThreadEntryMain* CreateThread(const WolmThreadParams& params);
    // CreateThread in two halves, so that an owner starting several threads waits for their
    // first runs side by side: until AwaitStart (which must follow before anything but naming,
    // a priority and Start) the thread's id is 0.
    [[nodiscard]] static CWolmThreadEntryMain* BeginCreateThread(const WolmThreadParams& params);
    void AwaitStart();

    bool IsReleasable() override { return true; }
    // Waits for the thread without limit (the time-out is not used); false when there is no
    // thread or it was joined already.
    bool Join(uint32_t timeoutMs) override;
    ~CWolmThreadEntryMain() override;

    bool Start();
    [[nodiscard]] uint32_t GetState() const;
    [[nodiscard]] uint32_t GetThreadId() const { return threadId_; }
    [[nodiscard]] uint64_t GetExitCode() const { return exitCode_; }
    [[nodiscard]] platform::os::ThreadHandle GetHandle() const { return handle_; }

private:
    CWolmThreadEntryMain(WolmThreadEntry entry, void* argument)
        : entry_(entry), argument_(argument) {}
    static uint32_t StartRoutine(void* self);

    platform::os::ThreadHandle handle_ = nullptr;
    uint32_t threadId_ = 0;
    volatile uint32_t state_ = kStateNone;
    volatile uint32_t released_ = 0;  // set once the thread is let through its start gate
    uint64_t exitCode_ = kExitCodeNotJoined;
    WolmThreadEntry entry_;
    void* argument_;
};

// Fills the creation request with priority "above normal" and the name (or "WolmThread"),
// creates the thread and writes its id when `threadId` is not null.
[[nodiscard]] CWolmThreadEntryMain* WolmCreateThread(uint32_t stackSize, WolmThreadEntry entry,
                                                     void* argument, bool startSuspended,
                                                     uint32_t* threadId, uint32_t processor,
                                                     const char* name);
// WolmCreateThread in two halves (see CWolmThreadEntryMain::BeginCreateThread): the await
// answers the thread's id (0 for null).
[[nodiscard]] CWolmThreadEntryMain* WolmBeginCreateThread(uint32_t stackSize, WolmThreadEntry entry, void* argument,
                                                          bool startSuspended, uint32_t processor, const char* name);
uint32_t WolmAwaitThreadStart(CWolmThreadEntryMain* thread);
void WolmSetThreadName(CWolmThreadEntryMain* thread, const char* name);
// Starts a thread held at its start gate; false in any other state.
bool WolmStartThread(CWolmThreadEntryMain* thread);
bool WolmSetThreadPriority(CWolmThreadEntryMain* thread, int32_t priority);
bool WolmJoinThread(CWolmThreadEntryMain* thread);
[[nodiscard]] uint32_t GetCurrentThreadId();

}  // namespace rk::wolm
