#include "src/app/frame_capture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/framework/run/framework_context.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"

namespace app {
namespace {

constexpr uint32_t kCaptureBytesPerPixel = 4;

}  // namespace

bool FrameCapture::Prepare() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_, error)) {
        std::fprintf(stderr, "capture: the folder %s cannot be made: %s\n", folder_.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool FrameCapture::IsCaptureFrame(const rk::fw::FrameworkContext* context) const {
    return context != nullptr && interval_ != 0 && context->frameNumber % static_cast<int32_t>(interval_) == 0;
}

void FrameCapture::OnPostUpdate(rk::fw::FrameworkContext* context) {
    if (IsCaptureFrame(context)) context->paintRequested = 1;
}

void FrameCapture::OnPostDraw(rk::fw::FrameworkContext* context) {
    if (!IsCaptureFrame(context) || context->painted == 0) return;
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    if (engine == nullptr) {
        ReportOnce("no renderer runs, so there is nothing to capture");
        return;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    graphics->GetMainViewSize(&width, &height);
    std::vector<uint8_t> texels;
    if (width == 0 || height == 0 || !ReadPresented(*engine, width, height, &texels)) {
        ReportOnce("the presented picture could not be read back");
        return;
    }
    if (!WritePicture(context->frameNumber, width, height, texels)) {
        ReportOnce("a picture could not be written into " + folder_);
        return;
    }
    ++written_;
}

bool FrameCapture::ReadPresented(rk::gfx::RenderingEngine& engine, uint32_t width, uint32_t height,
                                 std::vector<uint8_t>* texels) {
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
    const size_t rowBytes = size_t{width} * kCaptureBytesPerPixel;
    texels->resize(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(texels->data() + y * rowBytes, static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                    rowBytes);
    }
    context->Unmap(staging.Get(), 0);
    return true;
}

bool FrameCapture::WritePicture(int32_t frame, uint32_t width, uint32_t height, const std::vector<uint8_t>& texels) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    const std::filesystem::path path = std::filesystem::path(folder_) / name;
    const std::filesystem::path partial = path.string() + ".part";
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    std::error_code error;
    if (png_image_write_to_file(&png, partial.c_str(), 0, texels.data(), 0, nullptr) == 0) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, path, error);
    return !error;
}

void FrameCapture::ReportOnce(const std::string& problem) {
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "capture: %s\n", problem.c_str());
}

}  // namespace app
