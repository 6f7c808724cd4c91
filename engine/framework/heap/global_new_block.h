#pragma once
#include <cstdint>

// The blocks behind the program's operators new and delete: at least 16-byte aligned, from
// the engine's default heap once the heap set-up has published it (GetGlobalNewAllocator),
// from the C library before that. A block goes back to the engine heap when it lies in it
// and to the C library otherwise, so blocks made by static initialisers may be deleted at
// any time.
namespace rk::fw {

// A request of 0 bytes still gets a block of its own. Null when memory runs out or the
// alignment is not a power of two.
[[nodiscard]] void* TryAllocateGlobalNewBlock(uint64_t size, uint64_t alignment);
// The same, but never null: when memory runs out the program ends with a message naming the
// request on standard error.
[[nodiscard]] void* AllocateGlobalNewBlock(uint64_t size, uint64_t alignment);
// Null does nothing.
void FreeGlobalNewBlock(void* block);

}  // namespace rk::fw
