#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

// The allocator of the application's own objects: the engine's default allocator once the
// heap set-up has published it, before that (and in tools and tests that never publish one)
// a plain aligned allocator of the C run time. The choice is made per call, so the engine
// allocator must be published before the first application object is made.
[[nodiscard]] qel::fnd::IAllocator* GetAppAllocator();

// size bytes aligned to 16; file and line only name the caller. Null when the allocator fails.
[[nodiscard]] void* AppAlloc(uint64_t size, const char* file, int32_t line);
[[nodiscard]] void* AppAllocAligned(uint64_t size, const char* file, uint32_t alignment);
// Gives back a block of either call; null is ignored.
void AppFree(void* block);

// Blocks of the network layer. They come from the default allocator until the application's
// own network heap is set up.
[[nodiscard]] void* AppAllocNetwork(uint64_t size, uint32_t alignment);
void AppFreeNetwork(void* block);

#define APP_ALLOC(size) AppAlloc((size), __FILE__, __LINE__)
