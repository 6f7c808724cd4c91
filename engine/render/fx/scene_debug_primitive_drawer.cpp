#include "engine/render/fx/scene_debug_primitive_drawer.h"

#include <cstring>

#include "engine/render/fx/primitive_programs.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/default_scene_components.h"

namespace rk::vadrel {
namespace {

qel::math::Matrix44 ToDrawMatrix(const float (&values)[16]) {
    qel::math::Matrix44 matrix;
    std::memcpy(matrix.m, values, sizeof(matrix.m));
    return matrix;
}

}  // namespace

SceneDebugPrimitiveDrawer::SceneDebugPrimitiveDrawer(ImplGpu::RenderingDeviceGpu* device, uint32_t shapeCapacity) {
    renderer_.Initialize(shapeCapacity);
    if (device == nullptr) return;
    programs_ = new PrimitivePrograms(device);
    if (programs_ != nullptr) programs_->AddRef();
}

SceneDebugPrimitiveDrawer::~SceneDebugPrimitiveDrawer() {
    if (programs_ != nullptr) programs_->Release();
}

void SceneDebugPrimitiveDrawer::Render(const RenderableDrawContext& context) {
    if (context.context == nullptr || programs_ == nullptr) return;
    DebugPrimitiveRenderer::DrawTarget target;
    target.context = context.context;
    target.programs = programs_;
    target.viewIndex = context.cameraIndex;
    RenderBufferSet* buffers =
        context.view != nullptr && context.view->manager != nullptr ? context.view->manager->GetRenderBuffers() : nullptr;
    if (buffers != nullptr) {
        target.width = buffers->GetTable().GetRenderSize().width;
        target.height = buffers->GetTable().GetRenderSize().height;
    }
    qel::math::Matrix44 view;
    qel::math::Matrix44 projection;
    const FrameCamera* camera = context.camera != nullptr ? context.camera->GetCamera() : nullptr;
    if (camera != nullptr) {
        view = ToDrawMatrix(camera->view);
        std::memcpy(projection.m, context.camera->GetProjection().m, sizeof(projection.m));
        target.view = &view;
        target.projection = &projection;
    }
    (void)renderer_.Render(target);
}

DebugPrimitiveDrawer* DefaultDebugPrimitiveDrawerFactory::CreateDrawer(ImplGpu::RenderingDeviceGpu* device) {
    return new SceneDebugPrimitiveDrawer(device, SCDebugPrimitive::kShapeCapacity);
}

}  // namespace rk::vadrel
