#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/resource/load/load_buffer_heap.h"
#include "engine/resource/load/load_cancel_state.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_worker.h"
#include "engine/resource/load/nvme_load_worker.h"
#include "tests/engine/resource/load/load_test_support.h"

namespace {

using loadtest::Journal;
using loadtest::Signal;
using loadtest::StepRecorder;
using rk::fnd::LoadBufferHeap;
using rk::fnd::LoadCommandDispatcher;
using rk::fnd::LoadCommandKind;
using rk::fnd::LoadWorker;

std::string CurrentThreadName() {
    std::ifstream comm("/proc/thread-self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

class LoadWorkerTest : public test::EngineMemoryTest {
protected:
    void SetUp() override {
        test::EngineMemoryTest::SetUp();
        baseline_ = heap_.LiveBlocks();
    }
    void TearDown() override {
        for (auto* object : objects_) object->Release();
        objects_.clear();
        recorders_.clear();
        EXPECT_EQ(heap_.LiveBlocks(), baseline_) << "every command, record and queue was given back";
        test::EngineMemoryTest::TearDown();
    }

    template <class T>
    T* Keep(T* object) {
        object->AddRef();
        objects_.push_back(object);
        return object;
    }

    // A command whose completion appends `text` and signals `done`.
    loadtest::TestCommand* Command(LoadCommandKind kind, uint32_t priority, const std::string& text, Signal* done,
                                   loadtest::TestCommand::Work work = nullptr) {
        auto* command = loadtest::MakeCommand(&heap_, kind, priority, std::move(work));
        recorders_.push_back(std::make_unique<StepRecorder>(StepRecorder{&journal_, done, text}));
        EXPECT_TRUE(command->AddCompletionStep(recorders_.back().get(), &StepRecorder::Step));
        objects_.push_back(command);
        return command;
    }

    uint64_t baseline_ = 0;
    Journal journal_;
    std::vector<std::unique_ptr<StepRecorder>> recorders_;
    std::vector<rk::fnd::ReferencedObject*> objects_;
};

TEST_F(LoadWorkerTest, RunsLowerPriorityValuesFirstAndEqualOnesInQueueOrder) {
    auto* worker = Keep(new (&heap_) LoadWorker(&heap_));
    Signal done;
    // Queued before the thread starts, so that one wake-up sees all of them.
    for (auto [priority, text] : std::vector<std::pair<uint32_t, std::string>>{{5, "5"}, {1, "1a"}, {3, "3"}, {1, "1b"}}) {
        ASSERT_TRUE(worker->Push(Command(LoadCommandKind::kIo, priority, text, &done)));
    }
    worker->Start(nullptr, nullptr, 0, "WorkerIO", true);
    ASSERT_TRUE(done.WaitFor(4));
    worker->Stop();
    EXPECT_EQ(journal_.Lines(), (std::vector<std::string>{"1a", "1b", "3", "5"}));
}

TEST_F(LoadWorkerTest, CompletionStepsRunOldestFirstOnTheWorker) {
    auto* worker = Keep(new (&heap_) LoadWorker(&heap_));
    Signal done;
    std::string thread;
    auto* command = Command(LoadCommandKind::kIo, 0, "first", nullptr, [&](loadtest::TestCommand&) {
        thread = CurrentThreadName();
        return true;
    });
    recorders_.push_back(std::make_unique<StepRecorder>(StepRecorder{&journal_, &done, "second"}));
    ASSERT_TRUE(command->AddCompletionStep(recorders_.back().get(), &StepRecorder::Step));
    worker->Start(nullptr, nullptr, 0, "WorkerIO", true);
    ASSERT_TRUE(worker->Push(command));
    ASSERT_TRUE(done.WaitFor());
    worker->Stop();
    EXPECT_EQ(journal_.Lines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(thread, "WorkerIO");
}

TEST_F(LoadWorkerTest, ARetryWaitsForABufferToBeFreed) {
    auto* buffers = Keep(new (&heap_) LoadBufferHeap(&heap_));
    ASSERT_TRUE(buffers->Setup(4 << 20, 1 << 20, &heap_));
    std::vector<void*> blocks;
    while (void* block = buffers->Alloc(1, 64)) blocks.push_back(block);
    ASSERT_EQ(blocks.size(), 4u);

    auto* worker = Keep(new (&heap_) LoadWorker(&heap_));
    worker->Start(nullptr, buffers, 0, "WorkerIO", true);
    Signal tried;
    Signal done;
    void* got = nullptr;
    auto* command = Command(LoadCommandKind::kIo, 0, "read", &done, [&](loadtest::TestCommand&) {
        got = buffers->Alloc(1 << 20, 64);
        tried.Set();
        return got != nullptr;
    });
    ASSERT_TRUE(worker->Push(command));
    ASSERT_TRUE(tried.WaitFor());
    EXPECT_EQ(done.Count(), 0);

    buffers->Free(blocks.back());
    blocks.pop_back();
    ASSERT_TRUE(done.WaitFor());
    worker->Stop();
    // The first try, the one after the free, and at most one wake-up that was already pending.
    EXPECT_LE(command->executions.load(), 3);
    EXPECT_NE(got, nullptr);
    buffers->Free(got);
    for (void* block : blocks) buffers->Free(block);
}

TEST_F(LoadWorkerTest, StoppingDropsQueuedCommandsUnrun) {
    auto* worker = Keep(new (&heap_) LoadWorker(&heap_));
    Signal done;
    auto* command = Command(LoadCommandKind::kIo, 0, "never", &done);
    ASSERT_TRUE(worker->Push(command));
    worker->Stop();  // never started: nothing runs
    EXPECT_EQ(command->executions.load(), 0);
    EXPECT_EQ(done.Count(), 0);
    EXPECT_EQ(worker->GetQueuedCount(), 0u);
}

TEST_F(LoadWorkerTest, TheBufferHeapHandsOutWholeChunksAndWakesWaiters) {
    LoadBufferHeap buffers(&heap_);
    ASSERT_TRUE(buffers.Setup(4 << 20, 1 << 20, &heap_));
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) {
        void* block = buffers.Alloc(i == 0 ? 16 : 1 << 20, -64);
        ASSERT_NE(block, nullptr) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
        blocks.push_back(block);
    }
    EXPECT_EQ(buffers.Alloc(1 << 20, 64), nullptr) << "a fifth chunk waits for a free";

    int woken = 0;
    auto wake = [](void* argument) { ++*static_cast<int*>(argument); };
    ASSERT_TRUE(buffers.AddWaiter(&woken, wake));
    const uint32_t counter = buffers.GetReleaseCounter();
    buffers.Free(blocks.back());
    blocks.pop_back();
    EXPECT_EQ(woken, 1);
    EXPECT_NE(buffers.GetReleaseCounter(), counter);
    buffers.RemoveWaiter(&woken, wake);

    void* fifth = buffers.Alloc(1 << 20, 64);
    EXPECT_NE(fifth, nullptr);
    buffers.Free(fifth);
    EXPECT_EQ(woken, 1) << "a removed waiter is not called";
    for (void* block : blocks) buffers.Free(block);
}

class DispatcherTest : public LoadWorkerTest {
protected:
    void SetUp() override {
        LoadWorkerTest::SetUp();
        io_ = Keep(new (&heap_) LoadWorker(&heap_));
        resource_ = Keep(new (&heap_) LoadWorker(&heap_));
        nvme_ = Keep(new (&heap_) rk::fnd::NvmeLoadWorker(&heap_));
        dispatcher_ = Keep(new (&heap_) LoadCommandDispatcher(&heap_));
        dispatcher_->Setup(io_, resource_, nvme_, nullptr, LoadCommandDispatcher::kJobPriorityBase);
        io_->Start(dispatcher_, nullptr, 0, "WorkerIO", true);
        resource_->Start(dispatcher_, nullptr, 0, "WorkerResource", true);
    }
    void TearDown() override {
        dispatcher_->Stop();
        io_->Stop();
        nvme_->Stop();
        resource_->Stop();
        LoadWorkerTest::TearDown();
    }

    LoadWorker* io_ = nullptr;
    LoadWorker* resource_ = nullptr;
    rk::fnd::NvmeLoadWorker* nvme_ = nullptr;
    LoadCommandDispatcher* dispatcher_ = nullptr;
};

TEST_F(DispatcherTest, RoutesEachKindToItsThread) {
    loadtest::TestJobQueue jobs(&heap_);
    struct Route {
        LoadCommandKind kind;
        std::string thread;
    };
    std::vector<Route> routes{{LoadCommandKind::kIo, ""}, {LoadCommandKind::kResource, ""},
                              {LoadCommandKind::kNvme, ""}, {LoadCommandKind::kJob, ""}};
    Signal done;
    for (Route& route : routes) {
        dispatcher_->Dispatch(Command(route.kind, 0, "", &done, [&route](loadtest::TestCommand&) {
            route.thread = CurrentThreadName();
            return true;
        }));
    }
    ASSERT_TRUE(done.WaitFor(4));
    EXPECT_EQ(routes[0].thread, "WorkerIO");
    EXPECT_EQ(routes[1].thread, "WorkerResource");
    EXPECT_EQ(routes[2].thread, "WorkerIO") << "without an NVMe worker its reads are ordinary reads";
    EXPECT_NE(routes[3].thread.rfind("JobTPool", 0), std::string::npos) << routes[3].thread;
    dispatcher_->Stop();
    EXPECT_EQ(dispatcher_->GetOutstandingJobCount(), 0u);
}

TEST_F(DispatcherTest, ACancelledJobCommandIsNotRunButCompletes) {
    loadtest::TestJobQueue jobs(&heap_);
    auto* state = Keep(new (&heap_) rk::fnd::LoadCancelState(&heap_));
    state->Cancel();
    Signal done;
    auto* command = Command(LoadCommandKind::kJob, 0, "completed", &done);
    command->SetCancelState(state);
    dispatcher_->Dispatch(command);
    ASSERT_TRUE(done.WaitFor());
    EXPECT_EQ(command->executions.load(), 0);
}

TEST_F(DispatcherTest, CommandsDispatchedWhileStoppingNeverRunNorComplete) {
    loadtest::TestJobQueue jobs(&heap_);
    dispatcher_->Stop();
    Signal done;
    auto* job = Command(LoadCommandKind::kJob, 0, "job", &done);
    auto* read = Command(LoadCommandKind::kIo, 0, "read", &done);
    dispatcher_->Dispatch(job);
    dispatcher_->Dispatch(read);
    io_->Stop();  // joins WorkerIO: anything it had been given would have run by now
    EXPECT_EQ(job->executions.load() + read->executions.load(), 0);
    EXPECT_EQ(done.Count(), 0);
    EXPECT_EQ(dispatcher_->GetOutstandingJobCount(), 0u);
}

TEST_F(DispatcherTest, WithoutARunningJobQueueJobCommandsRunWhereTheyAreDispatched) {
    Signal done;
    std::string thread;
    auto* command = Command(LoadCommandKind::kJob, 0, "inline", &done, [&](loadtest::TestCommand&) {
        thread = CurrentThreadName();
        return true;
    });
    const std::string self = CurrentThreadName();
    dispatcher_->Dispatch(command);
    EXPECT_EQ(done.Count(), 1);
    EXPECT_EQ(thread, self);
    EXPECT_EQ(dispatcher_->GetOutstandingJobCount(), 0u);
}

}  // namespace
