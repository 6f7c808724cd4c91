#include "engine/framework/heap/app_memory.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/heap/crt_heap.h"
#include "engine/framework/heap/heap_size_settings.h"

namespace rk::fw {
namespace {

constexpr uint64_t kProgramReserveSize = 0x90000000;
constexpr uint64_t kProgramMainSize = 0x40000000;
constexpr uint64_t kProgramEngineHeapSize = 0x1000000;
// What every failed start of the program answers.
constexpr int kSetupFailedExitCode = -1;

AppMemoryFunctions g_functions;

}  // namespace

void SetAppMemoryFunctions(const AppMemoryFunctions& functions) { g_functions = functions; }

void InitAppMemory() {
    if (g_functions.initialize != nullptr) {
        g_functions.initialize();
    } else {
        InitDefaultAppMemory();
    }
}

void DestroyAppHeapManager() {
    if (g_functions.destroyHeapManager != nullptr) g_functions.destroyHeapManager();
}

HeapDesc ProgramHeapDesc() {
    HeapDesc desc;
    desc.reserveSize = kProgramReserveSize;
    desc.systemSize = 0;
    desc.unused2 = 0;
    desc.mainSize = kProgramMainSize;
    desc.engineHeapSize = kProgramEngineHeapSize;
    return desc;
}

void InitDefaultAppMemory() {
    const HeapDesc desc = ProgramHeapDesc();
    qel::fnd::IAllocator** table = InitCrtHeap(&desc, nullptr, 0);
    if (table == nullptr || table[0] == nullptr) {
        std::fprintf(stderr,
                     "The engine heaps could not be set up: there is no memory for the "
                     "default heap (see the settings %s and %s). The program ends.\n",
                     kHeapReserveSetting, kHeapMainSetting);
        std::fflush(stderr);
        std::exit(kSetupFailedExitCode);
    }
    rk::fnd::SetGlobalAllocatorHolder(table);
}

}  // namespace rk::fw
