#pragma once
#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/core/memory/allocator.h"

namespace string_test {

// Exact-size heap blocks (so that the sanitizer sees any byte read past a request), a count
// of live blocks, and a switch that refuses requests to drive the failure paths.
class TestAllocator final : public qel::fnd::IAllocator {
public:
    ~TestAllocator() override {
        for (void* block : live_) std::free(block);
    }

    void* Alloc(uint64_t size, int32_t alignment) override {
        lastAlignment = alignment;
        ++requests;
        if (refuseAfter == 0) {
            return nullptr;
        }
        if (refuseAfter > 0) {
            --refuseAfter;
        }
        void* block = std::malloc(size == 0 ? 1 : size);
        if (block != nullptr) live_.insert(block);
        return block;
    }

    void Free(void* block) override {
        if (block == nullptr) return;
        if (live_.erase(block) == 0) {
            ++foreignFrees;
            return;
        }
        std::free(block);
    }

    [[nodiscard]] uint64_t LiveBlocks() const { return live_.size(); }

    int64_t refuseAfter = -1;  // requests still granted; -1 grants all
    int32_t lastAlignment = 0;
    uint64_t requests = 0;
    uint64_t foreignFrees = 0;

private:
    std::set<void*> live_;
};

}  // namespace string_test
