#include "engine/resource/load/load_command_job.h"

#include "engine/resource/load/load_command.h"
#include "engine/resource/load/load_command_dispatcher.h"

namespace rk::fnd {
namespace {

// Hands the work to the job's dispatcher, which is alive while any of its jobs is running
// (stopping waits for them); after that the job no longer names it.
class ForwardingListener final : public JobThreadPool::JobListener {
public:
    void Execute(JobThreadPool::Job& job) override {
        auto& loadJob = static_cast<LoadCommandJob&>(job);
        if (LoadCommandDispatcher* dispatcher = loadJob.GetDispatcher(); dispatcher != nullptr) {
            dispatcher->Execute(job);
        }
    }
    void OnFinished(JobThreadPool::Job& job) override { (void)job; }
};

ForwardingListener gListener;

}  // namespace

LoadCommandJob::LoadCommandJob(qel::fnd::IAllocator* allocator, LoadCommandDispatcher* dispatcher,
                               LoadCommand* command)
    : Job(allocator), dispatcher_(dispatcher), command_(command) {
    if (command_ != nullptr) {
        command_->AddRef();
    }
}

LoadCommandJob::~LoadCommandJob() { ReleaseCommand(); }

JobThreadPool::JobListener* LoadCommandJob::GetListener() { return &gListener; }

void LoadCommandJob::ReleaseCommand() {
    if (command_ != nullptr) {
        LoadCommand* command = command_;
        command_ = nullptr;
        dispatcher_ = nullptr;
        command->Release();
    }
}

}  // namespace rk::fnd
