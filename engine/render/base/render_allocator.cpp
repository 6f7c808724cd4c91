#include "engine/render/base/render_allocator.h"

#include <atomic>
#include <cstdlib>
#include <limits>

#include "engine/core/memory/allocator.h"

namespace rk::vadrel {
namespace {

constinit std::atomic<qel::fnd::IAllocator*> gHeap{nullptr};
constinit std::atomic<uint64_t> gLiveBlocks{0};

bool IsPowerOfTwo(uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

void* Allocate(uint64_t size) { return AllocateAligned(size, 16); }

void* AllocateAligned(uint64_t size, uint64_t alignment) {
    if (alignment == 0) {
        alignment = 16;
    }
    if (!IsPowerOfTwo(alignment) || alignment > uint64_t{std::numeric_limits<int32_t>::max()}) {
        return nullptr;
    }
    void* block = nullptr;
    if (qel::fnd::IAllocator* heap = gHeap.load(std::memory_order_acquire)) {
        block = heap->Alloc(size, static_cast<int32_t>(alignment));
    } else {
        if (alignment < sizeof(void*)) {
            alignment = sizeof(void*);
        }
        // The run time wants a size that is a multiple of the alignment (and not 0).
        if (size > std::numeric_limits<uint64_t>::max() - alignment) {
            return nullptr;
        }
        const uint64_t rounded = (size + alignment - 1) & ~(alignment - 1);
        block = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
    }
    if (block != nullptr) {
        gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
    }
    return block;
}

void Free(void* block) {
    if (block == nullptr) {
        return;
    }
    gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    if (qel::fnd::IAllocator* heap = gHeap.load(std::memory_order_acquire)) {
        heap->Free(block);
    } else {
        std::free(block);
    }
}

bool SetHeapAllocator(qel::fnd::IAllocator* heap) {
    if (gLiveBlocks.load(std::memory_order_acquire) != 0) {
        return heap == gHeap.load(std::memory_order_acquire);
    }
    gHeap.store(heap, std::memory_order_release);
    return true;
}

qel::fnd::IAllocator* GetHeapAllocator() { return gHeap.load(std::memory_order_acquire); }

uint64_t GetLiveBlockCount() { return gLiveBlocks.load(std::memory_order_relaxed); }

}  // namespace rk::vadrel
