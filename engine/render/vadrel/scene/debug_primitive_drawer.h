#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/vadrel/frame/renderable_render_job.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}

// A scene's debug-primitive drawing as the scene sees it: a renderable of the scene's
// debug group that the frame empties once it has been drawn. The post-effect layer
// implements it over its debug-primitive renderer.
class DebugPrimitiveDrawer : public RefCountObject, public SceneRenderable {
public:
    // Empties the primitive lists.
    virtual void Clear() = 0;
};

// Makes the drawer of a scene on a device, or null. The render manager holds the factory
// the engine integration installs; without one, scenes draw no debug primitives.
class DebugPrimitiveDrawerFactory {
public:
    virtual ~DebugPrimitiveDrawerFactory() = default;
    [[nodiscard]] virtual DebugPrimitiveDrawer* CreateDrawer(ImplGpu::RenderingDeviceGpu* device) = 0;
};

}  // namespace rk::vadrel
