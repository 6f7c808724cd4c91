#pragma once
#include <atomic>
#include <cstdint>

namespace qel::fnd {

class TlsfHeapBase;

// Blocks freed recently, kept by size class in front of a TLSF heap that several threads
// share, so that a thread reuses them without taking the heap's lock.
//
// The cache is split into stripes, each under a lock that is only ever tried: a thread
// works on the stripe it used last and moves to another when that one is busy, so threads
// settle on stripes of their own and never wait for each other here. A stripe's lock is
// never held while the heap's lock is taken; `Flush` takes the stripes' locks while the
// caller holds the heap's lock, so the order is always heap, then stripe.
//
// Cached blocks stay allocated in the heap underneath; the heap flushes the cache before
// it reports statistics or walks its blocks, so those see every cached block as free.
class TlsfBlockCache {
public:
    static constexpr uint32_t kStripeCount = 8;
    static constexpr uint32_t kClassCount = 80;
    static constexpr uint64_t kLargestClassSize = 64 * 1024;
    // The alignment every cached block has; requests for more go to the heap directly.
    static constexpr uint32_t kBlockAlignment = 16;

    TlsfBlockCache() = default;
    TlsfBlockCache(const TlsfBlockCache&) = delete;
    TlsfBlockCache& operator=(const TlsfBlockCache&) = delete;

    // The size to ask the heap for so that the block can come back through the cache;
    // 0 when a request of this size and alignment is never cached.
    [[nodiscard]] static uint64_t ClassSizeFor(uint64_t size, uint32_t alignment);

    // A cached block of at least `size` bytes (`ClassSizeFor` non-zero), or null.
    [[nodiscard]] void* Take(uint64_t size);
    // Keeps a block of `blockSize` bytes; false when it does not fit in the cache, which
    // may hold up to `classBudget` bytes per size class and stripe.
    [[nodiscard]] bool Keep(void* block, uint64_t blockSize, uint64_t classBudget);
    // Hands every cached block back to the heap through its unlocked free; the caller
    // holds the heap's lock.
    void Flush(TlsfHeapBase& heap);

    // Allocation requests the cache has served.
    [[nodiscard]] uint32_t ServedRequests() const;

private:
    // Padded to whole cache lines so that threads on neighbouring stripes share little.
    struct Stripe {
        std::atomic<bool> busy{false};
        std::atomic<uint32_t> served{0};
        uint16_t counts[kClassCount] = {};
        void* heads[kClassCount] = {};
        uint8_t padding[24] = {};
    };
    static_assert(sizeof(Stripe) % 64 == 0);

    [[nodiscard]] Stripe* TryLockStripe();
    static void Unlock(Stripe& stripe);

    Stripe stripes_[kStripeCount];
};

}  // namespace qel::fnd
