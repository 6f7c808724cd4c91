#pragma once

#include "engine/framework/heap/heap_desc.h"

// The application's memory calls that the boot makes: its set-up before any object of the
// program exists, and the end of its own heap manager after the framework's run. The
// application installs its calls here; until it does, the engine's default set-up runs.
namespace rk::fw {

struct AppMemoryFunctions {
    void (*initialize)() = nullptr;
    void (*destroyHeapManager)() = nullptr;
};

// Installs the application's calls (before the boot runs); a null member restores the
// engine's default for that call.
void SetAppMemoryFunctions(const AppMemoryFunctions& functions);

// The application's set-up, or else InitDefaultAppMemory.
void InitAppMemory();
// The application's call, or else nothing (the engine keeps no heap manager of its own).
void DestroyAppHeapManager();

// The record the program builds its heaps from: 2.25 GiB of address space, a 1 GiB "main"
// region and a 16 MiB engine heap.
[[nodiscard]] HeapDesc ProgramHeapDesc();

// Builds the engine heaps from ProgramHeapDesc() and publishes the allocator table as the
// process-wide default allocator. Without a default heap the program cannot run: it ends
// with a message saying so.
void InitDefaultAppMemory();

}  // namespace rk::fw
