#include "platform/gpu/gpu_device.h"

#include <cstdio>

namespace platform::gpu {

const DeviceLimits& RequiredDeviceLimits() {
    // Constant buffers of up to 4096 vectors; 14 of them, 16 textures and samplers per
    // stage for three stages; 8 colour targets and viewports; 16 vertex inputs.
    static const DeviceLimits required{65536, kStageCount * kConstantBufferSlots,
                                       kStageCount * kShaderResourceSlots, kMaxRenderTargets, 8, 16, 8192};
    return required;
}

bool CheckDeviceLimits(const DeviceLimits& limits, std::string* message) {
    const DeviceLimits& need = RequiredDeviceLimits();
    struct Check {
        const char* name;
        uint32_t have;
        uint32_t need;
    };
    const Check checks[] = {
        {"uniform block size in bytes", limits.maxUniformBlockSize, need.maxUniformBlockSize},
        {"uniform buffer bindings", limits.maxUniformBufferBindings, need.maxUniformBufferBindings},
        {"texture units", limits.maxTextureUnits, need.maxTextureUnits},
        {"colour attachments", limits.maxColorAttachments, need.maxColorAttachments},
        {"viewports", limits.maxViewports, need.maxViewports},
        {"vertex attributes", limits.maxVertexAttributes, need.maxVertexAttributes},
        {"texture size", limits.maxTextureSize, need.maxTextureSize},
    };
    for (const Check& check : checks) {
        if (check.have >= check.need) continue;
        if (message != nullptr) {
            char text[160];
            std::snprintf(text, sizeof(text), "The graphics device offers %u %s; the game needs at least %u.",
                          check.have, check.name, check.need);
            *message = text;
        }
        return false;
    }
    return true;
}

}  // namespace platform::gpu
