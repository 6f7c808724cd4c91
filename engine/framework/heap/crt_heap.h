#pragma once
#include <cstdint>

#include "engine/framework/heap/heap_desc.h"

namespace qel::fnd {
class IAllocator;
}

// The process's engine heaps. The boot's memory set-up builds them once, before any object
// of the program is made, and publishes the returned allocator table as the process-wide
// default allocator (rk::fnd::SetGlobalAllocatorHolder). They live until the process ends.
namespace rk::fw {

class HeapManager;

// Takes the heap size settings (heap_size_settings.h) over the record, hands its regions to
// the runtime, starts the runtime (once per process, its end registered for process exit)
// and builds the heaps over it. Answers the allocator table {default ("module"), debug,
// null}, or null when the heaps cannot be built. A second call answers the table of the
// first.
[[nodiscard]] qel::fnd::IAllocator** InitCrtHeap(const HeapDesc* desc,
                                                 const ModuleHeapDesc* extra, uint64_t count);

// The process's heap manager, null before InitCrtHeap.
[[nodiscard]] HeapManager* GetCrtHeapManager();

// Alloc and Free of the process-wide default allocator; null and nothing when none is
// published.
[[nodiscard]] void* GlobalAllocate(uint64_t size, uint32_t alignment);
void GlobalFree(void* block);

// The per-module calls of the runtime: the heap over that runtime default slot, or the slot's
// own allocator when it has none.
[[nodiscard]] void* ModuleHeapAlloc(uint32_t module, uint64_t size, uint32_t alignment);
void ModuleHeapFree(uint32_t module, void* block);

// Where the program's operators new and delete take their blocks: the set-up's default
// allocator while it is the published one; null before (the C library serves them then).
[[nodiscard]] qel::fnd::IAllocator* GetGlobalNewAllocator();
// Gives `block` back to the set-up's default heap when it lies in that heap's memory;
// false, with nothing done, for any other block.
bool FreeToGlobalNewHeap(void* block);

// Tears the process's heaps down again (for tests that built them in a process of their own);
// nothing may use them afterwards. The runtime stays up.
void TermCrtHeap();

}  // namespace rk::fw
