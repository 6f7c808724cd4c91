#include "platform/os/cpu_id.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform::os {
namespace {

constexpr uint32_t kAvxBit = 1u << 28;

std::atomic<CpuIdFunction> g_hook{nullptr};

bool MachineCpuId(uint32_t leaf, uint32_t subLeaf, CpuIdResult* result) {
#if defined(__x86_64__) || defined(__i386__)
    __cpuid_count(leaf, subLeaf, result->eax, result->ebx, result->ecx, result->edx);
    return true;
#else
    (void)leaf;
    (void)subLeaf;
    *result = {};
    return false;
#endif
}

}  // namespace

bool CpuId(uint32_t leaf, uint32_t subLeaf, CpuIdResult* result) {
    if (result == nullptr) {
        return false;
    }
    *result = {};
    const CpuIdFunction hook = g_hook.load(std::memory_order_acquire);
    return hook != nullptr ? hook(leaf, subLeaf, result) : MachineCpuId(leaf, subLeaf, result);
}

bool CpuHasAvx() {
    CpuIdResult leaf0{};
    if (!CpuId(0, 0, &leaf0) || leaf0.eax < 1) {
        return false;
    }
    CpuIdResult leaf1{};
    return CpuId(1, 0, &leaf1) && (leaf1.ecx & kAvxBit) != 0;
}

void SetCpuIdHook(CpuIdFunction hook) { g_hook.store(hook, std::memory_order_release); }

}  // namespace platform::os
