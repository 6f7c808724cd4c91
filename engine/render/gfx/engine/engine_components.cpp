#include "engine/render/gfx/engine/engine_components.h"

#include <cstdio>

namespace rk::gfx {
namespace {

constexpr uint32_t kPendingCaptureValue = 2;

}  // namespace

void ScreenShotComponent::SetFileName(const char* fileName) {
    std::snprintf(request_.fileName, sizeof(request_.fileName), "%s", fileName != nullptr ? fileName : "");
    request_.values[kPendingCaptureValue] = 0;
}

ScreenShotRequest* ScreenShotComponent::SetCaptureFunctions(ScreenShotRequest::CaptureFunction first,
                                                            ScreenShotRequest::CaptureFunction second) {
    request_.captureFunctions[0] = first;
    request_.captureFunctions[1] = second;
    return &request_;
}

}  // namespace rk::gfx
