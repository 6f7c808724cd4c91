#include "engine/core/job/rir_simple_job_internal.h"

#include <new>

#include "engine/core/system/wolm_debug.h"
#include "engine/core/system/wolm_object.h"
#include "engine/core/system/wolm_thread_entry_main.h"
#include "platform/os/interlocked.h"
#include "platform/os/processor.h"
#include "platform/os/thread.h"

namespace rk::wolm {

namespace {

RIRSimpleJobInternal* g_JobSystem = nullptr;
uint32_t g_JobSystemCreatorThreadId = 0;

constexpr uint32_t kFirstWorkerProcessor = 2;
constexpr const char* kWorkerNames[RIRJobMemorySystemUtil::kWorkerCount] = {
    "MTBase2", "MTBase3", "MTBase4"};

}  // namespace

RIRSimpleJobInternal::RIRSimpleJobInternal(int32_t workerPriority, JobThreadContext* context)
    : RIRJobMemorySystemUtil(workerPriority, context) {}

uint64_t RIRSimpleJobInternal::WorkerEntry(void* system) {
    static_cast<RIRSimpleJobInternal*>(system)->Run();
    return 1;
}

void RIRSimpleJobInternal::OweWorkers(uint32_t stackSize) {
    for (uint32_t i = 0; i < kWorkerCount; ++i) {
        processorMask_ |= 1u << (kFirstWorkerProcessor + i);
    }
    workerStackSize_ = stackSize;
    workerAffinity_ = platform::os::GetActiveProcessorMask();
    platform::os::InterlockedStore32(&workersOwed_, 1);
}

void RIRSimpleJobInternal::BeginOwedWorkers() {
    for (uint32_t i = 0; i < kWorkerCount; ++i) {
        // Begun one after another and waited for below: their first runs pass side by side.
        threads_[i] = WolmBeginCreateThread(workerStackSize_, &WorkerEntry, this, true,
                                            kFirstWorkerProcessor + i, nullptr);
        WOLM_CHECK_AS(threads_[i] != nullptr, "Threads[idx]",
                      "rk::wolm::RIRJobMemorySystemUtil::InitializeJobMemory");
        if (threads_[i] == nullptr) {
            continue;
        }
        WolmSetThreadName(threads_[i], kWorkerNames[i]);
        // A new thread takes the affinity of the one that makes it, and the first job may come
        // from a thread pinned to one processor: the workers keep the processors of the thread
        // that made the system.
        platform::os::SetThreadAffinityMask(threads_[i]->GetHandle(), workerAffinity_);
        WolmSetThreadPriority(threads_[i], workerPriority_);
        WolmStartThread(threads_[i]);
    }
    for (uint32_t i = 0; i < kWorkerCount; ++i) {
        threadIds_[i] = WolmAwaitThreadStart(threads_[i]);
    }
}

uint32_t RIRSimpleJobInternal::Run() {
    if (context_ != nullptr) {
        context_->ThreadBegin();
    }
    RIRJobMemorySystemUtil::Run();
    if (context_ != nullptr) {
        context_->ThreadEnd();
    }
    return kRunStop;
}

RIRSimpleJobInternal::~RIRSimpleJobInternal() {
    RequestStop();
    for (CWolmThreadEntryMain*& thread : threads_) {
        WolmReleaseIfNotNull(thread);
        thread = nullptr;
    }
    FinalizeJobMemory();
}

void InitializeJobSystem(int32_t workerPriority, JobThreadContext* context, bool createWorkers) {
    if (g_JobSystem != nullptr) {
        g_JobSystem->AddUser();
        return;
    }
    void* storage = WolmObjectNew(sizeof(RIRSimpleJobInternal));
    if (storage == nullptr) {
        return;
    }
    auto* system = new (storage) RIRSimpleJobInternal(workerPriority, context);
    if (!system->IsReady()) {
        // Without job memory no job could ever be allocated: stay absent.
        system->~RIRSimpleJobInternal();
        WolmObjectDelete(storage);
        return;
    }
    g_JobSystem = system;
    if (g_JobSystemCreatorThreadId == 0) {
        g_JobSystemCreatorThreadId = GetCurrentThreadId();
    }
    if (createWorkers) {
        system->OweWorkers(RIRSimpleJobInternal::kWorkerStackSize);
    }
}

void ReleaseJobSystem() {
    RIRSimpleJobInternal* system = g_JobSystem;
    if (system == nullptr) {
        return;
    }
    if (system->GetExtraUserCount() != 0) {
        system->DropUser();
        return;
    }
    system->~RIRSimpleJobInternal();
    WolmObjectDelete(system);
    g_JobSystem = nullptr;
}

bool IsJobSystemInitialized() { return g_JobSystem != nullptr; }

uint32_t GetJobSystemWorkerProcessorMask() {
    return g_JobSystem != nullptr ? g_JobSystem->GetWorkerProcessorMask() : 0;
}

RIRSimpleJobInternal* GetJobSystem() { return g_JobSystem; }

uint32_t GetJobSystemCreatorThreadId() { return g_JobSystemCreatorThreadId; }

}  // namespace rk::wolm
