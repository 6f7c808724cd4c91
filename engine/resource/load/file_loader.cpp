#include "engine/resource/load/file_loader.h"

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/nvme_file_device.h"
#include "engine/resource/load/load_buffer_heap.h"
#include "engine/resource/load/load_command_dispatcher.h"
#include "engine/resource/load/load_descriptor.h"
#include "engine/resource/load/load_operation.h"
#include "engine/resource/load/load_operation_table.h"
#include "engine/resource/load/load_worker.h"
#include "engine/resource/load/nvme_load_worker.h"

namespace rk::fnd {
namespace {

qel::fnd::SingletonNode gNode{[] { return static_cast<void*>(FileLoader::Create()); },
                              &qel::fnd::DestroySingletonInstance<FileLoader>, nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kFileLoader)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

using Locked = platform::os::ScopedCriticalSection;

template <class T>
T* MakeCounted(qel::fnd::IAllocator* allocator) {
    T* object = allocator != nullptr ? new (allocator) T(allocator) : nullptr;
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

template <class T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

FileLoader* FileLoader::Create() {
    const HeapAllocatorHolder* holder = GetEngineHeapHolder();
    qel::fnd::IAllocator* allocator = holder != nullptr ? holder->GetHeapAllocator() : nullptr;
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) FileLoader(allocator);
}

FileLoader* FileLoader::GetInstance() { return static_cast<FileLoader*>(gNode.instance); }

qel::fnd::SingletonNode& FileLoader::GetSingletonNode() { return gNode; }

FileLoader::FileLoader(qel::fnd::IAllocator* allocator)
    : dispatcher_(MakeCounted<LoadCommandDispatcher>(allocator)),
      table_(MakeCounted<LoadOperationTable>(allocator)),
      ioWorker_(MakeCounted<LoadWorker>(allocator)),
      resourceWorker_(MakeCounted<LoadWorker>(allocator)),
      nvmeWorker_(MakeCounted<NvmeLoadWorker>(allocator)),
      bufferHeap_(MakeCounted<LoadBufferHeap>(allocator)),
      waiting_(allocator) {
    (void)waiting_.Reserve(kWaitingReserve);
}

FileLoader::~FileLoader() {
    Shutdown();
    ReleaseAndClear(table_);
    ReleaseAndClear(bufferHeap_);
    waiting_.FreeStorage();
}

void FileLoader::Initialize(const FileLoaderSetupInfo& setup) {
    if (initialized_ != 0 || shutDown_ != 0) {
        return;
    }
    initialized_ = 1;
    maxRunning_ = setup.maxRunningOperations;
    if (bufferHeap_ != nullptr) {
        (void)bufferHeap_->Setup(setup.bufferHeapSize, setup.bufferChunkSize, setup.allocator);
    }
    if (dispatcher_ != nullptr) {
        dispatcher_->Setup(ioWorker_, resourceWorker_, nvmeWorker_, bufferHeap_, LoadCommandDispatcher::kJobPriorityBase);
    }
    // Both begun before either is waited for: their threads' first runs pass side by side.
    if (ioWorker_ != nullptr) {
        ioWorker_->BeginStart(dispatcher_, bufferHeap_, static_cast<int32_t>(setup.ioThreadPriority), kIoWorkerName,
                              true);
    }
    if (resourceWorker_ != nullptr) {
        resourceWorker_->BeginStart(dispatcher_, nullptr, static_cast<int32_t>(setup.resourceThreadPriority),
                                    kResourceWorkerName, true);
    }
    if (ioWorker_ != nullptr) {
        ioWorker_->AwaitStart();
    }
    if (resourceWorker_ != nullptr) {
        resourceWorker_->AwaitStart();
    }
    if (FileSystem* fileSystem = FileSystem::GetInstance(); fileSystem != nullptr && nvmeWorker_ != nullptr) {
        FileDevice::FileDeviceBase* device = fileSystem->FindDevice("nvme:");
        if (device != nullptr && device->IsKindOf(NvmeFileDevice::ClassRecord)) {
            auto* nvme = static_cast<NvmeFileDevice*>(device);
            if (nvme->IsUsable()) {
                nvmeWorker_->Start(dispatcher_, bufferHeap_, static_cast<int32_t>(setup.nvmeThreadPriority), nvme,
                                   kNvmeWorkerName);
            }
        }
    }
    if (table_ != nullptr) {
        (void)table_->Reserve(kTableReserve);
    }
}

void FileLoader::Shutdown() {
    LoadRing<LoadOperation*> dropped(GetAllocator());
    {
        Locked lock(lock_);
        if (shutDown_ != 0) {
            return;
        }
        shutDown_ = 1;
        LoadOperation* operation = nullptr;
        while (waiting_.Pop(&operation)) {
            // Counted as running so that its completion below balances the count.
            running_.fetch_add(1, std::memory_order_acq_rel);
            if (!dropped.Push(operation)) {
                operation->Cancel();
                operation->Complete();
            }
        }
    }
    // Operations that never started end as cancelled, so that whoever waits on their
    // requests wakes up instead of waiting for a load that will not come.
    LoadOperation* operation = nullptr;
    while (dropped.Pop(&operation)) {
        operation->Cancel();
        operation->Complete();
    }
    StopThreads();
}

void FileLoader::StopThreads() {
    if (dispatcher_ != nullptr) {
        dispatcher_->Stop();
    }
    if (ioWorker_ != nullptr) {
        ioWorker_->Stop();
    }
    if (nvmeWorker_ != nullptr) {
        nvmeWorker_->Stop();
    }
    if (resourceWorker_ != nullptr) {
        resourceWorker_->Stop();
    }
    ReleaseAndClear(dispatcher_);
    ReleaseAndClear(ioWorker_);
    ReleaseAndClear(nvmeWorker_);
    ReleaseAndClear(resourceWorker_);
}

LoadRequest* FileLoader::Load(LoadRequest* request, const LoadDescriptor& descriptor) {
    bool isNew = false;
    const LoadRequestHandle handle = table_ != nullptr ? table_->Register(descriptor, &isNew) : LoadRequestHandle{};
    LoadOperation* operation = isNew ? table_->Lookup(handle) : nullptr;
    if (operation != nullptr) {
        operation->AddRef();  // the loader's, until the operation completes
        (void)operation->AddCompletionListener(this, &FileLoader::OnOperationCompleted);
        Locked lock(lock_);
        if (shutDown_ != 0) {
            running_.fetch_add(1, std::memory_order_acq_rel);
            operation->Cancel();
            operation->Complete();
        } else if (queueing_.load(std::memory_order_acquire) == 0 &&
                   running_.load(std::memory_order_acquire) < maxRunning_) {
            running_.fetch_add(1, std::memory_order_acq_rel);
            operation->Start(dispatcher_);
        } else if (waiting_.Push(operation)) {
            queueing_.store(1, std::memory_order_release);
        } else {
            // No room to wait: it ends as if dropped at shutdown.
            running_.fetch_add(1, std::memory_order_acq_rel);
            operation->Cancel();
            operation->Complete();
        }
    }
    if (request != nullptr) {
        *request = LoadRequest{};
        request->owner = this;
        request->primary = handle;
    }
    return request;
}

uint64_t FileLoader::GetWaitingOperationCount() {
    Locked lock(lock_);
    return waiting_.Count();
}

void FileLoader::OnOperationCompleted(void* target, LoadOperation* operation) {
    auto* loader = static_cast<FileLoader*>(target);
    operation->Release();
    loader->running_.fetch_sub(1, std::memory_order_acq_rel);
    if (loader->queueing_.load(std::memory_order_acquire) != 0) {
        loader->StartWaiting();
    }
}

void FileLoader::StartWaiting() {
    Locked lock(lock_);
    LoadOperation* next = nullptr;
    while (shutDown_ == 0 && running_.load(std::memory_order_acquire) < maxRunning_ && waiting_.Pop(&next)) {
        running_.fetch_add(1, std::memory_order_acq_rel);
        next->Start(dispatcher_);
    }
    if (waiting_.IsEmpty()) {
        queueing_.store(0, std::memory_order_release);
    }
}

}  // namespace rk::fnd
