#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ui/text/deco_manager.h"
#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class Device;
class DeviceContext;
}  // namespace platform::gpu

namespace rk::ui {

// An image the decoration reads or writes: its view for reading, its target for writing
// and its size in pixels.
struct DecoSurface {
    platform::gpu::ShaderResourceView* view = nullptr;
    platform::gpu::RenderTargetView* target = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// A colour image the decoration draws into and reads from, with its view and target.
struct DecoImage {
    platform::gpu::Texture* texture = nullptr;
    DecoSurface surface;

    // Replaces the image by one of that size (RGBA, 8 bits a channel); false, empty, when the
    // device refuses it.
    bool Create(platform::gpu::Device* device, uint32_t width, uint32_t height);
    void Release();
};

// Builds a decorated text image on the GPU, pass by pass (outline, blur, gradient) with the
// text itself over it, as a decoration preset says. Holds the six decoration programs and
// four work images, grown to the largest image decorated so far. The caller's context
// states are not kept: set them again afterwards.
class DecoRenderer {
public:
    // Programs by their place in the set.
    static constexpr uint32_t kProgramFontGradient = 0;
    static constexpr uint32_t kProgramBlur = 1;
    static constexpr uint32_t kProgramGradient = 2;
    static constexpr uint32_t kProgramGreaterAlpha = 3;
    static constexpr uint32_t kProgramRim = 4;
    static constexpr uint32_t kProgramSimple = 5;
    static constexpr uint32_t kProgramCount = 6;
    // The programs' names: the vertex program's, and the pixel programs' by their place.
    static constexpr std::string_view kVertexProgramName = "deco_vs";
    static constexpr std::array<std::string_view, kProgramCount> kProgramNames = {
        "deco_blendGrad_ps", "deco_blur_ps", "deco_grad_ps", "deco_greater_alpha_ps", "deco_rim_ps", "deco_simple_ps"};
    // Blend modes: replace; blend with the larger alpha kept; blend with the source's alpha
    // taken off the target's.
    static constexpr uint32_t kBlendReplace = 0;
    static constexpr uint32_t kBlendOver = 1;
    static constexpr uint32_t kBlendCutAlpha = 2;

    DecoRenderer() = default;
    ~DecoRenderer();
    DecoRenderer(const DecoRenderer&) = delete;
    DecoRenderer& operator=(const DecoRenderer&) = delete;

    // False (and nothing drawn later) when a program or state could not be made.
    bool Create(platform::gpu::Device* device);
    void Release();
    [[nodiscard]] bool IsReady() const { return ready_; }
    [[nodiscard]] platform::gpu::Device* GetDevice() const { return device_; }

    // Draws the decoration of `rect` of `source` into `target`, placing the rectangle the
    // decoration covers at (x, y). False when nothing could be drawn.
    bool Apply(platform::gpu::DeviceContext* context, const DecoSurface& source, const DecoRect& rect,
               const DecoSurface& target, int32_t x, int32_t y, const DecoTechParam& record);

private:
    struct Constants {
        float srcTextureSize[4];
        float rimParam[4];
        float rimColor[4];
        float blurParam[4];
        float fontColor[4];
        float gradBounce[4];
        float gradSrcColor[4];
        float gradDstColor[4];
    };
    static_assert(sizeof(Constants) == 128);
    class Drawer;

    bool EnsureWorkImages(uint32_t width, uint32_t height);
    void RunPass(Drawer& drawer, const DecoPassParam& pass, const DecoSurface& source, const DecoRect& rect,
                 const DecoSurface& destination, int32_t dx, int32_t dy, DecoRect* covered);
    void DrawFontLayer(Drawer& drawer, const DecoTechParam& record, const DecoSurface& source, const DecoRect& rect,
                       const DecoSurface& destination, int32_t dx, int32_t dy, uint32_t layerMode);

    bool ready_ = false;
    platform::gpu::Device* device_ = nullptr;
    platform::gpu::InputLayout* layout_ = nullptr;
    platform::gpu::Shader* vertex_ = nullptr;
    std::array<platform::gpu::Shader*, kProgramCount> pixel_{};
    platform::gpu::Buffer* vertices_ = nullptr;
    platform::gpu::Buffer* constants_ = nullptr;
    std::array<platform::gpu::BlendState*, 3> blends_{};
    platform::gpu::SamplerState* sampler_ = nullptr;
    platform::gpu::RasterizerState* rasterizer_ = nullptr;
    std::array<DecoImage, 4> work_{};
};

}  // namespace rk::ui
