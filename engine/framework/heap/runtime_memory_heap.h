#pragma once
#include <cstdint>

#include "engine/core/heap/external_heap.h"
#include "engine/core/heap/mutex.h"

namespace rk::wolm {
class WolmHeapHandle;
}

namespace rk::fw {

// A heap over one of the runtime's default allocator slots, so that per-module allocations
// show up in the heap tree and its statistics like those of every other heap. The runtime
// allocator does the work; sizes, counts and the range come from the runtime's own memory
// information whenever it gives some.
class RuntimeMemoryHeap final : public qel::fnd::ExternalHeapTemplate<qel::fnd::Mutex> {
public:
    // `handle` is the runtime allocator behind `slot`; it must not be null.
    RuntimeMemoryHeap(const char* name, uint32_t slot, wolm::WolmHeapHandle* handle);

    [[nodiscard]] uint32_t GetSlot() const { return slot_; }
    [[nodiscard]] wolm::WolmHeapHandle* GetHandle() const { return handle_; }

    const qel::fnd::HeapTypeInfo* GetTypeInfo() const override;
    void GetInfo(qel::fnd::HeapInfo* info) override;
    void GetStatistics(qel::fnd::HeapStatistics* statistics) override;
    uintptr_t GetHeapStart() const override;
    uintptr_t GetHeapEnd() const override;
    bool CheckAllocations(void* context) override;

    // A walk holds this heap's lock and then the runtime allocator's, in that order.
    void BeginExternal() override;
    void EndExternal() override;
    uintptr_t GetExternalCount(uintptr_t address) override;
    bool IsExternalReady(const void* block, uint64_t* size) override;

    [[nodiscard]] void* AllocFrontMemory(uint64_t size, uint32_t alignment) override;
    [[nodiscard]] void* AllocBackMemory(uint64_t size, uint32_t alignment) override;
    void FreeMemory(void* block) override;
    uint64_t GetMemoryBlockSize(const void* block) override;

    static const qel::fnd::HeapTypeInfo kTypeInfo;

private:
    uint32_t slot_;
    uint64_t peakUsedBytes_ = 0;
    wolm::WolmHeapHandle* handle_;
};

}  // namespace rk::fw
