#include "engine/framework/heap/global_new_block.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "engine/core/memory/allocator.h"
#include "engine/framework/heap/crt_heap.h"

namespace rk::fw {
namespace {

constexpr uint64_t kMinAlignment = 16;

}  // namespace

void* TryAllocateGlobalNewBlock(uint64_t size, uint64_t alignment) {
    if (alignment < kMinAlignment) alignment = kMinAlignment;
    if ((alignment & (alignment - 1)) != 0) return nullptr;
    if (size == 0) size = 1;
    if (qel::fnd::IAllocator* heap = GetGlobalNewAllocator()) {
        if (alignment > static_cast<uint64_t>(INT32_MAX)) return nullptr;
        return heap->Alloc(size, static_cast<int32_t>(alignment));
    }
    // The C library asks for a size that is a whole number of alignments.
    if (size > UINT64_MAX - (alignment - 1)) return nullptr;
    const uint64_t rounded = (size + alignment - 1) & ~(alignment - 1);
    return std::aligned_alloc(static_cast<size_t>(alignment), static_cast<size_t>(rounded));
}

void* AllocateGlobalNewBlock(uint64_t size, uint64_t alignment) {
    void* block = TryAllocateGlobalNewBlock(size, alignment);
    if (block != nullptr) return block;
    std::fprintf(stderr,
                 "Out of memory: a request for %" PRIu64 " bytes (alignment %" PRIu64
                 ") could not be met. The program ends.\n",
                 size, alignment);
    std::fflush(stderr);
    std::abort();
}

void FreeGlobalNewBlock(void* block) {
    if (block == nullptr) return;
    if (!FreeToGlobalNewHeap(block)) std::free(block);
}

}  // namespace rk::fw
