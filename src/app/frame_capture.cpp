#include "src/app/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/framework/run/framework_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "src/app/presented_picture.h"

namespace app {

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
    Picture picture;
    if (width == 0 || height == 0 || !ReadPresentedPicture(*engine, width, height, &picture)) {
        ReportOnce("the presented picture could not be read back");
        return;
    }
    if (!WritePicture(context->frameNumber, picture)) {
        ReportOnce("a picture could not be written into " + folder_);
        return;
    }
    ++written_;
}

bool FrameCapture::WritePicture(int32_t frame, const Picture& picture) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return WritePngPicture((std::filesystem::path(folder_) / name).string(), picture);
}

void FrameCapture::ReportOnce(const std::string& problem) {
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "capture: %s\n", problem.c_str());
}

}  // namespace app
