#pragma once
#include <cstdint>

#include "engine/core/heap/freelist_heap_common_base.h"
#include "engine/core/heap/locked_heap.h"

namespace qel::fnd {

// The general-purpose free-list heap: first fit from the low end, or from the high end
// for requests that should stay out of the way of the long-lived blocks at the bottom.
class FreelistHeapBase : public FreelistHeapCommonBase {
public:
    explicit FreelistHeapBase(const char* name);
    ~FreelistHeapBase() override;

    // The memory must be 8-byte aligned and at least 64 bytes; does nothing when the heap
    // is initialised already.
    void Initialize(void* memory, uint64_t size);

    const HeapTypeInfo* GetTypeInfo() const override;
    [[nodiscard]] void* AllocFront(uint64_t size, uint32_t alignment) override;
    [[nodiscard]] void* AllocBack(uint64_t size, uint32_t alignment) override;
    void Free(void* block) override;
    const char* GetTypeName() const override;
    void GetInfo(HeapInfo* info) override;
    bool CheckAllocations(void* context) override;

    static const HeapTypeInfo kTypeInfo;
};

// The free-list heap under one recursive lock, for use from several threads.
template <class MutexType>
using FreelistHeapTemplate = LockedHeap<FreelistHeapBase, MutexType>;

}  // namespace qel::fnd
