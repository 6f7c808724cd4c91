#pragma once
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::gfx {

// The camera a view draws with: its own, or the frame's first when its index is past the
// frame's cameras; null when the frame has none.
inline const vadrel::FrameCamera* FindViewCamera(const vadrel::RenderView& view) {
    if (view.frame.cameraCount == 0) return nullptr;
    return &view.frame.cameras[view.cameraIndex < view.frame.cameraCount ? view.cameraIndex : 0];
}

// The camera's view matrix and its view-projection (the view applied first).
struct ViewCameraMatrices {
    qel::math::Matrix44 view;
    qel::math::Matrix44 viewProjection;
};

inline ViewCameraMatrices MakeViewCameraMatrices(const vadrel::FrameCamera& camera) {
    ViewCameraMatrices out;
    qel::math::Matrix44 projection;
    std::memcpy(out.view.m, camera.view, sizeof(out.view.m));
    std::memcpy(projection.m, camera.projection, sizeof(projection.m));
    qel::math::MultiplyMatrix4x4(&out.viewProjection, out.view, projection);
    return out;
}

}  // namespace rk::gfx
