#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
class RenderingDeviceGpu;
class ShaderObjectGpu;
}  // namespace ImplGpu
class PostEffectDrawPass;

// A rectangle in texels: left, top, right, bottom.
struct TexelRect {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
};

// Copies a rectangle of a texture into a rectangle of a render target with the rectangle
// copy programs.
class BlitHelper final : public RefCountObject {
public:
    BlitHelper() = default;
    ~BlitHelper() override;

    // False when the pass cannot be set up with the two programs.
    bool Initialize(ImplGpu::RenderingDeviceGpu* device, ImplGpu::ShaderObjectGpu* vertexShader,
                    ImplGpu::ShaderObjectGpu* pixelShader);
    // The copy with the source rectangle shrunk by half a texel on its right and bottom
    // edges, so the filter never reaches past it. False when nothing could be drawn.
    bool BlitInset(ImplGpu::RenderingContextGpu* context, IRenderResource* source, IRenderResource* destination,
                   const TexelRect& sourceRect, const TexelRect& destinationRect);
    // The plain copy: the whole source rectangle.
    bool Blit(ImplGpu::RenderingContextGpu* context, IRenderResource* source, IRenderResource* destination,
              const TexelRect& sourceRect, const TexelRect& destinationRect);
    // The whole source into the top-left width x height of the destination.
    bool CopyColor(ImplGpu::RenderingContextGpu* context, IRenderResource* source, IRenderResource* destination,
                   uint32_t width, uint32_t height);
    // The "u_src_rect" value of the inset copy.
    static void InsetSourceRect(const TexelRect& rect, uint32_t width, uint32_t height, float out[4]);

private:
    bool Draw(ImplGpu::RenderingContextGpu* context, IRenderResource* source, IRenderResource* destination,
              const float sourceRect[4], const TexelRect& destinationRect);

    PostEffectDrawPass* pass_ = nullptr;
};

}  // namespace rk::vadrel
