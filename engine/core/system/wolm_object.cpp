#include "engine/core/system/wolm_object.h"

#include <atomic>

#include "engine/core/system/system_memory_managers.h"

namespace rk::wolm {

namespace {
std::atomic<ModuleHeapAllocFunction> g_ModuleAlloc{nullptr};
std::atomic<ModuleHeapFreeFunction> g_ModuleFree{nullptr};
constexpr uint32_t kObjectModule = 0;
constexpr uint32_t kObjectAlignment = 16;
}  // namespace

void SetModuleHeapFunctions(ModuleHeapAllocFunction alloc, ModuleHeapFreeFunction free) {
    g_ModuleAlloc.store(alloc);
    g_ModuleFree.store(free);
}

void* WolmModuleAlloc(uint32_t module, uint64_t size, uint32_t alignment) {
    if (ModuleHeapAllocFunction alloc = g_ModuleAlloc.load(); alloc != nullptr) {
        return alloc(module, size, alignment);
    }
    return WolmDefaultAlloc(module, size, alignment);
}

void WolmModuleFree(uint32_t module, void* block) {
    if (ModuleHeapFreeFunction free = g_ModuleFree.load(); free != nullptr) {
        free(module, block);
        return;
    }
    WolmDefaultFree(module, block);
}

void* WolmObjectNew(uint64_t size) {
    return WolmModuleAlloc(kObjectModule, size, kObjectAlignment);
}

void WolmObjectDelete(void* block) { WolmModuleFree(kObjectModule, block); }

}  // namespace rk::wolm
