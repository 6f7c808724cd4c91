#include "engine/render/gfx/effect/effect_pass_renderable.h"

#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/engine/renderable_group_source.h"

namespace rk::eff {

void EffectPassRenderable::Render(int32_t /*viewIndex*/, void* drawState) {
    const auto* info = static_cast<const gfx::RenderableDrawInfo*>(drawState);
    if (info == nullptr || runtime_ == nullptr) return;
    runtime_->DrawList(list_, info->context, info->view, info->projection);
}

}  // namespace rk::eff
