#pragma once
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/heap/heap_base.h"
#include "engine/core/memory/allocator.h"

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
class CountingAllocator final : public qel::fnd::IAllocator {
public:
    ~CountingAllocator() override {
        for (auto& entry : live_) std::free(entry.first);
    }
    void* Alloc(uint64_t size, int32_t alignment) override {
        ++requests_;
        lastAlignment_ = alignment;
        if (refuseFrom_ != 0 && requests_ >= refuseFrom_) return nullptr;
        void* block = std::aligned_alloc(16, (size + 15) / 16 * 16 + 16);
        if (block != nullptr) live_[block] = size;
        return block;
    }
    void Free(void* block) override {
        if (block == nullptr) return;
        auto it = live_.find(block);
        if (it == live_.end()) {
            ++foreignFrees_;
            return;
        }
        std::free(block);
        live_.erase(it);
        ++frees_;
    }
    // Requests from the n-th on (counting from 1) fail; 0 serves all.
    void RefuseFrom(uint32_t n) { refuseFrom_ = n; }
    [[nodiscard]] uint64_t LiveBlocks() const { return live_.size(); }
    [[nodiscard]] uint32_t Frees() const { return frees_; }
    [[nodiscard]] uint32_t ForeignFrees() const { return foreignFrees_; }
    [[nodiscard]] int32_t LastAlignment() const { return lastAlignment_; }

private:
    std::unordered_map<void*, uint64_t> live_;
    uint32_t requests_ = 0;
    uint32_t refuseFrom_ = 0;
    uint32_t frees_ = 0;
    uint32_t foreignFrees_ = 0;
    int32_t lastAlignment_ = 0;
};

}  // namespace heap_test
