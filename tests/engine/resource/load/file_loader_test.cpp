#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/resource/load/file_loader.h"
#include "engine/resource/load/load_cancel_state.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_descriptor.h"
#include "engine/resource/load/load_operation.h"
#include "engine/resource/load/load_operation_table.h"
#include "engine/resource/load/load_request.h"
#include "engine/resource/load/nvme_load_worker.h"
#include "tests/engine/resource/load/load_test_support.h"

namespace {

using loadtest::Journal;
using loadtest::ManualFactory;
using loadtest::ManualOperation;
using rk::fnd::FileLoader;
using rk::fnd::LoadDescriptor;
using rk::fnd::LoadRequest;

// Threads of this process by name.
std::map<std::string, int> ThreadNames() {
    std::map<std::string, int> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name)) ++names[name];
    }
    return names;
}

// A thread named while held at its start gate takes the name as it passes the gate after its
// resume, so the name shows a moment after the loader's start returns: wait for the wanted
// counts, within a bound.
std::map<std::string, int> ThreadNamesOnceShown(const std::map<std::string, int>& wanted) {
    constexpr auto kPatience = std::chrono::seconds(5);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        std::map<std::string, int> names = ThreadNames();
        bool shown = true;
        for (const auto& [name, count] : wanted) shown = shown && names[name] >= count;
        if (shown || std::chrono::steady_clock::now() > deadline) return names;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FileLoaderTest : public test::EngineMemoryTest {
protected:
    void SetUp() override {
        test::EngineMemoryTest::SetUp();
        baseline_ = heap_.LiveBlocks();
        loader_ = new (&heap_) FileLoader(&heap_);
    }
    void TearDown() override {
        for (LoadRequest& request : requests_) request.Finish();
        delete loader_;
        EXPECT_EQ(heap_.LiveBlocks(), baseline_) << "every operation, record, worker and buffer was given back";
        test::EngineMemoryTest::TearDown();
    }

    void Initialize(uint32_t maxRunning = 128) {
        rk::fnd::FileLoaderSetupInfo setup;
        setup.bufferHeapSize = 1 << 20;
        setup.bufferChunkSize = 1 << 18;
        setup.allocator = &heap_;
        setup.maxRunningOperations = maxRunning;
        loader_->Initialize(setup);
    }

    LoadRequest& Load(const char* name, rk::fnd::LoadOperationFactory* factory) {
        LoadDescriptor descriptor(&heap_);
        descriptor.name.Assign(name);
        descriptor.path.SetText(name);
        descriptor.factory = factory;
        descriptor.priority = 7;
        requests_.emplace_back();
        loader_->Load(&requests_.back(), descriptor);
        return requests_.back();
    }

    ManualOperation* Operation(const LoadRequest& request) {
        return static_cast<ManualOperation*>(request.GetPrimaryOperation());
    }

    FileLoader* loader_ = nullptr;
    uint64_t baseline_ = 0;
    Journal starts_;
    std::deque<LoadRequest> requests_;
};

TEST_F(FileLoaderTest, RunsOnlyTheTwoNamedLoaderThreads) {
    const std::map<std::string, int> before = ThreadNames();
    Initialize();
    std::map<std::string, int> during =
        ThreadNamesOnceShown({{"WorkerIO", static_cast<int>(before.count("WorkerIO")) + 1},
                              {"WorkerResource", static_cast<int>(before.count("WorkerResource")) + 1}});
    EXPECT_EQ(during["WorkerIO"] - before.count("WorkerIO"), 1);
    EXPECT_EQ(during["WorkerResource"] - before.count("WorkerResource"), 1);
    EXPECT_EQ(during["WorkerNVMe"], 0);
    EXPECT_FALSE(loader_->GetNvmeWorker()->IsStarted());
    loader_->Shutdown();
    std::map<std::string, int> after = ThreadNames();
    EXPECT_EQ(after["WorkerIO"], before.count("WorkerIO") ? before.at("WorkerIO") : 0);
    EXPECT_EQ(after["WorkerResource"], before.count("WorkerResource") ? before.at("WorkerResource") : 0);
}

TEST_F(FileLoaderTest, TheSameNameSharesOneOperationAndOneCancelDoesNotStopIt) {
    Initialize();
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& first = Load("stage.pac", &factory);
    LoadRequest& second = Load("stage.pac", &factory);
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(factory.created.load(), 1);
    EXPECT_EQ(first.primary.operationId, second.primary.operationId);
    EXPECT_NE(first.primary.requesterId, second.primary.requesterId);
    ManualOperation* operation = Operation(first);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->started.load(), 1);
    EXPECT_STREQ(operation->GetName(), "stage.pac");
    EXPECT_EQ(operation->GetPriority(), 7u);

    first.Cancel();
    EXPECT_FALSE(operation->IsCancelFlagSet()) << "the other requester still wants the load";
    second.Cancel();
    EXPECT_TRUE(operation->IsCancelFlagSet());

    operation->Complete();
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(loader_->GetRunningOperationCount(), 0u);
}

TEST_F(FileLoaderTest, ALateRequestFindsAFinishedOperationDone) {
    Initialize();
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& first = Load("a", &factory);
    Operation(first)->Complete();
    LoadRequest& second = Load("a", &factory);
    EXPECT_EQ(factory.created.load(), 1);
    EXPECT_EQ(Operation(second)->started.load(), 1) << "nothing was started again";
    EXPECT_TRUE(second.IsDone());
    second.Wait();  // returns at once
}

TEST_F(FileLoaderTest, FinishingTwiceOrCancellingAfterFinishingChangesNothing) {
    Initialize();
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& first = Load("a", &factory);
    LoadRequest& second = Load("a", &factory);
    ManualOperation* operation = Operation(first);
    first.Finish();
    first.Finish();
    first.Cancel();
    EXPECT_EQ(first.cancelled, 0);
    EXPECT_EQ(Operation(second), operation) << "the other requester keeps the operation";
    EXPECT_FALSE(operation->IsCancelled());
    EXPECT_EQ(loader_->GetOperationTable()->GetCount(), 1u);
    operation->Complete();
    second.Finish();
    EXPECT_EQ(loader_->GetOperationTable()->GetCount(), 0u);
}

TEST_F(FileLoaderTest, AfterEveryRequestIsFinishedTheNameLoadsAgain) {
    Initialize();
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& first = Load("a", &factory);
    Operation(first)->Complete();
    first.Finish();
    LoadRequest& again = Load("a", &factory);
    EXPECT_EQ(factory.created.load(), 2);
    EXPECT_FALSE(again.IsDone());
    EXPECT_EQ(starts_.Lines(), (std::vector<std::string>{"a", "a"}));
    Operation(again)->Complete();
}

TEST_F(FileLoaderTest, OperationsBeyondTheLimitWaitAndStartInArrivalOrder) {
    Initialize(2);
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& a = Load("A", &factory);
    LoadRequest& b = Load("B", &factory);
    LoadRequest& c = Load("C", &factory);
    LoadRequest& d = Load("D", &factory);
    EXPECT_EQ(starts_.Lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(loader_->GetWaitingOperationCount(), 2u);

    Operation(a)->Complete();
    EXPECT_EQ(starts_.Lines(), (std::vector<std::string>{"A", "B", "C"}));
    LoadRequest& e = Load("E", &factory);
    EXPECT_EQ(Operation(e)->started.load(), 0) << "a newcomer waits behind those already waiting";
    Operation(b)->Complete();
    Operation(c)->Complete();
    EXPECT_EQ(starts_.Lines(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    Operation(d)->Complete();
    Operation(e)->Complete();
    EXPECT_EQ(loader_->GetRunningOperationCount(), 0u);
    EXPECT_EQ(loader_->GetWaitingOperationCount(), 0u);
}

TEST_F(FileLoaderTest, WaitReturnsOnceAnotherThreadCompletesTheOperation) {
    Initialize();
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& request = Load("a", &factory);
    ManualOperation* operation = Operation(request);
    std::thread completer([operation] { operation->Complete(); });
    request.Wait();
    EXPECT_TRUE(request.IsDone());
    completer.join();
}

TEST_F(FileLoaderTest, APairedRequestIsDoneOnlyWhenBothVariantsAre) {
    Initialize();
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& base = Load("title.pac", &factory);
    LoadRequest& variant = Load("title_en.pac", &factory);
    base.SetSecondary("en_this_code_is_too_long", variant);
    EXPECT_STREQ(base.language, "en_this_code_is");
    variant.primary.valid = 0;  // the pair now owns that handle; this record is dropped
    requests_.pop_back();
    Operation(base)->Complete();
    EXPECT_FALSE(base.IsDone());
    base.GetSecondaryOperation()->Complete();
    EXPECT_TRUE(base.IsDone());
    base.Finish();
    EXPECT_EQ(loader_->GetOperationTable()->GetCount(), 0u);
}

TEST_F(FileLoaderTest, ShutdownEndsWaitingOperationsSoThatTheirRequestsWake) {
    Initialize(1);
    ManualFactory factory(&heap_, &starts_);
    LoadRequest& running = Load("A", &factory);
    LoadRequest& waiting = Load("B", &factory);
    EXPECT_FALSE(waiting.IsDone());
    loader_->Shutdown();
    EXPECT_TRUE(waiting.IsDone());
    waiting.Wait();
    EXPECT_EQ(Operation(waiting)->started.load(), 0) << "dropped unstarted";
    EXPECT_TRUE(Operation(waiting)->IsCancelFlagSet());
    Operation(running)->Complete();
}

// An operation whose start hands a job command to the dispatcher.
class JobOperation final : public rk::fnd::LoadOperation {
public:
    JobOperation(qel::fnd::IAllocator* allocator, loadtest::Gate* gate, std::atomic<int>* order)
        : LoadOperation(allocator), gate_(gate), order_(order) {}
    void Start(rk::fnd::LoadCommandDispatcher* dispatcher) override {
        auto* command = loadtest::MakeCommand(GetOperationAllocator(), rk::fnd::LoadCommandKind::kJob, 0,
                                              [this](loadtest::TestCommand&) {
                                                  gate_->Pass();
                                                  return true;
                                              });
        (void)Submit(dispatcher, command, &JobOperation::Done);  // takes over our reference
    }
    static void Done(void* target, rk::fnd::LoadCommandDispatcher*, rk::fnd::LoadCommand*) {
        auto* self = static_cast<JobOperation*>(target);
        self->completedAt = self->order_->fetch_add(1);
        self->Complete();
    }
    std::atomic<int> completedAt{-1};

private:
    loadtest::Gate* gate_;
    std::atomic<int>* order_;
};

class JobFactory final : public rk::fnd::LoadOperationFactory {
public:
    JobFactory(qel::fnd::IAllocator* allocator, loadtest::Gate* gate, std::atomic<int>* order)
        : allocator_(allocator), gate_(gate), order_(order) {}
    rk::fnd::LoadOperation* Create() override {
        auto* operation = new (allocator_) JobOperation(allocator_, gate_, order_);
        operation->AddRef();
        return operation;
    }

private:
    qel::fnd::IAllocator* allocator_;
    loadtest::Gate* gate_;
    std::atomic<int>* order_;
};

TEST_F(FileLoaderTest, ShutdownReturnsOnlyAfterOutstandingLoadCommandJobsFinish) {
    loadtest::TestJobQueue jobs(&heap_);
    Initialize();
    loadtest::Gate gate;
    std::atomic<int> order{0};
    JobFactory factory(&heap_, &gate, &order);
    LoadRequest& request = Load("held", &factory);
    ASSERT_TRUE(gate.entered.WaitFor());

    std::atomic<int> shutdownAt{-1};
    std::thread stopper([&] {
        loader_->Shutdown();
        shutdownAt = order.fetch_add(1);
    });
    gate.Open();
    stopper.join();
    auto* operation = static_cast<JobOperation*>(request.GetPrimaryOperation());
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->completedAt.load(), 0) << "the job's completion ran before Shutdown returned";
    EXPECT_EQ(shutdownAt.load(), 1);
    EXPECT_TRUE(request.IsDone());
}

}  // namespace
