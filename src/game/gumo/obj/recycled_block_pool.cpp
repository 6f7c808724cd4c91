#include "src/game/gumo/obj/recycled_block_pool.h"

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

}  // namespace

void* RecycledBlockPool::Take(std::size_t size) {
    if (size > kLargestBlock) return ::operator new(size);
    const std::size_t bucket = BucketOf(size);
    const std::size_t bytes = (bucket + 1) * kGranule;
    if (FreeBlock* block = t_lists.heads[bucket]) {
        Unpoison(block, bytes);
        t_lists.heads[bucket] = block->next;
        return block;
    }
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
    Poison(block, (bucket + 1) * kGranule);
}

}  // namespace Obj
}  // namespace Gumo
