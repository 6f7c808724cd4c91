// Every heap kind serves several threads at once through its lock-guarded variant. Run
// under ThreadSanitizer (-DENGINE_TSAN=ON) this also proves the heaps free of data races.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/heap/optimized_freelist_heap.h"
#include "engine/core/heap/pool_heap.h"
#include "engine/core/heap/stack_heap.h"
#include "engine/core/heap/tlsf_heap.h"
#include "tests/engine/core/heap/heap_test_support.h"

namespace {

using heap_test::HeapMemory;
using heap_test::InfoOf;
using qel::fnd::HeapBase;
using qel::fnd::Mutex;

constexpr int kThreads = 4;
constexpr int kSteps = 3000;

struct Live {
    uint8_t* p;
    uint64_t size;
    uint8_t fill;
};

// Each thread allocates and frees its own blocks at random and checks that nobody else
// wrote into them. Returns the number of failed checks.
void Churn(HeapBase& heap, uint32_t seed, uint64_t maxSize, int* corrupted) {
    std::mt19937 random(seed);
    std::vector<Live> live;
    for (int step = 0; step < kSteps; ++step) {
        if (live.empty() || random() % 2 == 0) {
            const uint64_t size = random() % maxSize + 1;
            auto* p = static_cast<uint8_t*>(heap.AllocFront(size, 8));
            if (p == nullptr) continue;
            const auto fill = static_cast<uint8_t>(seed * 31 + step);
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const size_t index = random() % live.size();
            const Live block = live[index];
            for (uint64_t i = 0; i < block.size; ++i) {
                if (block.p[i] != block.fill) {
                    ++*corrupted;
                    break;
                }
            }
            heap.Free(block.p);
            live[index] = live.back();
            live.pop_back();
        }
        if (step % 500 == 0) {
            qel::fnd::HeapInfo info = {};
            heap.GetInfo(&info);
            (void)heap.GetAllocatedBlockCount();
        }
    }
    for (const Live& block : live) heap.Free(block.p);
}

void ChurnOnThreads(HeapBase& heap, uint64_t maxSize) {
    int corrupted[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(Churn, std::ref(heap), 100u + t, maxSize, &corrupted[t]);
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(corrupted[t], 0) << "thread " << t;
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

TEST(LockedHeaps, TlsfHeapServesSeveralThreads) {
    HeapMemory memory(qel::fnd::TlsfHeapBase::kControlSize + 1024 * 1024);
    qel::fnd::TlsfHeapTemplate<Mutex> heap("tlsf");
    heap.Initialize(memory.Data(), memory.Size());
    ChurnOnThreads(heap, 2000);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
}

TEST(LockedHeaps, FreelistHeapServesSeveralThreads) {
    HeapMemory memory(1024 * 1024);
    qel::fnd::FreelistHeapTemplate<Mutex> heap("freelist");
    heap.Initialize(memory.Data(), memory.Size());
    ChurnOnThreads(heap, 2000);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(InfoOf(heap).TotalFreeSize, memory.Size());
}

TEST(LockedHeaps, PooledFreelistHeapServesSeveralThreads) {
    HeapMemory memory(1024 * 1024);
    qel::fnd::OptimizedFreelistHeapTemplate<Mutex> heap("pooled");
    heap.Initialize({memory.Data(), memory.Size(), 4096, 1});
    ChurnOnThreads(heap, 300);
    EXPECT_LE(heap.GetPoolChunkCount(), qel::fnd::OptimizedFreelistHeapBase::kPoolCount);
}

TEST(LockedHeaps, PoolHeapServesSeveralThreads) {
    constexpr uint32_t kBlocks = 2048;
    HeapMemory memory(qel::fnd::PoolHeapBase::GetRequiredSize(kBlocks, 64));
    qel::fnd::PoolHeapTemplate<Mutex> heap("pool");
    heap.Initialize(memory.Data(), kBlocks, 64, 0);
    ChurnOnThreads(heap, 64);
    EXPECT_EQ(InfoOf(heap).TotalFreeSize, uint64_t{kBlocks} * 64);
}

TEST(LockedHeaps, StackHeapServesSeveralThreads) {
    HeapMemory memory(kThreads * 1000 * 64);
    qel::fnd::StackHeapTemplate<Mutex> heap("stack");
    heap.Initialize(memory.Data(), memory.Size());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&heap, t] {
            for (int i = 0; i < 1000; ++i) {
                void* p = (i + t) % 2 == 0 ? heap.AllocFront(48, 16) : heap.AllocBack(48, 16);
                if (p != nullptr) std::memset(p, t, 48);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(heap.GetAllocatedBlockCount(), uint32_t{kThreads} * 1000);
    heap.Reset(qel::fnd::StackHeapBase::kResetFront | qel::fnd::StackHeapBase::kResetBack);
    EXPECT_EQ(heap.GetAllocatedBlockCount(), 0u);
}

}  // namespace
