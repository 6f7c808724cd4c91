#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/system/memory_page_manager.h"
#include "engine/core/system/wolm_allocator_interface.h"

namespace rk::wolm {

// Small-block tier of a runtime allocator. Blocks lie back to back from the bottom of the
// region, each behind a 16-byte header; free blocks sit on one of 100 size-class lists
// (four classes per power of two) and are merged with free neighbours. The tier commits
// its pages itself as it grows and gives back every whole page that a free block covers,
// so an idle area costs little memory. Callers hold the allocator's lock.
class MemoryAllocatorTiny {
public:
    static constexpr uint32_t kClassCount = 100;
    static constexpr uint64_t kSizeManageMax = 0x7FFFFFFF0ull;
    static constexpr uint32_t kFlagUse = 1;

    // The header in front of every block; its bit layout is how the tier walks its blocks.
    struct BlockHeader {
        uint32_t word0;     // bit 0: in use; bits 1..31: distance to the previous header / 16
        uint32_t word1;     // bit 0: tier-committed memory; bits 1..31: block size / 16
        int32_t prevFree;   // while free: list neighbours as signed distances / 16 (0: none)
        int32_t nextFree;
    };
    static_assert(sizeof(BlockHeader) == 16);

    void Initialize(MemoryRegion* region);
    // Forgets every block; the caller gives the pages back.
    void Reset();

    // size > 0. Null when no block can be found or made.
    [[nodiscard]] void* Alloc(uint64_t size, uint32_t alignment);
    void Free(void* pointer);

    [[nodiscard]] bool HoldsPointer(const void* pointer) const;
    [[nodiscard]] uint64_t UsableSize(const void* pointer) const;

    // The first block in use after `pointer` (the first of all for null), in address order;
    // null at the end. Its usable size goes to *size.
    [[nodiscard]] void* NextUsed(const void* pointer, uint64_t* size) const;

    // Adds the used and free blocks (walked from the highest down) to the record.
    void CollectInfo(WolmMemoryInfo* info) const;

    [[nodiscard]] uint64_t GetBlockCount() const { return blockCount_; }
    [[nodiscard]] uint64_t GetByteCount() const { return byteCount_; }
    [[nodiscard]] uint8_t* GetAreaEnd() const { return areaEnd_; }
    // First page that the tier has never reached: large blocks stay at or above it.
    [[nodiscard]] uint32_t GetFirstPageAboveArea() const;

    [[nodiscard]] static uint32_t SizeClassOf(uint64_t blockSize);

private:
    static bool IsUsed(const BlockHeader* h) { return (h->word0 & kFlagUse) != 0; }
    static uint64_t SizeOf(const BlockHeader* h) { return uint64_t{h->word1 >> 1} * 16; }
    static uint64_t PrevDistanceOf(const BlockHeader* h) { return uint64_t{h->word0 >> 1} * 16; }
    static bool IsSelfCommitted(const BlockHeader* h) { return (h->word1 & 1) != 0; }
    static void SetSize(BlockHeader* h, uint64_t size);
    static void SetPrevDistance(BlockHeader* h, uint64_t distance);
    static void MakeFreeHeader(BlockHeader* h, uint64_t prevDistance, uint64_t size);
    static uint8_t* UserPointerOf(const BlockHeader* h);
    static BlockHeader* HeaderOf(const void* pointer);

    BlockHeader* Next(const BlockHeader* h) const;
    BlockHeader* Prev(const BlockHeader* h) const;

    BlockHeader*& ListHead(const BlockHeader* h) {
        return heads_[IsSelfCommitted(h) ? 1 : 0][SizeClassOf(SizeOf(h))];
    }
    void LinkFree(BlockHeader* h);
    void UnlinkFree(BlockHeader* h);

    BlockHeader* FindInClass(uint32_t set, uint32_t sizeClass, uint64_t size) const;
    BlockHeader* TakeFreeBlock(uint64_t size);
    BlockHeader* ExtendArea(uint64_t size);
    bool CommitForUse(uint8_t* from, uint8_t* to);
    void DecommitInside(uint8_t* from, uint8_t* to);

    MemoryRegion* region_ = nullptr;
    BlockHeader* heads_[2][kClassCount] = {};
    uint64_t blockCount_ = 0;
    uint64_t byteCount_ = 0;
    BlockHeader* lowest_ = nullptr;
    BlockHeader* highest_ = nullptr;
    void SetAreaEnd(uint8_t* end) {
        areaEnd_ = end;
        publishedAreaEnd_.store(end, std::memory_order_relaxed);
    }

    uint8_t* areaEnd_ = nullptr;
    // The same, for the lock-free path of a free that checks its pointer before taking the
    // allocator's lock.
    std::atomic<uint8_t*> publishedAreaEnd_{nullptr};
};

}  // namespace rk::wolm
