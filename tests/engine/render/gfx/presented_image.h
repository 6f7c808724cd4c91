#pragma once
// Reads the rendering engine's presented image back through a staging texture, for the picture
// tests that draw whole frames through the graphics object. An empty image means the copy or
// the map failed. Reading back also waits for the device's workers to finish the frame.
#include <cstdint>
#include <cstring>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/rendering_engine.h"
#include "tests/engine/render/device/picture_check.h"

namespace picture_test {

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
