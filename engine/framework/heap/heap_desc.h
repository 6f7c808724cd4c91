#pragma once
#include <cstddef>
#include <cstdint>

namespace rk::fw {

// What the program asks of its engine heaps at start. A word of 0 keeps the built-in size.
struct HeapDesc {
    uint64_t reserveSize = 0;  // address space reserved for all regions, rounded up to 1 MiB
    uint64_t systemSize = 0;   // the "system" region
    uint64_t unused1 = 0;
    uint64_t unused2 = 0;
    uint64_t mainSize = 0;                // the "main" region that holds the module heaps
    uint64_t engineHeapSize = 0x1000000;  // the engine heap "tarvenol"
};
static_assert(sizeof(HeapDesc) == 48);
static_assert(offsetof(HeapDesc, mainSize) == 32);

// What a caller of the set-up may pass besides the record.
enum ModuleHeapKind : uint32_t {
    kModuleHeapDefault = 0,    // replaces the "module" heap's descriptor
    kModuleHeapDebug = 1,      // the "debug" heap's kind; ignored when passed
    kModuleHeapTempSize = 2,   // its size is the main thread's temporary allocator size
};

// One module heap: its size (0: all that is left of the parent region) and the byte handed
// to the heap's initialisation.
struct ModuleHeapDesc {
    uint32_t kind = kModuleHeapDefault;
    uint64_t size = 0;
    uint8_t option = 0;
};
static_assert(sizeof(ModuleHeapDesc) == 24);
static_assert(offsetof(ModuleHeapDesc, size) == 8);

}  // namespace rk::fw
