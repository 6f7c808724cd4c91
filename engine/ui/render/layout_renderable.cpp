#include "engine/ui/render/layout_renderable.h"

#include "engine/render/base/render_state_key.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/ui/orvanite/project.h"

namespace rk::ui {

LayoutPassScope::LayoutPassScope(vadrel::ImplGpu::RenderingContextGpu& context) : context_(context) {
    context_.GetRenderTargets(&targets_);
    viewportCount_ = context_.GetViewports(viewports_, kSavedViewports);
    const auto* colour = dynamic_cast<const vadrel::ImplGpu::RenderTargetGpu*>(targets_.colorTargets[0]);
    target_.context = context_.Native();
    if (colour != nullptr) {
        target_.view = colour->GetTargetView();
        target_.width = colour->Info().width;
        target_.height = colour->Info().height;
    }
}

LayoutPassScope::~LayoutPassScope() {
    context_.InvalidateStates();
    context_.SetRenderTargets(targets_);
    context_.SetViewports(viewports_, viewportCount_);
}

LayoutRenderable::LayoutRenderable(const OrvaniteShaderSet& shaders, Orvanite::Project& project,
                                   const Orvanite::LayerMask* masks)
    : shaders_(shaders), project_(project), masks_(masks) {}

void LayoutRenderable::Render(int32_t, void* drawState) {
    const auto* info = static_cast<const gfx::RenderableDrawInfo*>(drawState);
    if (info == nullptr || info->context == nullptr || info->context->Native() == nullptr) {
        return;
    }
    LayoutPassScope pass(*info->context);
    OrvaniteRenderer renderer(shaders_, masks_);
    renderer.SetTextureTables(tables_, tableCount_);
    renderer.SetScreenSize(project_.GetScreenSize());
    if (renderer.Begin(pass.GetTarget())) {
        project_.Draw(renderer, nullptr);
        renderer.End();
    }
    stats_ = renderer.GetStats();
}

}  // namespace rk::ui
