#include "engine/core/heap/tlsf_block_cache.h"

#include <thread>

#include "engine/core/heap/heap_poison.h"
#include "engine/core/heap/tlsf_heap.h"

namespace qel::fnd {

namespace {

// Classes: 16 to 256 bytes in steps of 16, then eight classes per power of two up to
// 64 KiB, so a block is at most an eighth larger than asked for.
constexpr uint64_t kBlockCacheSmallStep = 16;
constexpr uint64_t kBlockCacheSmallLimit = 256;
constexpr uint32_t kBlockCacheSmallClasses = 16;
constexpr uint32_t kBlockCacheSmallLimitBit = 8;
constexpr uint32_t kBlockCacheSubclassBits = 3;
constexpr uint32_t kBlockCacheSubclasses = 1u << kBlockCacheSubclassBits;
// A block this much larger than the largest class is not worth keeping.
constexpr uint64_t kBlockCacheLargestBlock =
    TlsfBlockCache::kLargestClassSize + (TlsfBlockCache::kLargestClassSize >> kBlockCacheSubclassBits);
constexpr uint16_t kBlockCacheMaxBlocksPerClass = 256;

uint32_t BlockCacheHighestBit(uint64_t value) {
    return 63u - static_cast<uint32_t>(__builtin_clzll(value));
}

// The smallest class holding requests of `size` bytes (1 to the largest class).
uint32_t BlockCacheCeilClass(uint64_t size) {
    if (size <= kBlockCacheSmallLimit) {
        return static_cast<uint32_t>((size + kBlockCacheSmallStep - 1) / kBlockCacheSmallStep) - 1;
    }
    const uint32_t top = BlockCacheHighestBit(size - 1);
    const uint32_t widthBits = top - kBlockCacheSubclassBits;
    const uint64_t sub = (size - (uint64_t{1} << top) + (uint64_t{1} << widthBits) - 1) >> widthBits;
    return kBlockCacheSmallClasses + (top - kBlockCacheSmallLimitBit) * kBlockCacheSubclasses +
           static_cast<uint32_t>(sub) - 1;
}

// The largest class whose size a block of `size` bytes covers (16 up to the largest block).
uint32_t BlockCacheFloorClass(uint64_t size) {
    if (size >= TlsfBlockCache::kLargestClassSize) return TlsfBlockCache::kClassCount - 1;
    if (size < kBlockCacheSmallLimit + (kBlockCacheSmallLimit >> kBlockCacheSubclassBits)) {
        const uint64_t index = size / kBlockCacheSmallStep - 1;
        return index < kBlockCacheSmallClasses ? static_cast<uint32_t>(index)
                                               : kBlockCacheSmallClasses - 1;
    }
    const uint32_t top = BlockCacheHighestBit(size);
    const uint32_t widthBits = top - kBlockCacheSubclassBits;
    const uint64_t sub = (size - (uint64_t{1} << top)) >> widthBits;
    return kBlockCacheSmallClasses + (top - kBlockCacheSmallLimitBit) * kBlockCacheSubclasses +
           static_cast<uint32_t>(sub) - 1;
}

uint64_t BlockCacheClassSize(uint32_t index) {
    if (index < kBlockCacheSmallClasses) return (uint64_t{index} + 1) * kBlockCacheSmallStep;
    const uint32_t large = index - kBlockCacheSmallClasses;
    const uint32_t top = kBlockCacheSmallLimitBit + large / kBlockCacheSubclasses;
    const uint64_t sub = large % kBlockCacheSubclasses + 1;
    return (uint64_t{1} << top) + (sub << (top - kBlockCacheSubclassBits));
}

// The stripe this thread used last; threads that meet on a stripe drift apart.
uint32_t& BlockCacheStripeHint() {
    static thread_local uint32_t hint = [] {
        static thread_local const char marker = 0;
        const uint64_t address = reinterpret_cast<uintptr_t>(&marker);
        return static_cast<uint32_t>((address * 0x9E3779B97F4A7C15ull) >> 40);
    }();
    return hint;
}

// The link to the next cached block lies in the block's first word, which the sanitizer
// build keeps poisoned while the block is cached.
ENGINE_HEAP_BOOKKEEPING void* BlockCacheNext(void* block) { return *static_cast<void**>(block); }
ENGINE_HEAP_BOOKKEEPING void BlockCacheSetNext(void* block, void* next) {
    *static_cast<void**>(block) = next;
}

}  // namespace

uint64_t TlsfBlockCache::ClassSizeFor(uint64_t size, uint32_t alignment) {
    if (size > kLargestClassSize || alignment > kBlockAlignment) return 0;
    return BlockCacheClassSize(BlockCacheCeilClass(size == 0 ? 1 : size));
}

TlsfBlockCache::Stripe* TlsfBlockCache::TryLockStripe() {
    uint32_t& hint = BlockCacheStripeHint();
    for (uint32_t attempt = 0; attempt < kStripeCount; ++attempt) {
        Stripe& stripe = stripes_[(hint + attempt) % kStripeCount];
        if (!stripe.busy.load(std::memory_order_relaxed) &&
            !stripe.busy.exchange(true, std::memory_order_acquire)) {
            hint += attempt;
            return &stripe;
        }
    }
    return nullptr;
}

void TlsfBlockCache::Unlock(Stripe& stripe) { stripe.busy.store(false, std::memory_order_release); }

void* TlsfBlockCache::Take(uint64_t size) {
    const uint32_t index = BlockCacheCeilClass(size == 0 ? 1 : size);
    Stripe* stripe = TryLockStripe();
    if (stripe == nullptr) return nullptr;
    void* block = stripe->heads[index];
    if (block != nullptr) {
        stripe->heads[index] = BlockCacheNext(block);
        --stripe->counts[index];
        stripe->served.store(stripe->served.load(std::memory_order_relaxed) + 1,
                             std::memory_order_relaxed);
    }
    Unlock(*stripe);
    if (block != nullptr) UnpoisonHeapMemory(block, size == 0 ? 1 : size);
    return block;
}

bool TlsfBlockCache::Keep(void* block, uint64_t blockSize, uint64_t classBudget) {
    if (blockSize < kBlockCacheSmallStep || blockSize > kBlockCacheLargestBlock) return false;
    if (reinterpret_cast<uintptr_t>(block) % kBlockAlignment != 0) return false;
    const uint32_t index = BlockCacheFloorClass(blockSize);
    const uint64_t classSize = BlockCacheClassSize(index);
    Stripe* stripe = TryLockStripe();
    if (stripe == nullptr) return false;
    const uint16_t count = stripe->counts[index];
    const bool fits = count < kBlockCacheMaxBlocksPerClass && (count + 1) * classSize <= classBudget;
    if (fits) {
        PoisonHeapMemory(block, blockSize);
        BlockCacheSetNext(block, stripe->heads[index]);
        stripe->heads[index] = block;
        stripe->counts[index] = static_cast<uint16_t>(count + 1);
    }
    Unlock(*stripe);
    return fits;
}

void TlsfBlockCache::Flush(TlsfHeapBase& heap) {
    for (Stripe& stripe : stripes_) {
        // A stripe is held only for a few instructions and its holder waits for nothing.
        while (stripe.busy.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
        for (uint32_t index = 0; index < kClassCount; ++index) {
            void* block = stripe.heads[index];
            while (block != nullptr) {
                void* next = BlockCacheNext(block);
                heap.TlsfHeapBase::Free(block);
                block = next;
            }
            stripe.heads[index] = nullptr;
            stripe.counts[index] = 0;
        }
        Unlock(stripe);
    }
}

uint32_t TlsfBlockCache::ServedRequests() const {
    uint32_t served = 0;
    for (const Stripe& stripe : stripes_) served += stripe.served.load(std::memory_order_relaxed);
    return served;
}

}  // namespace qel::fnd
