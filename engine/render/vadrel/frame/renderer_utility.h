#pragma once
#include <cstdint>

#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}
struct Matrix44;

// A two-dimensional texture (shader input and render target) and a view of it, each with a
// reference for the caller. The view is left untouched when no texture was made.
void CreateTexture2DWithView(ImplGpu::RenderingDeviceGpu* device, uint8_t format, uint32_t width, uint32_t height,
                             IRenderResource** outView, IRenderResource** outTexture);

// Rotation about z, then y, then x (radians), then scale, then the translation: the
// transform of the developer tools' placed objects (row vectors).
void BuildTransformMatrix(Matrix44& out, const float translation[3], const float rotation[3], const float scale[3]);

}  // namespace rk::vadrel
