#include "src/app/presented_picture.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/rendering_engine.h"

namespace app {
namespace {

constexpr uint32_t kBytesPerPixel = 4;

}  // namespace

bool ReadPresentedPicture(rk::gfx::RenderingEngine& engine, uint32_t width, uint32_t height, Picture* picture) {
    namespace vadrel = rk::vadrel;
    vadrel::ImplGpu::RenderingContextGpu* context = engine.GetRenderingContext();
    vadrel::ImplGpu::RenderingDeviceGpu* device = engine.GetRenderingDevice();
    if (context == nullptr || device == nullptr || engine.GetPresentedImage() == nullptr) return false;
    vadrel::TextureDesc desc;
    desc.surfaceFormat = 1;  // RGBA, 8 bits a channel
    desc.width = width;
    desc.height = height;
    desc.usage = vadrel::kEngineUsageStaging;
    vadrel::RefPtr<vadrel::IRenderResource> staging(device->CreateTexture(desc));
    platform::gpu::MappedSubresource mapped;
    if (!staging || !context->CopyResource(staging.Get(), 0, engine.GetPresentedImage(), 0) ||
        !context->Map(staging.Get(), 0, 0, &mapped, true)) {
        return false;
    }
    const size_t rowBytes = size_t{width} * kBytesPerPixel;
    picture->width = width;
    picture->height = height;
    picture->texels.resize(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(picture->texels.data() + y * rowBytes,
                    static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, rowBytes);
    }
    context->Unmap(staging.Get(), 0);
    return true;
}

bool WritePngPicture(const std::string& path, const Picture& picture) {
    if (picture.width == 0 || picture.height == 0 ||
        picture.texels.size() != size_t{picture.width} * picture.height * kBytesPerPixel) {
        return false;
    }
    const std::string partial = path + ".part";
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = picture.width;
    png.height = picture.height;
    png.format = PNG_FORMAT_RGBA;
    std::error_code error;
    if (png_image_write_to_file(&png, partial.c_str(), 0, picture.texels.data(), 0, nullptr) == 0) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, path, error);
    if (!error) return true;
    std::filesystem::remove(partial, error);
    return false;
}

}  // namespace app
