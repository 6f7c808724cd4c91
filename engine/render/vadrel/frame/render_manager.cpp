#include "engine/render/vadrel/frame/render_manager.h"

#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {

void RenderManager::Initialize(RenderBufferSet* buffers) {
    (void)buffers;
    if (HasMainScene()) return;
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(GetMainSceneName(), this));
    if (scene) AddScene(scene.Get());
}

void RenderManager::GetOutputAndRenderSize(uint32_t* outputWidth, uint32_t* outputHeight, uint32_t* renderWidth,
                                           uint32_t* renderHeight) const {
    TargetSize output;
    TargetSize render;
    if (RenderBufferSet* buffers = GetRenderBuffers()) {
        output = buffers->GetTable().GetOutputSize();
        render = buffers->GetTable().GetRenderSize();
    }
    *outputWidth = output.width;
    *outputHeight = output.height;
    *renderWidth = render.width;
    *renderHeight = render.height;
}

}  // namespace rk::vadrel
