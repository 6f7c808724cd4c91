// In the sanitizer build the heaps hide everything but the bytes a caller asked for, so a
// write past a block is reported even though the block lies inside one big allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/optimized_freelist_heap.h"
#include "engine/core/heap/pool_heap.h"
#include "engine/core/heap/stack_heap.h"
#include "engine/core/heap/tlsf_heap.h"
#include "tests/engine/core/heap/heap_test_support.h"

#if defined(ENGINE_ASAN)

namespace {

using heap_test::HeapMemory;

constexpr const char* kReport = "AddressSanitizer: use-after-poison";

void WriteByte(void* block, uint64_t offset) {
    static_cast<volatile uint8_t*>(block)[offset] = 0x5A;
}

// Builds a heap of the kind under test over 64 KiB.
struct HeapKind {
    const char* name;
    std::unique_ptr<qel::fnd::HeapBase> (*make)(HeapMemory& memory);
};

std::unique_ptr<qel::fnd::HeapBase> MakeTlsf(HeapMemory& memory) {
    auto heap = std::make_unique<qel::fnd::TlsfHeapBase>("tlsf");
    heap->Initialize(memory.Data(), memory.Size());
    return heap;
}

std::unique_ptr<qel::fnd::HeapBase> MakeFreelist(HeapMemory& memory) {
    auto heap = std::make_unique<qel::fnd::FreelistHeapBase>("freelist");
    heap->Initialize(memory.Data(), memory.Size());
    return heap;
}

std::unique_ptr<qel::fnd::HeapBase> MakePooled(HeapMemory& memory) {
    auto heap = std::make_unique<qel::fnd::OptimizedFreelistHeapBase>("pooled");
    heap->Initialize({memory.Data(), memory.Size(), 4096, 1});
    return heap;
}

std::unique_ptr<qel::fnd::HeapBase> MakeStack(HeapMemory& memory) {
    auto heap = std::make_unique<qel::fnd::StackHeapBase>("stack");
    heap->Initialize(memory.Data(), memory.Size());
    return heap;
}

std::unique_ptr<qel::fnd::HeapBase> MakePool(HeapMemory& memory) {
    auto heap = std::make_unique<qel::fnd::PoolHeapBase>("pool");
    heap->Initialize(memory.Data(), static_cast<uint32_t>(memory.Size() / 24), 24, 0);
    return heap;
}

class HeapSanitizerTest : public ::testing::TestWithParam<HeapKind> {};

TEST_P(HeapSanitizerTest, BlockIsWritableUpToItsSize) {
    HeapMemory memory(64 * 1024);
    auto heap = GetParam().make(memory);
    void* p = heap->AllocFront(24, 8);
    ASSERT_NE(p, nullptr);
    for (uint64_t i = 0; i < 24; ++i) WriteByte(p, i);
    heap->Free(p);
}

TEST_P(HeapSanitizerTest, WritePastABlockIsReported) {
    HeapMemory memory(64 * 1024);
    auto heap = GetParam().make(memory);
    void* p = heap->AllocFront(24, 8);
    ASSERT_NE(p, nullptr);
    // The heap's headers, a free block or unused bytes: never the caller's.
    EXPECT_DEATH(WriteByte(p, 24), kReport);
    heap->Free(p);
}

TEST_P(HeapSanitizerTest, WriteIntoAFreedBlockIsReported) {
    HeapMemory memory(64 * 1024);
    auto heap = GetParam().make(memory);
    if (std::string(heap->GetTypeName()) == "StackHeap") GTEST_SKIP() << "no single free";
    void* p = heap->AllocFront(64, 8);
    void* keep = heap->AllocFront(64, 8);
    heap->Free(p);
    EXPECT_DEATH(WriteByte(p, 16), kReport);
    heap->Free(keep);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeapSanitizerTest,
                         ::testing::Values(HeapKind{"tlsf", MakeTlsf},
                                           HeapKind{"freelist", MakeFreelist},
                                           HeapKind{"pooled", MakePooled},
                                           HeapKind{"stack", MakeStack},
                                           HeapKind{"pool", MakePool}),
                         [](const ::testing::TestParamInfo<HeapKind>& info) {
                             return std::string(info.param.name);
                         });

TEST(HeapSanitizer, OddSizedRequestIsGuardedToTheByte) {
    HeapMemory memory(64 * 1024);
    qel::fnd::TlsfHeapBase heap("tlsf");
    heap.Initialize(memory.Data(), memory.Size());
    void* p = heap.Alloc(21, 8);
    WriteByte(p, 20);
    EXPECT_DEATH(WriteByte(p, 21), kReport);
    heap.Free(p);
}

}  // namespace

#endif  // ENGINE_ASAN
