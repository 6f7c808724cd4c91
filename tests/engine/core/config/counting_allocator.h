#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/core/memory/allocator.h"

namespace test {

// Heap-backed allocator for tests: counts live blocks and bytes, and can be told to refuse
// requests so that failure paths can be driven. Worker threads may free their temporary
// blocks through it while the test thread allocates, so every access is locked.
class CountingAllocator final : public qel::fnd::IAllocator {
public:
    ~CountingAllocator() override {
        for (auto& [block, size] : sizes_) std::free(block);
    }

    void* Alloc(uint64_t size, int32_t alignment) override {
        std::lock_guard lock(mutex_);
        if (failAll_) return nullptr;
        uint64_t align = static_cast<uint64_t>(alignment < 0 ? -alignment : alignment);
        if (align < 16) align = 16;
        lastAlignment_ = alignment;
        const uint64_t rounded = (size + align - 1) / align * align;
        void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
        if (block == nullptr) return nullptr;
        sizes_[block] = size;
        liveBytes_ += size;
        if (liveBytes_ > peakBytes_) peakBytes_ = liveBytes_;
        ++allocations_;
        return block;
    }

    void Free(void* block) override {
        if (block == nullptr) return;
        std::lock_guard lock(mutex_);
        auto it = sizes_.find(block);
        if (it == sizes_.end()) {
            ++badFrees_;
            return;
        }
        liveBytes_ -= it->second;
        sizes_.erase(it);
        std::free(block);
    }

    [[nodiscard]] uint64_t LiveBlocks() const {
        std::lock_guard lock(mutex_);
        return sizes_.size();
    }
    [[nodiscard]] uint64_t LiveBytes() const {
        std::lock_guard lock(mutex_);
        return liveBytes_;
    }
    [[nodiscard]] uint64_t PeakBytes() const {
        std::lock_guard lock(mutex_);
        return peakBytes_;
    }
    [[nodiscard]] uint64_t Allocations() const {
        std::lock_guard lock(mutex_);
        return allocations_;
    }
    [[nodiscard]] uint64_t BadFrees() const {
        std::lock_guard lock(mutex_);
        return badFrees_;
    }
    [[nodiscard]] int32_t LastAlignment() const {
        std::lock_guard lock(mutex_);
        return lastAlignment_;
    }
    void SetFailAll(bool fail) {
        std::lock_guard lock(mutex_);
        failAll_ = fail;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<void*, uint64_t> sizes_;
    uint64_t liveBytes_ = 0;
    uint64_t peakBytes_ = 0;
    uint64_t allocations_ = 0;
    uint64_t badFrees_ = 0;
    int32_t lastAlignment_ = 0;
    bool failAll_ = false;
};

}  // namespace test
