#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/system/wolm_debug.h"
#include "platform/os/slist.h"

namespace rk::wolm {

// Lock-free cache of freed small blocks, one list per 16-byte size step up to kMaxSize.
// Off (largest cached size 0) until configured. Cached blocks stay "in use" for the tier
// they came from; a list takes at most budget / size blocks.
template <uint32_t kMaxSize>
class AllocateCache {
public:
    static constexpr uint32_t kListCount = kMaxSize / 16;

    AllocateCache() {
        for (platform::os::SListHeader& list : lists_) {
            platform::os::InitializeSListHead(&list);
        }
    }
    AllocateCache(const AllocateCache&) = delete;
    AllocateCache& operator=(const AllocateCache&) = delete;

    // Largest size rounded up to 16 and at most kMaxSize; budget rounded up to 16.
    void Configure(uint64_t largestSize, uint64_t budget) {
        uint64_t largest = (largestSize + 15) & ~uint64_t{15};
        if (largest > kMaxSize) {
            largest = kMaxSize;
        }
        budget_.store((budget + 15) & ~uint64_t{15}, std::memory_order_relaxed);
        largest_.store(largest, std::memory_order_relaxed);
    }

    [[nodiscard]] uint64_t GetLargestSize() const {
        return largest_.load(std::memory_order_relaxed);
    }
    [[nodiscard]] uint64_t GetBudget() const { return budget_.load(std::memory_order_relaxed); }

    // A cached block of the request's size rounded up to 16, or null.
    [[nodiscard]] void* Take(uint64_t size) {
        const uint64_t rounded = (size + 15) & ~uint64_t{15};
        if (rounded < 16 || rounded > GetLargestSize()) {
            return nullptr;
        }
        const uint32_t list = ListOf(rounded);
        platform::os::SListEntry* entry = platform::os::InterlockedPopEntrySList(&lists_[list]);
        if (entry != nullptr) {
            counts_[list].fetch_sub(1, std::memory_order_relaxed);
        }
        return entry;
    }

    // Keeps a 16-byte aligned block of `usableSize` bytes; false when the cache does not take
    // it (the size is outside the cache, or the list has used its budget).
    bool Put(void* block, uint64_t usableSize) {
        if (usableSize < 16 || usableSize > GetLargestSize()) {
            return false;
        }
        WOLM_CHECK_AS((usableSize & 0xF) == 0, "!(size&0xf)",
                      "rk::wolm::SystemMemoryManagers::AllocateCache::Push");
        if ((usableSize & 0xF) != 0) {
            return false;
        }
        const uint32_t list = ListOf(usableSize);
        if (counts_[list].load(std::memory_order_relaxed) >= GetBudget() / usableSize) {
            return false;
        }
        counts_[list].fetch_add(1, std::memory_order_relaxed);
        platform::os::InterlockedPushEntrySList(&lists_[list],
                                                static_cast<platform::os::SListEntry*>(block));
        return true;
    }

    // Takes every cached block out, handing each to `release`.
    template <class Release>
    void Flush(Release&& release) {
        for (uint32_t list = 0; list < kListCount; ++list) {
            platform::os::SListEntry* entry = platform::os::InterlockedFlushSList(&lists_[list]);
            while (entry != nullptr) {
                platform::os::SListEntry* next = entry->next;
                counts_[list].fetch_sub(1, std::memory_order_relaxed);
                release(static_cast<void*>(entry));
                entry = next;
            }
        }
    }

    [[nodiscard]] uint32_t GetCachedCount(uint64_t size) const {
        return counts_[ListOf(size)].load(std::memory_order_relaxed);
    }

private:
    static uint32_t ListOf(uint64_t roundedSize) {
        return static_cast<uint32_t>(roundedSize / 16 - 1);
    }

    platform::os::SListHeader lists_[kListCount];
    std::atomic<uint32_t> counts_[kListCount] = {};
    std::atomic<uint64_t> largest_{0};
    std::atomic<uint64_t> budget_{0};
};

}  // namespace rk::wolm
