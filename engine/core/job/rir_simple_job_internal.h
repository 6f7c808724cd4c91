#pragma once
#include <cstdint>

#include "engine/core/job/rir_job_memory_system_util.h"

namespace rk::wolm {

// The job system: the job memory and run queues of its base, served by three worker threads
// "MTBase2" to "MTBase4" and by every thread that waits on a joint.
class RIRSimpleJobInternal final : public RIRJobMemorySystemUtil {
public:
    static constexpr uint32_t kWorkerStackSize = 0x20000;

    RIRSimpleJobInternal(int32_t workerPriority, JobThreadContext* context);
    // Stops and joins the workers, then gives back the job memory and the events.
    ~RIRSimpleJobInternal() override;

    // Asks for the three workers: their processors count from now on, and the first job
    // queued begins them on the calling thread's processors. Runs once the object is whole,
    // so a worker never sees it half built.
    void OweWorkers(uint32_t stackSize);
    // The worker loop: the context's begin, RunOne until told to stop, the context's end.
    uint32_t Run() override;

private:
    static uint64_t WorkerEntry(void* system);
    void BeginOwedWorkers() override;

    uint32_t workerStackSize_ = kWorkerStackSize;
    uint64_t workerAffinity_ = 0;
};

// Creates the system on the first call (later calls count one more user). The framework
// passes priority 2 (highest) and asks for workers. When the system cannot be made it stays
// absent.
void InitializeJobSystem(int32_t workerPriority, JobThreadContext* context, bool createWorkers);
// Destroys the system when its last user releases it.
void ReleaseJobSystem();
[[nodiscard]] bool IsJobSystemInitialized();
[[nodiscard]] uint32_t GetJobSystemWorkerProcessorMask();
// The system, or null while it is absent.
[[nodiscard]] RIRSimpleJobInternal* GetJobSystem();
// Id of the thread that first created the system (the main thread); 0 while none did.
[[nodiscard]] uint32_t GetJobSystemCreatorThreadId();

}  // namespace rk::wolm
