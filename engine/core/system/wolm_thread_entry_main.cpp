#include "engine/core/system/wolm_thread_entry_main.h"

#include <cstring>
#include <new>

#include "engine/core/system/wolm_debug.h"
#include "engine/core/system/wolm_object.h"
#include "platform/os/interlocked.h"

namespace rk::wolm {

namespace {
constexpr const char* kDefaultThreadName = "WolmThread";
constexpr int32_t kDefaultThreadPriority = 1;  // above normal
}  // namespace

CWolmThreadEntryMain* CWolmThreadEntryMain::CreateThread(const WolmThreadParams& params) {
    CWolmThreadEntryMain* thread = BeginCreateThread(params);
    if (thread != nullptr) {
        thread->AwaitStart();
    }
    return thread;
}

void CWolmThreadEntryMain::AwaitStart() { threadId_ = platform::os::WaitForThreadStart(handle_); }

CWolmThreadEntryMain* CWolmThreadEntryMain::BeginCreateThread(const WolmThreadParams& params) {
    void* buffer = WolmObjectNew(sizeof(CWolmThreadEntryMain));
    if (buffer == nullptr) {
        return nullptr;
    }
    std::memset(buffer, 0, sizeof(CWolmThreadEntryMain));
    auto* thread = new (buffer) CWolmThreadEntryMain(params.entry, params.argument);
    WOLM_CHECK_AS(static_cast<void*>(thread) == buffer, "(void*)pthreaddata == pbuftop",
                  "rk::wolm::CWolmThreadEntryMain::CreateThread");

    platform::os::ThreadHandle handle =
        platform::os::BeginCreateThread(params.stackSize, &CWolmThreadEntryMain::StartRoutine, thread, true);
    if (handle == nullptr) {
        thread->~CWolmThreadEntryMain();
        WolmObjectDelete(buffer);
        return nullptr;
    }
    thread->handle_ = handle;
    if (params.name != nullptr) {
        WolmSetThreadName(thread, params.name);
    }
    platform::os::SetThreadPriority(handle, params.priority);
    if (params.startSuspended) {
        platform::os::InterlockedStore32(&thread->state_, kStateSuspended);
    } else {
        platform::os::InterlockedStore32(&thread->state_, kStateRunning);
        platform::os::InterlockedStore32(&thread->released_, 1);
        platform::os::ResumeThread(handle);
    }
    return thread;
}

uint32_t CWolmThreadEntryMain::StartRoutine(void* self) {
    auto* thread = static_cast<CWolmThreadEntryMain*>(self);
    // Released, not "still running": a join that follows a start at once must not keep the
    // entry from running.
    if (platform::os::InterlockedLoad32(&thread->released_) == 0) {
        return kExitCodeNeverStarted;
    }
    return static_cast<uint32_t>(thread->entry_(thread->argument_));
}

uint32_t CWolmThreadEntryMain::GetState() const {
    return platform::os::InterlockedLoad32(&state_);
}

bool CWolmThreadEntryMain::Start() {
    if (platform::os::InterlockedCompareExchange32(&state_, kStateRunning, kStateSuspended) !=
        kStateSuspended) {
        return false;
    }
    platform::os::InterlockedStore32(&released_, 1);
    platform::os::ResumeThread(handle_);
    return true;
}

bool CWolmThreadEntryMain::Join(uint32_t /*timeoutMs*/) {
    const uint32_t state = GetState();
    if (state == kStateNone || state == kStateJoined) {
        return false;
    }
    const uint32_t previous = platform::os::InterlockedExchange32(&state_, kStateJoined);
    if (previous == kStateSuspended) {
        platform::os::ResumeThread(handle_);
    }
    platform::os::WaitForThread(handle_, platform::os::kInfinite);
    uint32_t exitCode = 0;
    platform::os::GetExitCodeThread(handle_, &exitCode);
    exitCode_ = exitCode;
    platform::os::CloseThread(handle_);
    handle_ = nullptr;
    return true;
}

CWolmThreadEntryMain::~CWolmThreadEntryMain() { Join(0); }

namespace {

WolmThreadParams MakeParams(uint32_t stackSize, WolmThreadEntry entry, void* argument, bool startSuspended,
                            uint32_t processor, const char* name) {
    WolmThreadParams params{};
    params.entry = entry;
    params.argument = argument;
    params.name = name != nullptr ? name : kDefaultThreadName;
    params.priority = kDefaultThreadPriority;
    params.stackSize = stackSize;
    params.processor = processor;
    params.startSuspended = startSuspended;
    return params;
}

}  // namespace

CWolmThreadEntryMain* WolmCreateThread(uint32_t stackSize, WolmThreadEntry entry, void* argument,
                                       bool startSuspended, uint32_t* threadId,
                                       uint32_t processor, const char* name) {
    CWolmThreadEntryMain* thread =
        CWolmThreadEntryMain::CreateThread(MakeParams(stackSize, entry, argument, startSuspended, processor, name));
    if (thread != nullptr && threadId != nullptr) {
        *threadId = thread->GetThreadId();
    }
    return thread;
}

CWolmThreadEntryMain* WolmBeginCreateThread(uint32_t stackSize, WolmThreadEntry entry, void* argument,
                                            bool startSuspended, uint32_t processor, const char* name) {
    return CWolmThreadEntryMain::BeginCreateThread(
        MakeParams(stackSize, entry, argument, startSuspended, processor, name));
}

uint32_t WolmAwaitThreadStart(CWolmThreadEntryMain* thread) {
    if (thread == nullptr) {
        return 0;
    }
    thread->AwaitStart();
    return thread->GetThreadId();
}

void WolmSetThreadName(CWolmThreadEntryMain* thread, const char* name) {
    if (thread != nullptr && name != nullptr) {
        platform::os::SetThreadName(thread->GetHandle(), name);
    }
}

bool WolmStartThread(CWolmThreadEntryMain* thread) {
    return thread != nullptr && thread->Start();
}

bool WolmSetThreadPriority(CWolmThreadEntryMain* thread, int32_t priority) {
    return thread != nullptr && platform::os::SetThreadPriority(thread->GetHandle(), priority);
}

bool WolmJoinThread(CWolmThreadEntryMain* thread) {
    return thread != nullptr && thread->Join(platform::os::kInfinite);
}

uint32_t GetCurrentThreadId() { return platform::os::GetCurrentThreadId(); }

}  // namespace rk::wolm
