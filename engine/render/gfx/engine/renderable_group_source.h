#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/base/ref_count_object.h"

namespace rk::gfnd {
class RenderableGroup;
}

namespace rk::vadrel {
struct FrameCamera;
namespace ImplGpu {
class RenderingContextGpu;
}
}  // namespace rk::vadrel

namespace rk::gfx {

// What a renderable job hands a source: the context to draw on, the camera of the view
// (or null) and the view index (gfnd::kNoView for drawing bound to no view).
struct RenderableDrawDesc {
    vadrel::ImplGpu::RenderingContextGpu* context = nullptr;
    const vadrel::FrameCamera* camera = nullptr;
    int32_t viewIndex = 0;
    uint64_t words[2] = {};
};

// What each renderable's Render receives as its draw state.
struct RenderableDrawInfo {
    int32_t viewIndex = 0;
    qel::math::Matrix44 view{};
    qel::math::Matrix44 projection{};
    vadrel::ImplGpu::RenderingContextGpu* context = nullptr;
    uint64_t words[2] = {};
};

// Brings one render list of the graphics context into a render scene: the scene's
// renderable group holds the source, and the source draws the list's renderables whose
// view mask has the view's bit.
class RenderableGroupSource final : public vadrel::RefCountObject {
public:
    // Holds the group (null makes an empty source that counts and draws nothing).
    explicit RenderableGroupSource(gfnd::RenderableGroup* group);
    ~RenderableGroupSource() override;
    RenderableGroupSource(const RenderableGroupSource&) = delete;
    RenderableGroupSource& operator=(const RenderableGroupSource&) = delete;

    // The names of the renderables drawn for the view, written to `names` when given;
    // their count.
    uint32_t CollectNames(const RenderableDrawDesc& desc, const char** names) const;
    void Render(const RenderableDrawDesc& desc) const;
    // The draw state the renderables receive. With reversed depth and a camera, the
    // projection's depth terms are rebuilt from the camera's near and far distances.
    [[nodiscard]] static RenderableDrawInfo MakeDrawInfo(const RenderableDrawDesc& desc);

    [[nodiscard]] gfnd::RenderableGroup* GetGroup() const { return group_; }

private:
    gfnd::RenderableGroup* group_;
};

}  // namespace rk::gfx
