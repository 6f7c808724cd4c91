#include "engine/resource/loader/resource_load_factories.h"

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/resource/load/file_load_operation.h"
#include "engine/resource/load/packfile_load_operation.h"
#include "engine/resource/load/packfile_preload_operation.h"

namespace rk::fnd {
namespace {

// Operations live on the engine heap; before it exists (tools, tests) on the default
// allocator.
qel::fnd::IAllocator* OperationHeap() {
    const HeapAllocatorHolder* holder = GetEngineHeapHolder();
    qel::fnd::IAllocator* heap = holder != nullptr ? holder->GetHeapAllocator() : nullptr;
    return heap != nullptr ? heap : GetGlobalAllocator();
}

template <class Operation, class... Args>
LoadOperation* MakeOperation(Args&&... args) {
    qel::fnd::IAllocator* heap = OperationHeap();
    Operation* operation = heap != nullptr ? new (heap) Operation(heap, args...) : nullptr;
    if (operation != nullptr) {
        operation->AddRef();
    }
    return operation;
}

}  // namespace

LoadOperation* PackfileLoadFactory::Create() {
    return MakeOperation<PackfileLoadOperation>(allocator_, resourceName_, cache_);
}

LoadOperation* FileLoadFactory::Create() {
    return MakeOperation<FileLoadOperation>(allocator_, type_, resourceName_, cache_, false);
}

LoadOperation* PackfilePreloadFactory::Create() { return MakeOperation<PackfilePreloadOperation>(cache_); }

LoadOperation* FilePreloadFactory::Create() {
    return MakeOperation<FileLoadOperation>(nullptr, type_, resourceName_, cache_, true);
}

}  // namespace rk::fnd
