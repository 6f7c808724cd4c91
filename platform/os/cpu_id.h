#pragma once
#include <cstdint>

namespace platform::os {

struct CpuIdResult {
    uint32_t eax;
    uint32_t ebx;
    uint32_t ecx;
    uint32_t edx;
};

// Runs the processor identification instruction for a leaf and sub-leaf. False (all words
// 0) on a processor without it.
bool CpuId(uint32_t leaf, uint32_t subLeaf, CpuIdResult* result);

// Whether the processor reports AVX: leaf 1 exists (leaf 0's EAX is at least 1) and bit 28
// of its ECX is set.
[[nodiscard]] bool CpuHasAvx();

// Seam through which tests present a different processor; null restores the real one.
using CpuIdFunction = bool (*)(uint32_t leaf, uint32_t subLeaf, CpuIdResult* result);
void SetCpuIdHook(CpuIdFunction hook);

}  // namespace platform::os
