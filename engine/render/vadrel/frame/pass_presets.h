#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_target_handle.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

// Render state a model pass sets before (and after) it draws, on the manager's rendering
// context and with targets of the render buffer set's table.
struct PassPreset {
    bool blend;
    uint32_t blendSource;
    uint32_t blendDestination;
    uint32_t blendOperation;
    uint32_t cullMode;
    bool depthWrite;
    uint32_t depthFunction;
};

inline constexpr uint32_t kAntiAliasedColorTarget = 60;
inline constexpr uint32_t kUpscaledColorTarget = 59;
inline constexpr uint32_t kDepthGreater = 4;

// Where the final anti-aliased image lies: target 59 with an upscaling temporal
// anti-aliasing, else 60.
[[nodiscard]] RenderTargetHandle GetAntiAliasedColorTarget(const RenderView& view);
// The sky's opaque pass keeps the depth test strict while the atmosphere draws.
[[nodiscard]] PassPreset SkyOpaquePreset(const RenderView& view);

void SetupSkyOpaquePass(RenderView& view);
void SetupSkyTransparentPass(RenderView& view);
void SetupTransparentPass(RenderView& view);
void EndTransparentPass(RenderView& view);
// Transparent surfaces on a layer of their own: colour target 8 while depth of field is on
// (it blurs the layer apart from the scene), else the view's colour; both over scene depth.
void SetupSeparateTransparentPass(RenderView& view);
void EndSeparateTransparentPass(RenderView& view);
void SetupAfterPostEffectOpaquePass(RenderView& view, uint32_t camera);
void SetupAfterPostEffectTransparentPass(RenderView& view, uint32_t camera);
void SetupDepthOnlyPass(RenderView& view, uint32_t camera);

}  // namespace rk::vadrel
