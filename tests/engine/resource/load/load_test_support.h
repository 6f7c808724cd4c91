#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/job/job_queue.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/resource/load/load_command.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_descriptor.h"
#include "engine/resource/load/load_operation.h"
#include "tests/engine/resource/resource_test_support.h"

namespace loadtest {

// Bounded waits: a broken loader fails the test after a generous limit instead of hanging
// it; a working one never comes near the limit.
constexpr auto kPatience = std::chrono::seconds(30);

// A condition the test waits for, set from loader threads.
class Signal {
public:
    void Set() {
        std::lock_guard lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    bool WaitFor(int count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return count_ >= count; });
    }
    int Count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A gate that holds whoever enters it until the test opens it.
class Gate {
public:
    void Pass() {
        entered.Set();
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kPatience, [&] { return open_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    Signal entered;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Records, in order, what ran and where it completed.
struct Journal {
    void Add(const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// A command whose work is a function; it can be told to ask for a retry.
class TestCommand final : public rk::fnd::LoadCommand {
public:
    using Work = std::function<bool(TestCommand&)>;  // false: run again later

    TestCommand(qel::fnd::IAllocator* allocator, rk::fnd::LoadCommandKind kind, uint32_t priority, Work work)
        : LoadCommand(allocator, kind), work_(std::move(work)) {
        SetPriority(priority);
    }
    void Execute(rk::fnd::LoadCommandContext& context) override {
        executions.fetch_add(1);
        if (work_ && !work_(*this)) {
            context.retry = 1;
        }
    }
    std::atomic<int> executions{0};

private:
    Work work_;
};

inline TestCommand* MakeCommand(qel::fnd::IAllocator* allocator, rk::fnd::LoadCommandKind kind, uint32_t priority,
                                TestCommand::Work work) {
    auto* command = new (allocator) TestCommand(allocator, kind, priority, std::move(work));
    command->AddRef();
    return command;
}

// A completion step that appends the text target to a journal and signals.
struct StepRecorder {
    Journal* journal;
    Signal* done;
    std::string text;
    static void Step(void* target, rk::fnd::LoadCommandDispatcher*, rk::fnd::LoadCommand*) {
        auto* self = static_cast<StepRecorder*>(target);
        if (self->journal != nullptr) self->journal->Add(self->text);
        if (self->done != nullptr) self->done->Set();
    }
};

// An operation the test finishes by hand: Start only records the start.
class ManualOperation final : public rk::fnd::LoadOperation {
public:
    ManualOperation(qel::fnd::IAllocator* allocator, Journal* starts) : LoadOperation(allocator), starts_(starts) {}
    void Start(rk::fnd::LoadCommandDispatcher* dispatcher) override {
        (void)dispatcher;
        started.fetch_add(1);
        if (starts_ != nullptr) starts_->Add(GetName());
    }
    std::atomic<int> started{0};

private:
    Journal* starts_;
};

class ManualFactory final : public rk::fnd::LoadOperationFactory {
public:
    ManualFactory(qel::fnd::IAllocator* allocator, Journal* starts) : allocator_(allocator), starts_(starts) {}
    rk::fnd::LoadOperation* Create() override {
        auto* operation = new (allocator_) ManualOperation(allocator_, starts_);
        operation->AddRef();
        created.fetch_add(1);
        return operation;
    }
    std::atomic<int> created{0};

private:
    qel::fnd::IAllocator* allocator_;
    Journal* starts_;
};

// A job queue of the test's own with real pool threads, installed while it lives.
class TestJobQueue {
public:
    explicit TestJobQueue(qel::fnd::IAllocator* allocator) {
        queue_ = new (allocator) rk::fnd::JobQueue(allocator);
        queue_->AddRef();
        rk::fnd::JobQueue::GetSingletonNode().instance = queue_;
        rk::fnd::JobQueueSettings settings;
        settings.enabled = true;
        settings.processorCount = 3;
        settings.activeProcessorMask = 7;
        settings.mainProcessor = 0;
        queue_->Start(settings);
    }
    ~TestJobQueue() {
        queue_->Update();
        rk::fnd::JobQueue::GetSingletonNode().instance = nullptr;
        queue_->Release();
    }
    rk::fnd::JobQueue* Get() const { return queue_; }

private:
    rk::fnd::JobQueue* queue_ = nullptr;
};

}  // namespace loadtest
