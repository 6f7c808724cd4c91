#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "engine/core/memory/allocator.h"

namespace test_support {

// The allocator tests hand to the code under test: C-heap blocks of exactly the size asked
// for (so the address sanitizer sees any byte read past a request), counted and remembered,
// so a test sees what was asked for, what is still live and what was freed twice or never
// given. It can be told to refuse requests, to drive the failure paths. Any thread may use
// it.
class CountingAllocator final : public qel::fnd::IAllocator {
public:
    struct Block {
        uint64_t size;
        int32_t alignment;
    };

    CountingAllocator() = default;
    // Blocks start at a multiple of `minimumAlignment` (a power of two) whatever is asked, so
    // that placement inside a block does not depend on where the C heap put it.
    explicit CountingAllocator(uint64_t minimumAlignment) : minimumAlignment_(minimumAlignment) {}
    ~CountingAllocator() override;
    CountingAllocator(const CountingAllocator&) = delete;
    CountingAllocator& operator=(const CountingAllocator&) = delete;

    void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    // Requests from the n-th on (counting from 1) are refused; 0 grants all.
    void RefuseFrom(uint64_t n);
    // Only the n-th request (counting from 1) is refused; 0 refuses none this way.
    void RefuseRequest(uint64_t n);
    // Refuses every request from now on, or grants them again.
    void SetRefuseAll(bool refuse);

    [[nodiscard]] uint64_t LiveBlocks() const;
    [[nodiscard]] uint64_t LiveBytes() const;
    [[nodiscard]] uint64_t PeakBytes() const;
    [[nodiscard]] uint64_t Requests() const;     // every call of Alloc
    [[nodiscard]] uint64_t Allocations() const;  // the granted ones
    [[nodiscard]] uint64_t Frees() const;        // blocks given back (null and foreign ones excluded)
    [[nodiscard]] uint64_t ForeignFrees() const;  // blocks this allocator never gave, or gave back already
    [[nodiscard]] int32_t LastAlignment() const;
    [[nodiscard]] uint64_t LastSize() const;
    [[nodiscard]] bool Owns(const void* block) const;
    // The size asked for a live block; 0 for any other pointer.
    [[nodiscard]] uint64_t SizeOf(const void* block) const;

private:
    mutable std::mutex mutex_;
    std::map<const void*, Block> live_;
    uint64_t minimumAlignment_ = 16;
    uint64_t liveBytes_ = 0;
    uint64_t peakBytes_ = 0;
    uint64_t requests_ = 0;
    uint64_t allocations_ = 0;
    uint64_t frees_ = 0;
    uint64_t foreignFrees_ = 0;
    uint64_t refuseFrom_ = 0;
    uint64_t refuseRequest_ = 0;
    uint64_t lastSize_ = 0;
    int32_t lastAlignment_ = 0;
    bool refuseAll_ = false;
};

}  // namespace test_support
