#pragma once
// Reads the rendering engine's presented image back through a staging texture, for the picture
// tests that draw whole frames through the graphics object. An empty image means the copy or
// the map failed. Reading back also waits for the device's workers to finish the frame.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/rendering_engine.h"
#include "tests/engine/render/device/picture_check.h"

namespace picture_test {

// Any target's texels as the device holds them, rows at the device's pitch, through a staging
// texture of its own format; empty when the copy or the map failed.
inline std::vector<uint8_t> ReadTargetTexels(rk::gfx::RenderingEngine& engine, rk::vadrel::IRenderResource* target) {
    namespace vadrel = rk::vadrel;
    const auto* view = dynamic_cast<const vadrel::ImplGpu::ViewObjectGpu*>(target);
    if (view == nullptr) return {};
    vadrel::TextureDesc desc;
    desc.surfaceFormat = view->Info().surfaceFormat;
    desc.width = view->Info().width;
    desc.height = view->Info().height;
    desc.usage = vadrel::kEngineUsageStaging;
    vadrel::RefPtr<vadrel::IRenderResource> staging(engine.GetRenderingDevice()->CreateTexture(desc));
    vadrel::ImplGpu::RenderingContextGpu* context = engine.GetRenderingContext();
    platform::gpu::MappedSubresource mapped;
    if (!staging || !context->CopyResource(staging.Get(), 0, target, 0) ||
        !context->Map(staging.Get(), 0, 0, &mapped, true)) {
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(mapped.data);
    std::vector<uint8_t> texels(bytes, bytes + size_t{mapped.rowPitch} * desc.height);
    context->Unmap(staging.Get(), 0);
    return texels;
}

inline Image ReadPresentedImage(rk::gfx::RenderingEngine& engine, uint32_t width, uint32_t height) {
    namespace vadrel = rk::vadrel;
    vadrel::ImplGpu::RenderingContextGpu* context = engine.GetRenderingContext();
    vadrel::TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = width;
    desc.height = height;
    desc.usage = vadrel::kEngineUsageStaging;
    vadrel::RefPtr<vadrel::IRenderResource> staging(engine.GetRenderingDevice()->CreateTexture(desc));
    Image image;
    platform::gpu::MappedSubresource mapped;
    if (!staging || !context->CopyResource(staging.Get(), 0, engine.GetPresentedImage(), 0) ||
        !context->Map(staging.Get(), 0, 0, &mapped, true)) {
        return image;
    }
    const size_t rowBytes = size_t{width} * 4;
    image.width = width;
    image.height = height;
    image.texels.resize(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&image.texels[y * rowBytes], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                    rowBytes);
    }
    context->Unmap(staging.Get(), 0);
    return image;
}

}  // namespace picture_test
