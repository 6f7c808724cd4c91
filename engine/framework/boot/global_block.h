#pragma once
#include <cstdint>

// The blocks behind the program's global operators new and delete. They come from the
// process-wide default allocator once one is published, and from the C library before that
// (static initialisers run first). Every block remembers where it came from, so a block made
// before the engine heaps existed is given back to the C library even when it is deleted
// after they were published.
namespace rk::fw {

// A block of at least `size` bytes aligned to `alignment` (at least 16). Null when memory
// runs out.
[[nodiscard]] void* AllocateGlobalBlock(uint64_t size, uint64_t alignment);
// The same, but never null: when memory runs out the program ends with a message naming
// the request on standard error. The operators the language expects never to fail use it.
[[nodiscard]] void* AllocateGlobalBlockOrExit(uint64_t size, uint64_t alignment);
// Gives a block of AllocateGlobalBlock back to where it came from; null does nothing.
void FreeGlobalBlock(void* block);

}  // namespace rk::fw
