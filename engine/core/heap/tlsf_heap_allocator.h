#pragma once
#include <cstdint>

#include "engine/core/heap/mutex.h"
#include "engine/core/heap/tlsf_heap.h"
#include "engine/core/memory/allocator.h"

namespace rk::fnd {

// Size of a heap's memory block and the byte handed to the heap's initialisation.
struct HeapSetupInfo {
    uint64_t size = 0;
    uint8_t flag = 0;
};

// Turns a TLSF heap into an allocator that owns the heap's memory: the block comes from a
// parent allocator at initialisation and goes back to it when the adapter is destroyed.
// A negative alignment asks for the back of the heap, which the TLSF heap serves like any
// other request.
class TlsfHeapAllocatorBase : public qel::fnd::IAllocator {
public:
    explicit TlsfHeapAllocatorBase(qel::fnd::TlsfHeapBase* heap) : heap_(heap) {}
    ~TlsfHeapAllocatorBase() override;
    TlsfHeapAllocatorBase(const TlsfHeapAllocatorBase&) = delete;
    TlsfHeapAllocatorBase& operator=(const TlsfHeapAllocatorBase&) = delete;

    // False when the parent cannot supply the memory; the heap then stays empty and every
    // request fails.
    bool Initialize(qel::fnd::IAllocator* parent, const HeapSetupInfo& setup);

    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    [[nodiscard]] qel::fnd::HeapBase* GetHeap() const { return heap_; }
    [[nodiscard]] qel::fnd::IAllocator* GetParent() const { return parent_; }

private:
    qel::fnd::IAllocator* parent_ = nullptr;
    qel::fnd::TlsfHeapBase* heap_;
    void* memory_ = nullptr;
};

// The adapter together with a lock-guarded TLSF heap of its own: an allocator that every
// thread may use.
class ThreadSafeTlsfHeapAllocator final : public TlsfHeapAllocatorBase {
public:
    explicit ThreadSafeTlsfHeapAllocator(const char* name)
        : TlsfHeapAllocatorBase(&heap_), heap_(name) {}

    [[nodiscard]] qel::fnd::TlsfHeapTemplate<qel::fnd::Mutex>& Heap() { return heap_; }

private:
    qel::fnd::TlsfHeapTemplate<qel::fnd::Mutex> heap_;
};

}  // namespace rk::fnd
