#pragma once
#include "engine/core/job/job_thread_pool.h"

namespace rk::fnd {

class LoadCommand;

// A job that holds one kind-3 load command until the dispatcher's listener has run it.
class LoadCommandJob final : public JobThreadPool::Job {
public:
    // Holds a reference to the command.
    LoadCommandJob(qel::fnd::IAllocator* allocator, LoadCommand* command);
    ~LoadCommandJob() override;

    [[nodiscard]] LoadCommand* GetCommand() const { return command_; }
    // Lets go of the command once it has run; the job itself lives on until the job queue
    // is done with it.
    void ReleaseCommand();

private:
    LoadCommand* command_;
};

}  // namespace rk::fnd
