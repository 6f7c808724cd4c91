#include "engine/framework/boot/machine_check.h"

#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/memory/global_allocator.h"
#include "platform/gpu/device.h"
#include "platform/os/cpu_id.h"

namespace rk::fw {
namespace {

constexpr uint32_t kAvxBit = 1u << 28;
// Only leaf 1 is read from the list; a processor reporting more standard leaves than this
// would be a broken one, and the walk stays finite.
constexpr uint32_t kMaxCollectedLeaves = 256;

}  // namespace

bool CheckGraphicsDevice() {
    uint32_t reached = 0;
    const int32_t result = platform::gpu::CreateDevice(
        nullptr, platform::gpu::kDriverTypeHardware, nullptr, 0, nullptr, 0,
        platform::gpu::kSdkVersion, nullptr, &reached, nullptr);
    return platform::gpu::Succeeded(result) && reached >= platform::gpu::kFeatureLevel11_0;
}

bool CheckProcessor() {
    platform::os::CpuIdResult leaf0{};
    platform::os::CpuId(0, 0, &leaf0);
    const uint32_t highest = leaf0.eax < kMaxCollectedLeaves ? leaf0.eax : kMaxCollectedLeaves - 1;

    qel::ut::Array<platform::os::CpuIdResult> leaves(fnd::GetGlobalAllocator());
    for (uint32_t leaf = 0; leaf <= highest; ++leaf) {
        platform::os::CpuIdResult words{};
        platform::os::CpuId(leaf, 0, &words);
        if (!leaves.PushBack(words)) {
            break;
        }
    }
    uint32_t ecx = 0;
    if (highest >= 1) {
        if (leaves.Count() > 1) {
            ecx = leaves[1].ecx;
        } else {
            platform::os::CpuIdResult leaf1{};
            platform::os::CpuId(1, 0, &leaf1);  // no memory for the list: ask directly
            ecx = leaf1.ecx;
        }
    }
    return (ecx & kAvxBit) != 0;
}

const char* CheckMachineRequirements() {
    if (!CheckGraphicsDevice()) {
        return kGpuRequirementMessage;
    }
    if (!CheckProcessor()) {
        return kCpuRequirementMessage;
    }
    return nullptr;
}

}  // namespace rk::fw
