#include "src/game/gumo/obj/recycled_block_pool.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GUMO_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUMO_POOL_ASAN 1
#endif
#endif
#if defined(GUMO_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Gumo {
namespace Obj {

namespace {

constexpr std::size_t kBuckets = RecycledBlockPool::kLargestBlock / RecycledBlockPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// A block waiting on a list stays poisoned, so a use after the object was deleted is still
// caught by the address checker.
void Poison(void* block, std::size_t bytes) {
#if defined(GUMO_POOL_ASAN)
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void Unpoison(void* block, std::size_t bytes) {
#if defined(GUMO_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

struct FreeLists {
    FreeBlock* heads[kBuckets] = {};
    // Per size class, the blocks this thread's pool made (in use or waiting) and the blocks
    // its reservations ask it to hold.
    std::size_t made[kBuckets] = {};
    std::size_t reserved[kBuckets] = {};

    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::size_t bytes = (b + 1) * RecycledBlockPool::kGranule;
            while (FreeBlock* block = heads[b]) {
                Unpoison(block, bytes);
                heads[b] = block->next;
                ::operator delete(block);
            }
        }
    }
};

thread_local FreeLists t_lists;

std::size_t BucketOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / RecycledBlockPool::kGranule; }

std::size_t BucketBytes(std::size_t bucket) { return (bucket + 1) * RecycledBlockPool::kGranule; }

// The size classes of the pooled sizes, each once.
uint64_t BucketsOf(std::span<const std::size_t> sizes) {
    static_assert(kBuckets <= 64);
    uint64_t buckets = 0;
    for (std::size_t size : sizes) {
        if (size <= RecycledBlockPool::kLargestBlock) buckets |= uint64_t{1} << BucketOf(size);
    }
    return buckets;
}

void PushNewBlock(std::size_t bucket) {
    auto* block = static_cast<FreeBlock*>(::operator new(BucketBytes(bucket)));
    block->next = t_lists.heads[bucket];
    t_lists.heads[bucket] = block;
    ++t_lists.made[bucket];
    Poison(block, BucketBytes(bucket));
}

}  // namespace

void* RecycledBlockPool::Take(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t bucket = BucketOf(size);
    const std::size_t bytes = BucketBytes(bucket);
    if (FreeBlock* block = t_lists.heads[bucket]) {
        Unpoison(block, bytes);
        t_lists.heads[bucket] = block->next;
        return block;
    }
    ++t_lists.made[bucket];
    return ::operator new(bytes);
}

void RecycledBlockPool::Give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t bucket = BucketOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_lists.heads[bucket];
    t_lists.heads[bucket] = free;
    Poison(block, BucketBytes(bucket));
}

void RecycledBlockPool::Reserve(std::span<const std::size_t> sizes, std::size_t count) {
    const uint64_t buckets = BucketsOf(sizes);
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        if ((buckets >> bucket & 1u) == 0) continue;
        t_lists.reserved[bucket] += count;
        while (t_lists.made[bucket] < t_lists.reserved[bucket]) PushNewBlock(bucket);
    }
}

void RecycledBlockPool::Release(std::span<const std::size_t> sizes, std::size_t count) noexcept {
    const uint64_t buckets = BucketsOf(sizes);
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        if ((buckets >> bucket & 1u) == 0) continue;
        std::size_t& reserved = t_lists.reserved[bucket];
        // A field released on another thread than the one that made it finds less reserved.
        reserved -= reserved < count ? reserved : count;
    }
}

}  // namespace Obj
}  // namespace Gumo
