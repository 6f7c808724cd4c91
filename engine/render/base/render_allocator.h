#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {

// Every renderer allocation goes to the renderer heap. The application installs its
// renderer heap as an allocator before the renderer allocates anything; until it does,
// blocks come from the C++ run time's aligned allocation.

// 16-byte aligned block, or null.
[[nodiscard]] void* Allocate(uint64_t size);
// Block of the given power-of-two alignment (0 means 16), or null.
[[nodiscard]] void* AllocateAligned(uint64_t size, uint64_t alignment);
void Free(void* block);

// Installs the renderer heap (null goes back to the run time's allocation). A block has
// to go back to the heap that gave it, so the heap can only change while no renderer
// block is live; false when some are.
[[nodiscard]] bool SetHeapAllocator(qel::fnd::IAllocator* heap);
[[nodiscard]] qel::fnd::IAllocator* GetHeapAllocator();
// Blocks given out and not yet freed.
[[nodiscard]] uint64_t GetLiveBlockCount();

}  // namespace rk::vadrel
