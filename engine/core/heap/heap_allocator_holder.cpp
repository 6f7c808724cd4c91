#include "engine/core/heap/heap_allocator_holder.h"

#include <new>

#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/memory/allocator.h"

namespace rk::fnd {

namespace {

HeapAllocatorHolder* gEngineHeapHolder = nullptr;

constexpr const char* kEngineHeapName = "tarvenol";

}  // namespace

static_assert(sizeof(HeapAllocatorHolder) == 24);

HeapAllocatorHolder::~HeapAllocatorHolder() {
    if (heapAllocator_ == nullptr) return;
    heapAllocator_->~ThreadSafeTlsfHeapAllocator();
    if (qel::fnd::IAllocator* allocator = GetAllocator()) allocator->Free(heapAllocator_);
    heapAllocator_ = nullptr;
}

bool CreateEngineHeap(qel::fnd::IAllocator* parent, uint64_t size) {
    HeapAllocatorHolder* holder = nullptr;
    if (parent != nullptr) {
        void* storage = parent->Alloc(sizeof(HeapAllocatorHolder), 8);
        if (storage != nullptr) {
            holder = new (storage, parent, sizeof(HeapAllocatorHolder)) HeapAllocatorHolder();
        }
    }
    if (holder != nullptr) {
        HeapSetupInfo setup;
        setup.size = size;
        setup.flag = 0;
        void* storage = parent->Alloc(sizeof(ThreadSafeTlsfHeapAllocator), 8);
        if (storage != nullptr) {
            auto* heapAllocator = new (storage) ThreadSafeTlsfHeapAllocator(kEngineHeapName);
            holder->SetHeapAllocator(heapAllocator);
            if (!heapAllocator->Initialize(parent, setup)) {
                delete holder;
                holder = nullptr;
            }
        } else {
            delete holder;
            holder = nullptr;
        }
    }
    delete gEngineHeapHolder;
    gEngineHeapHolder = holder;
    return holder != nullptr;
}

HeapAllocatorHolder* GetEngineHeapHolder() { return gEngineHeapHolder; }

void DestroyEngineHeap() {
    delete gEngineHeapHolder;
    gEngineHeapHolder = nullptr;
}

}  // namespace rk::fnd
