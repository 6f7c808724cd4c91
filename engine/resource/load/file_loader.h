#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/object/base_object.h"
#include "engine/resource/load/load_request.h"
#include "engine/resource/load/load_ring.h"
#include "platform/os/critical_section.h"

namespace qel::fnd {
class IAllocator;
struct SingletonNode;
}  // namespace qel::fnd

namespace rk::fnd {

class LoadBufferHeap;
class LoadCommandDispatcher;
class LoadOperation;
class LoadOperationTable;
class LoadWorker;
class NvmeLoadWorker;
struct LoadDescriptor;

struct FileLoaderSetupInfo {
    uint64_t bufferHeapSize = 0x8000000;
    uint64_t bufferChunkSize = 0x2000000;  // the smallest block the buffer heap hands out
    qel::fnd::IAllocator* allocator = nullptr;  // of the buffer heap; null: the default allocator
    uint32_t ioThreadPriority = 1;
    uint32_t resourceThreadPriority = 0;
    uint32_t nvmeThreadPriority = 1;
    uint32_t maxRunningOperations = 128;
};

// The engine's asynchronous loading machine: shared load operations, the dispatcher that
// routes their commands, the worker threads "WorkerIO" and "WorkerResource" (and
// "WorkerNVMe" where that device is usable) and the read-buffer heap. At most a set number
// of operations run at once; the others wait and start in arrival order.
class FileLoader final : public BaseObject {
public:
    static constexpr uint64_t kWaitingReserve = 128;
    static constexpr uint64_t kTableReserve = 128;
    static constexpr const char* kIoWorkerName = "WorkerIO";
    static constexpr const char* kResourceWorkerName = "WorkerResource";
    static constexpr const char* kNvmeWorkerName = "WorkerNVMe";

    // The singleton's create function: the loader on the engine heap; null while that heap
    // does not exist.
    [[nodiscard]] static FileLoader* Create();
    [[nodiscard]] static FileLoader* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // Makes the parts; no thread runs yet.
    explicit FileLoader(qel::fnd::IAllocator* allocator);
    ~FileLoader() override;

    // Once, after the file system exists: sets up the buffer heap and starts the workers.
    void Initialize(const FileLoaderSetupInfo& setup);
    // Drops (and completes as cancelled) the operations still waiting, waits for every
    // outstanding job, then stops the workers. Later calls do nothing.
    void Shutdown();

    // Attaches a request to the operation of the descriptor's name, starting the operation
    // when it is new and there is room to run it.
    LoadRequest* Load(LoadRequest* request, const LoadDescriptor& descriptor);

    [[nodiscard]] LoadCommandDispatcher* GetDispatcher() const { return dispatcher_; }
    [[nodiscard]] LoadOperationTable* GetOperationTable() const { return table_; }
    [[nodiscard]] LoadBufferHeap* GetBufferHeap() const { return bufferHeap_; }
    [[nodiscard]] LoadWorker* GetIoWorker() const { return ioWorker_; }
    [[nodiscard]] LoadWorker* GetResourceWorker() const { return resourceWorker_; }
    [[nodiscard]] NvmeLoadWorker* GetNvmeWorker() const { return nvmeWorker_; }
    [[nodiscard]] uint32_t GetMaxRunningOperations() const { return maxRunning_; }
    [[nodiscard]] uint32_t GetRunningOperationCount() const { return running_.load(std::memory_order_acquire); }
    [[nodiscard]] uint64_t GetWaitingOperationCount();
    [[nodiscard]] bool IsInitialized() const { return initialized_ != 0; }

private:
    static void OnOperationCompleted(void* target, LoadOperation* operation);
    void StartWaiting();
    void StopThreads();

    LoadCommandDispatcher* dispatcher_ = nullptr;
    LoadOperationTable* table_ = nullptr;
    LoadWorker* ioWorker_ = nullptr;
    LoadWorker* resourceWorker_ = nullptr;
    NvmeLoadWorker* nvmeWorker_ = nullptr;
    LoadBufferHeap* bufferHeap_ = nullptr;
    LoadRing<LoadOperation*> waiting_;
    uint32_t maxRunning_ = 128;
    std::atomic<uint32_t> running_{0};
    std::atomic<uint32_t> queueing_{0};
    platform::os::CriticalSection lock_;
    uint8_t initialized_ = 0;
    uint8_t shutDown_ = 0;
};

}  // namespace rk::fnd
