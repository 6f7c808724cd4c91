// The lock-guarded TLSF heap keeps freed blocks in a cache in front of the shared heap.
// These tests hold it to what the heap promised without the cache: every block handed out
// once, every byte returned, statistics that add up, and no request refused that the heap
// itself could serve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/heap/mutex.h"
#include "engine/core/heap/tlsf_heap.h"
#include "tests/engine/core/heap/heap_test_support.h"

namespace {

using heap_test::HeapMemory;
using heap_test::InfoOf;
using heap_test::StatisticsOf;
using LockedTlsf = qel::fnd::TlsfHeapTemplate<qel::fnd::Mutex>;

constexpr uint64_t kCachingHeapSize = 8ull << 20;

struct OwnedBlock {
    uint8_t* p;
    uint64_t size;
    uint32_t stamp;
};

// Stamps every word of a block so that a block handed out twice at once is overwritten by
// its second owner and found out by the first.
void StampBlock(const OwnedBlock& block) {
    for (uint64_t i = 0; i + 4 <= block.size; i += 4) std::memcpy(block.p + i, &block.stamp, 4);
}
bool StampIntact(const OwnedBlock& block) {
    for (uint64_t i = 0; i + 4 <= block.size; i += 4) {
        uint32_t word = 0;
        std::memcpy(&word, block.p + i, 4);
        if (word != block.stamp) return false;
    }
    return true;
}

// Sizes log-uniform from 16 bytes to 64 KiB, as engine code asks for them.
uint64_t MixedSize(std::mt19937& random) {
    const uint32_t bits = 4 + random() % 13;
    return (uint64_t{1} << bits) / 2 + random() % (uint64_t{1} << bits) / 2 + 1;
}

// Blocks that one thread hands to another to free.
class Handover {
public:
    void Give(const OwnedBlock& block) {
        std::lock_guard<std::mutex> lock(mutex_);
        blocks_.push_back(block);
    }
    bool Take(OwnedBlock* block) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (blocks_.empty()) return false;
        *block = blocks_.back();
        blocks_.pop_back();
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<OwnedBlock> blocks_;
};

struct ThreadTally {
    uint32_t requests = 0;
    uint32_t broken = 0;
};

// Allocates and frees at random; a third of the blocks go to the next thread to free, so
// blocks come back through other threads' caches.
void MixedChurn(LockedTlsf& heap, uint32_t thread, Handover* handovers, uint32_t threads,
                ThreadTally* tally) {
    std::mt19937 random(7 + thread);
    std::vector<OwnedBlock> live;
    const auto release = [&](const OwnedBlock& block) {
        if (!StampIntact(block)) ++tally->broken;
        heap.Free(block.p);
    };
    for (uint32_t step = 0; step < 4000; ++step) {
        const uint32_t action = random() % 6;
        if (live.empty() || action < 3) {
            const uint64_t size = MixedSize(random);
            ++tally->requests;
            auto* p = static_cast<uint8_t*>(heap.AllocFront(size, 16));
            if (p == nullptr) continue;
            if (reinterpret_cast<uintptr_t>(p) % 16 != 0) ++tally->broken;
            if (heap.GetBlockSize(p) < size) ++tally->broken;
            const OwnedBlock block{p, size, thread << 24 | step};
            StampBlock(block);
            live.push_back(block);
        } else {
            const size_t index = random() % live.size();
            const OwnedBlock block = live[index];
            live[index] = live.back();
            live.pop_back();
            if (action == 5) {
                handovers[(thread + 1) % threads].Give(block);
            } else {
                release(block);
            }
        }
        OwnedBlock given{};
        if (step % 8 == 0 && handovers[thread].Take(&given)) release(given);
    }
    for (const OwnedBlock& block : live) release(block);
}

TEST(TlsfHeapCache, ThreadsGetEveryBlockOnceAndReturnEveryByte) {
    constexpr uint32_t kThreadCount = 4;
    HeapMemory memory(kCachingHeapSize);
    LockedTlsf heap("shared");
    heap.Initialize(memory.Data(), memory.Size());
    const qel::fnd::HeapStatistics fresh = StatisticsOf(heap);
    const qel::fnd::HeapInfo freshInfo = InfoOf(heap);

    Handover handovers[kThreadCount];
    ThreadTally tallies[kThreadCount];
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kThreadCount; ++t) {
        threads.emplace_back(MixedChurn, std::ref(heap), t, handovers, kThreadCount, &tallies[t]);
    }
    for (std::thread& thread : threads) thread.join();
    uint32_t requests = 0;
    for (uint32_t t = 0; t < kThreadCount; ++t) {
        OwnedBlock left{};
        while (handovers[t].Take(&left)) {
            EXPECT_TRUE(StampIntact(left));
            heap.Free(left.p);
        }
        EXPECT_EQ(tallies[t].broken, 0u) << "thread " << t;
        requests += tallies[t].requests;
    }

    const qel::fnd::HeapStatistics after = StatisticsOf(heap);
    EXPECT_EQ(after.AllocatedBlockCount, 0u);
    EXPECT_EQ(after.UsedSize, fresh.UsedSize);
    EXPECT_EQ(after.AllocationCount, fresh.AllocationCount + requests);
    EXPECT_GT(after.PeakUsedSize, fresh.UsedSize);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(InfoOf(heap).TotalFreeSize, freshInfo.TotalFreeSize);
}

TEST(TlsfHeapCache, CachedBlocksNeverMakeARequestFail) {
    HeapMemory memory(1u << 20);
    LockedTlsf heap("tight");
    heap.Initialize(memory.Data(), memory.Size());
    const uint32_t requestsBefore = heap.GetAllocationCount();

    // Fill the heap with small blocks, then free them in random order: the ones the cache
    // keeps lie all over the heap, and no large block fits between them.
    std::vector<void*> blocks;
    uint32_t requests = 0;
    for (;;) {
        ++requests;
        void* block = heap.AllocFront(16 + blocks.size() % 40 * 24, 16);
        if (block == nullptr) break;
        blocks.push_back(block);
    }
    ASSERT_GT(blocks.size(), 1000u);
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
    for (void* block : blocks) heap.Free(block);

    void* quarter = heap.AllocFront(memory.Size() / 4, 8);
    ++requests;
    EXPECT_NE(quarter, nullptr);
    heap.Free(quarter);
    EXPECT_EQ(heap.AllocFront(memory.Size(), 8), nullptr);
    ++requests;
    // Requests retried after the cache was emptied still count once each.
    EXPECT_EQ(heap.GetAllocationCount(), requestsBefore + requests);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
}

TEST(TlsfHeapCache, ReusesFreedBlocksForRequestsOfTheirClass) {
    HeapMemory memory(kCachingHeapSize);
    LockedTlsf heap("reuse");
    heap.Initialize(memory.Data(), memory.Size());
    struct Case {
        uint64_t first;
        uint64_t second;
        uint32_t alignment;
        bool sameBlock;
    };
    const Case cases[] = {
        {100, 100, 16, true},      // the same request again
        {1000, 990, 8, true},      // a smaller request of the same class
        {1000, 1200, 16, false},   // a larger class
        {64, 64, 64, false},       // alignments past the cache's go to the heap
        {70000, 70000, 16, true},  // blocks past the largest class go back to the heap
    };
    for (const Case& c : cases) {
        void* first = heap.AllocFront(c.first, c.alignment);
        ASSERT_NE(first, nullptr);
        heap.Free(first);
        void* second = heap.AllocFront(c.second, c.alignment);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first, c.sameBlock) << c.first << " then " << c.second;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % c.alignment, 0u);
        EXPECT_GE(heap.GetBlockSize(second), c.second);
        heap.Free(second);
        heap.FlushCache();
    }
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

TEST(TlsfHeapCache, SmallHeapsServeRequestsExactly) {
    HeapMemory memory(qel::fnd::TlsfHeapBase::kControlSize + 64 * 1024);
    LockedTlsf heap("small");
    heap.Initialize(memory.Data(), memory.Size());
    void* block = heap.AllocFront(1000, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.GetBlockSize(block), 1000u);
    heap.Free(block);
    EXPECT_EQ(StatisticsOf(heap).AllocatedBlockCount, 0u);
}

}  // namespace
