#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/core/memory/allocator.h"

namespace qel::test {

// Allocator for container tests: keeps every live block with its size and alignment so a
// test can see what a container asked for, can be told to refuse requests, and reports
// frees of blocks it never gave (which ASan alone would not tie to the allocator).
class TrackingAllocator final : public fnd::IAllocator {
public:
    struct Block {
        uint64_t size;
        int32_t alignment;
    };

    ~TrackingAllocator() override {
        for (auto& [block, info] : live_) {
            std::free(block);
        }
    }

    void* Alloc(uint64_t size, int32_t alignment) override {
        ++allocCalls;
        lastSize = size;
        lastAlignment = alignment;
        if (refuseAll || (refuseAfter >= 0 && allocCalls > refuseAfter) || size > (1ull << 32)) {
            return nullptr;
        }
        const uint64_t align = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
        void* block = std::aligned_alloc(align, (size + align - 1) / align * align + align);
        live_[block] = {size, alignment};
        return block;
    }

    void Free(void* block) override {
        if (block == nullptr) {
            return;
        }
        auto it = live_.find(block);
        if (it == live_.end()) {
            ++foreignFrees;
            return;
        }
        ++freeCalls;
        live_.erase(it);
        std::free(block);
    }

    [[nodiscard]] uint64_t LiveBlocks() const { return live_.size(); }
    [[nodiscard]] bool Owns(const void* block) const { return live_.count(const_cast<void*>(block)) != 0; }
    [[nodiscard]] uint64_t SizeOf(const void* block) const {
        auto it = live_.find(const_cast<void*>(block));
        return it == live_.end() ? 0 : it->second.size;
    }

    int64_t allocCalls = 0;
    int64_t freeCalls = 0;
    int64_t foreignFrees = 0;
    uint64_t lastSize = 0;
    int32_t lastAlignment = 0;
    bool refuseAll = false;
    int64_t refuseAfter = -1;  // refuse every request after this many calls; -1: never

private:
    std::map<void*, Block> live_;
};

}  // namespace qel::test
