#include "engine/render/vadrel/frame/renderer_utility.h"

#include <cmath>

#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/frustum.h"

namespace rk::vadrel {
namespace {

Matrix44 Identity() { return Matrix44{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// A rotation applied to `out` in place: out = R * out.
void Rotate(Matrix44& out, int axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix44 r = Identity();
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    out = MultiplyMatrix44(r, out);
}

}  // namespace

void CreateTexture2DWithView(ImplGpu::RenderingDeviceGpu* device, uint8_t format, uint32_t width, uint32_t height,
                             IRenderResource** outView, IRenderResource** outTexture) {
    *outTexture = nullptr;
    if (device == nullptr) return;
    TextureDesc desc;
    desc.dimension = kDimensionTexture2D;
    desc.surfaceFormat = format;
    desc.width = width;
    desc.height = height;
    desc.bindFlags = kEngineBindShaderResource | kEngineBindRenderTarget;
    IRenderResource* texture = device->CreateRenderTarget(desc);
    if (texture == nullptr) return;
    texture->AddRef();
    *outTexture = texture;
    ViewDesc view;
    view.surfaceFormat = format;
    view.kind = kDimensionTexture2D;
    IRenderResource* made = device->CreateTextureView(view, texture);
    if (made != nullptr) made->AddRef();
    *outView = made;
}

void BuildTransformMatrix(Matrix44& out, const float translation[3], const float rotation[3], const float scale[3]) {
    out = Identity();
    Rotate(out, 2, rotation[2]);
    Rotate(out, 1, rotation[1]);
    Rotate(out, 0, rotation[0]);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out.m[row][col] *= scale[row];
    }
    out.m[3][0] = translation[0];
    out.m[3][1] = translation[1];
    out.m[3][2] = translation[2];
}

}  // namespace rk::vadrel
