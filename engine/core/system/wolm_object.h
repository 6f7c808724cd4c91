#pragma once
#include <cstdint>

// Allocation entry of every runtime object (threads, the tick table, the job system, event
// records, the global-mode record): memory module 0 of the engine's module heaps.
namespace rk::wolm {

// The framework's per-module heap calls. Until the framework's heap set-up installs them,
// module allocations fall through to the runtime's default allocator slot of the same number.
using ModuleHeapAllocFunction = void* (*)(uint32_t module, uint64_t size, uint32_t alignment);
using ModuleHeapFreeFunction = void (*)(uint32_t module, void* block);
void SetModuleHeapFunctions(ModuleHeapAllocFunction alloc, ModuleHeapFreeFunction free);

[[nodiscard]] void* WolmModuleAlloc(uint32_t module, uint64_t size, uint32_t alignment);
void WolmModuleFree(uint32_t module, void* block);

// Module 0, alignment 16; null when the memory cannot be had.
[[nodiscard]] void* WolmObjectNew(uint64_t size);
void WolmObjectDelete(void* block);

}  // namespace rk::wolm
