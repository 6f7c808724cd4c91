#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/fx/debug_primitive_renderer.h"
#include "engine/render/vadrel/scene/debug_primitive_drawer.h"

namespace rk::vadrel {

class PrimitivePrograms;

// A scene's debug-primitive renderer with the primitive programs it draws through, drawn
// in the scene's debug renderable group with the view's camera.
class SceneDebugPrimitiveDrawer final : public DebugPrimitiveDrawer {
public:
    // Makes the programs on the device (none without one: nothing is drawn then) and room
    // for `shapeCapacity` shapes.
    SceneDebugPrimitiveDrawer(ImplGpu::RenderingDeviceGpu* device, uint32_t shapeCapacity);
    ~SceneDebugPrimitiveDrawer() override;
    SceneDebugPrimitiveDrawer(const SceneDebugPrimitiveDrawer&) = delete;
    SceneDebugPrimitiveDrawer& operator=(const SceneDebugPrimitiveDrawer&) = delete;

    // Draws what the view's bit selects; only texture rectangles without a camera.
    void Render(const RenderableDrawContext& context) override;
    void Clear() override { renderer_.Clear(); }

    [[nodiscard]] DebugPrimitiveRenderer& GetRenderer() { return renderer_; }

private:
    DebugPrimitiveRenderer renderer_;
    PrimitivePrograms* programs_ = nullptr;
};

// The factory the render manager makes the scenes' drawers with.
class DefaultDebugPrimitiveDrawerFactory final : public DebugPrimitiveDrawerFactory {
public:
    DebugPrimitiveDrawer* CreateDrawer(ImplGpu::RenderingDeviceGpu* device) override;
};

}  // namespace rk::vadrel
