#pragma once
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/heap/heap_base.h"
#include "engine/core/memory/allocator.h"
#include "tests/support/counting_allocator.h"

namespace heap_test {

// Memory for a heap under test, aligned to 4 KiB so that expected addresses are offsets.
class HeapMemory {
public:
    explicit HeapMemory(uint64_t size)
        : size_(size),
          data_(static_cast<uint8_t*>(std::aligned_alloc(4096, (size + 4095) / 4096 * 4096))) {}
    ~HeapMemory() { std::free(data_); }
    HeapMemory(const HeapMemory&) = delete;
    HeapMemory& operator=(const HeapMemory&) = delete;

    [[nodiscard]] uint8_t* Data() const { return data_; }
    [[nodiscard]] uint64_t Size() const { return size_; }
    [[nodiscard]] uint64_t OffsetOf(const void* p) const {
        return static_cast<uint64_t>(static_cast<const uint8_t*>(p) - data_);
    }

private:
    uint64_t size_;
    uint8_t* data_;
};

// Collects the free blocks a heap reports, in the order it reports them.
class FreeBlockList final : public qel::fnd::HeapBlockVisitor {
public:
    void Visit(void* block, uint64_t size) override {
        blocks.emplace_back(reinterpret_cast<uintptr_t>(block), size);
    }
    std::vector<std::pair<uintptr_t, uint64_t>> blocks;
};

inline FreeBlockList WalkFree(qel::fnd::HeapBase& heap) {
    FreeBlockList list;
    heap.WalkFreeBlocks(&list);
    return list;
}

inline qel::fnd::HeapInfo InfoOf(qel::fnd::HeapBase& heap) {
    qel::fnd::HeapInfo info = {};
    heap.GetInfo(&info);
    return info;
}

inline qel::fnd::HeapStatistics StatisticsOf(qel::fnd::HeapBase& heap) {
    qel::fnd::HeapStatistics statistics = {};
    heap.GetStatistics(&statistics);
    return statistics;
}

// A parent allocator that counts its live blocks and can be told to refuse requests.
using CountingAllocator = test_support::CountingAllocator;

}  // namespace heap_test
