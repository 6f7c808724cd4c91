#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/module_heap_allocator.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/heap/optimized_freelist_heap_allocator.h"
#include "engine/core/heap/pool_heap.h"
#include "engine/core/heap/stack_heap.h"
#include "engine/core/heap/tlsf_heap.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/object/base_object.h"
#include "tests/support/counting_allocator.h"

// Where a block lands depends on what was allocated before it, so a heap that only aligns
// to its own granule hands an over-aligned object a misaligned address on some runs and
// not on others. Each allocator here first takes blocks of varied sizes, then must still
// place every over-aligned request and object on its alignment.
namespace rk::fnd {
namespace {

using test_support::CountingAllocator;

constexpr uint64_t kHeapBytes = 256 * 1024;
constexpr uint64_t kVariedSizes[] = {1, 7, 24, 40, 100, 333, 8, 72, 520, 3};
constexpr int32_t kAlignments[] = {32, 64, 128, 256, 4096};

template <size_t Alignment>
struct alignas(Alignment) OverAligned final : BaseObject {
    uint8_t payload[Alignment] = {};
};

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Owns the memory and heaps the allocators are built on for one test.
class AllocatorAlignment : public ::testing::TestWithParam<const char*> {
protected:
    qel::fnd::IAllocator* Make(const std::string& name);
    void TearDown() override {
        ThreadTempAllocator::Destroy(temp_);
        ownedAllocators_.clear();
        heaps_.clear();
        EXPECT_EQ(parent_.LiveBlocks(), 0u);
    }

    template <class Heap>
    qel::fnd::IAllocator* OverHeap(std::unique_ptr<Heap> heap) {
        Heap* raw = heap.get();
        heaps_.push_back(std::move(heap));
        auto adapter = std::make_unique<ModuleHeapAllocator>(raw, nullptr);
        return Keep(std::move(adapter));
    }
    qel::fnd::IAllocator* Keep(std::unique_ptr<qel::fnd::IAllocator> allocator) {
        ownedAllocators_.push_back(std::move(allocator));
        return ownedAllocators_.back().get();
    }
    void* HeapMemory() {
        memory_.emplace_back(static_cast<uint8_t*>(std::aligned_alloc(16, kHeapBytes)), &std::free);
        return memory_.back().get();
    }

    CountingAllocator parent_;
    std::vector<std::unique_ptr<uint8_t, decltype(&std::free)>> memory_;
    std::vector<std::unique_ptr<qel::fnd::HeapBase>> heaps_;
    std::vector<std::unique_ptr<qel::fnd::IAllocator>> ownedAllocators_;
    ThreadTempAllocator* temp_ = nullptr;
};

qel::fnd::IAllocator* AllocatorAlignment::Make(const std::string& name) {
    using qel::fnd::Mutex;
    if (name == "tlsf") {
        auto allocator = std::make_unique<ThreadSafeTlsfHeapAllocator>("tlsf");
        HeapSetupInfo setup;
        setup.size = kHeapBytes;
        EXPECT_TRUE(allocator->Initialize(&parent_, setup));
        return Keep(std::move(allocator));
    }
    if (name == "optimized_freelist") {
        auto allocator = std::make_unique<ThreadSafeOptimizedFreelistHeapAllocator>("pooled");
        OptimizedFreelistHeapSetupInfo setup;
        setup.size = kHeapBytes;
        EXPECT_TRUE(allocator->Initialize(&parent_, setup));
        return Keep(std::move(allocator));
    }
    if (name == "module_tlsf") {
        auto heap = std::make_unique<qel::fnd::TlsfHeapTemplate<Mutex>>("tlsf");
        heap->Initialize(HeapMemory(), kHeapBytes);
        return OverHeap(std::move(heap));
    }
    if (name == "module_freelist") {
        auto heap = std::make_unique<qel::fnd::FreelistHeapTemplate<Mutex>>("freelist");
        heap->Initialize(HeapMemory(), kHeapBytes);
        return OverHeap(std::move(heap));
    }
    if (name == "module_stack") {
        auto heap = std::make_unique<qel::fnd::StackHeapTemplate<Mutex>>("stack");
        heap->Initialize(HeapMemory(), kHeapBytes);
        return OverHeap(std::move(heap));
    }
    if (name == "module_fallback") {
        return Keep(std::make_unique<ModuleHeapAllocator>(nullptr, &parent_));
    }
    if (name == "thread_temp") {
        temp_ = ThreadTempAllocator::Create(&parent_, kHeapBytes);
        return temp_;
    }
    ADD_FAILURE() << "no allocator named " << name;
    return nullptr;
}

void TakeVariedBlocks(qel::fnd::IAllocator* allocator, std::vector<void*>* blocks) {
    for (uint64_t size : kVariedSizes) {
        void* block = allocator->Alloc(size, 8);
        ASSERT_NE(block, nullptr) << size;
        blocks->push_back(block);
    }
}

template <size_t Alignment>
void MakeAndCheckObject(qel::fnd::IAllocator* allocator) {
    auto* object = new (allocator) OverAligned<Alignment>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Address(object) % Alignment, 0u) << "object of alignment " << Alignment;
    EXPECT_EQ(object->GetAllocator(), allocator);
    delete object;
}

TEST_P(AllocatorAlignment, OverAlignedRequestsLandAlignedAfterVariedBlocks) {
    qel::fnd::IAllocator* allocator = Make(GetParam());
    ASSERT_NE(allocator, nullptr);
    std::vector<void*> blocks;
    for (int32_t round = 0; round < 3; ++round) {
        TakeVariedBlocks(allocator, &blocks);
        for (int32_t alignment : kAlignments) {
            void* block = allocator->Alloc(48, alignment);
            ASSERT_NE(block, nullptr) << alignment;
            EXPECT_EQ(Address(block) % static_cast<uint32_t>(alignment), 0u) << alignment;
            blocks.push_back(block);
        }
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) allocator->Free(*it);
}

TEST_P(AllocatorAlignment, NewWithAllocatorPlacesOverAlignedObjectsOnTheirAlignment) {
    qel::fnd::IAllocator* allocator = Make(GetParam());
    ASSERT_NE(allocator, nullptr);
    std::vector<void*> blocks;
    for (uint64_t size : kVariedSizes) {
        // One more odd-sized block before each object moves the next free address on.
        void* block = allocator->Alloc(size, 8);
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
        MakeAndCheckObject<64>(allocator);
        MakeAndCheckObject<128>(allocator);
        MakeAndCheckObject<256>(allocator);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) allocator->Free(*it);
}

INSTANTIATE_TEST_SUITE_P(EveryEngineAllocator, AllocatorAlignment,
                         ::testing::Values("tlsf", "optimized_freelist", "module_tlsf",
                                           "module_freelist", "module_stack", "module_fallback",
                                           "thread_temp"),
                         [](const auto& info) { return std::string(info.param); });

// A pool's blocks sit a fixed stride apart, so it can only promise the alignment its
// memory and stride share; anything more must be refused, not served misaligned.
TEST(PoolHeapAlignment, RefusesAnAlignmentItsBlocksCannotKeep) {
    alignas(64) static uint8_t narrowMemory[40 * 8];
    alignas(64) static uint8_t wideMemory[64 * 8];
    qel::fnd::PoolHeapTemplate<qel::fnd::Mutex> pool("pool");
    pool.Initialize(narrowMemory, 8, 40, 0);
    EXPECT_EQ(pool.AllocFront(40, 16), nullptr);
    void* block = pool.AllocFront(40, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block) % 8, 0u);
    pool.Free(block);

    qel::fnd::PoolHeapTemplate<qel::fnd::Mutex> wide("wide");
    wide.Initialize(wideMemory, 8, 64, 0);
    EXPECT_EQ(wide.AllocFront(64, 128), nullptr);
    std::vector<void*> blocks;
    for (int32_t i = 0; i < 8; ++i) {
        void* b = wide.AllocBack(64, 64);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Address(b) % 64, 0u);
        blocks.push_back(b);
    }
    for (void* b : blocks) wide.Free(b);
}

}  // namespace
}  // namespace rk::fnd
