#include "engine/ui/render/layout_renderable.h"

#include "engine/render/base/render_state_key.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/ui/orvanite/project.h"

namespace rk::ui {

namespace {

// The most viewports a context holds.
constexpr uint32_t kSavedViewports = 8;

}  // namespace

LayoutRenderable::LayoutRenderable(const OrvaniteShaderSet& shaders, Orvanite::Project& project,
                                   const Orvanite::LayerMask* masks)
    : shaders_(shaders), project_(project), masks_(masks) {}

void LayoutRenderable::Render(int32_t, void* drawState) {
    const auto* info = static_cast<const gfx::RenderableDrawInfo*>(drawState);
    if (info == nullptr || info->context == nullptr || info->context->Native() == nullptr) {
        return;
    }
    vadrel::ImplGpu::RenderingContextGpu& context = *info->context;
    vadrel::RenderTargetSetDesc targets;
    context.GetRenderTargets(&targets);
    vadrel::Viewport viewports[kSavedViewports];
    const uint32_t viewportCount = context.GetViewports(viewports, kSavedViewports);
    const auto* colour = dynamic_cast<const vadrel::ImplGpu::RenderTargetGpu*>(targets.colorTargets[0]);
    OrvaniteDrawTarget target;
    target.context = context.Native();
    if (colour != nullptr) {
        target.view = colour->GetTargetView();
        target.width = colour->Info().width;
        target.height = colour->Info().height;
    }
    OrvaniteRenderer renderer(shaders_, masks_);
    renderer.SetTextureTables(tables_, tableCount_);
    if (renderer.Begin(target)) {
        project_.Draw(renderer, nullptr);
        renderer.End();
    }
    stats_ = renderer.GetStats();
    // The layout set states behind the context's back: it sets its own again.
    context.InvalidateStates();
    context.SetRenderTargets(targets);
    context.SetViewports(viewports, viewportCount);
}

}  // namespace rk::ui
