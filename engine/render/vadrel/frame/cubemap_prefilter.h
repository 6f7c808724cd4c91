#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}
class RenderManagerBase;

// Filters an environment cube into a prefiltered cube for image-based lighting, one face and
// mip level per call, each level standing for a rougher surface. The filter's program belongs
// to the post-effect layer, which fills this interface; the sky job of this layer holds one.
class CubemapPrefilter : public RefCountObject {
public:
    // Makes the prefiltered cube: `size` texels a face, `levels` mip levels, of `format`.
    // False, with no cube, when the manager's device or the filter's program is missing.
    virtual bool Initialize(RenderManagerBase& manager, uint32_t size, uint32_t levels, uint8_t format) = 0;
    // Draws `level` of `face` from `source` (a cube with its mip chain); false when nothing
    // was drawn.
    virtual bool FilterLevel(ImplGpu::RenderingContextGpu* context, uint32_t face, uint32_t level,
                             IRenderResource* source) = 0;
    // The prefiltered cube (borrowed), null before Initialize succeeded.
    [[nodiscard]] virtual IRenderResource* GetCube() const = 0;
};

// Makes cube prefilters; the render manager holds the one the post-effect layer registers.
class CubemapPrefilterFactory {
public:
    virtual ~CubemapPrefilterFactory() = default;
    // A new prefilter with one reference for the caller, not yet initialised.
    [[nodiscard]] virtual CubemapPrefilter* CreateCubemapPrefilter() = 0;
};

}  // namespace rk::vadrel
