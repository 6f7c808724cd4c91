#pragma once
#include "engine/core/job/job_thread_pool.h"

namespace rk::fnd {

class LoadCommand;
class LoadCommandDispatcher;

// A job that holds one kind-3 load command until its dispatcher has run it.
class LoadCommandJob final : public JobThreadPool::Job {
public:
    // Holds a reference to the command.
    LoadCommandJob(qel::fnd::IAllocator* allocator, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    ~LoadCommandJob() override;

    // The listener every load-command job carries. It lives as long as the process: the job
    // queue tells a job's listeners once more on the main thread after the work is done,
    // possibly when the loader (and its dispatcher) are gone already.
    [[nodiscard]] static JobThreadPool::JobListener* GetListener();

    [[nodiscard]] LoadCommand* GetCommand() const { return command_; }
    [[nodiscard]] LoadCommandDispatcher* GetDispatcher() const { return dispatcher_; }
    // Lets go of the command once it has run; the job itself lives on until the job queue
    // is done with it.
    void ReleaseCommand();

private:
    LoadCommandDispatcher* dispatcher_;
    LoadCommand* command_;
};

}  // namespace rk::fnd
