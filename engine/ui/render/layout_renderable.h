#pragma once
#include <cstdint>

#include "engine/render/base/render_state_key.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace Orvanite {
class LayerMask;
class Project;
}  // namespace Orvanite

namespace rk::vadrel::ImplGpu {
class RenderingContextGpu;
}

namespace rk::ui {

class OrvaniteTextureTable;

// Lends a pipeline pass's context to a layout draw: the target is the pass's colour target;
// at the end the pass's targets and viewports are set again and its states invalidated,
// since the layout set states behind the context's back.
class LayoutPassScope {
public:
    explicit LayoutPassScope(vadrel::ImplGpu::RenderingContextGpu& context);
    ~LayoutPassScope();
    LayoutPassScope(const LayoutPassScope&) = delete;
    LayoutPassScope& operator=(const LayoutPassScope&) = delete;
    [[nodiscard]] const OrvaniteDrawTarget& GetTarget() const { return target_; }

private:
    // The most viewports a context holds.
    static constexpr uint32_t kSavedViewports = 8;
    vadrel::ImplGpu::RenderingContextGpu& context_;
    vadrel::RenderTargetSetDesc targets_;
    vadrel::Viewport viewports_[kSavedViewports];
    uint32_t viewportCount_ = 0;
    OrvaniteDrawTarget target_;
};
class TextGlyphSnapshot;

// A layout project in one of the main pipeline's renderable insertion points: each pass
// draws the project with a layout renderer on the pass's context, into the pass's colour
// target, then hands the context back with its states to be set again.
class LayoutRenderable final : public gfnd::Renderable {
public:
    // The shader set, project and masks must outlive the renderable; masks may be null.
    LayoutRenderable(const OrvaniteShaderSet& shaders, Orvanite::Project& project,
                     const Orvanite::LayerMask* masks = nullptr);

    void SetTextureTables(const OrvaniteTextureTable* const* tables, uint32_t count) {
        tables_ = tables;
        tableCount_ = count;
    }

    void Render(int32_t viewIndex, void* drawState) override;

    // What the last pass drew.
    [[nodiscard]] const OrvaniteDrawStats& GetLastStats() const { return stats_; }

private:
    const OrvaniteShaderSet& shaders_;
    Orvanite::Project& project_;
    const Orvanite::LayerMask* masks_;
    const OrvaniteTextureTable* const* tables_ = nullptr;
    uint32_t tableCount_ = 0;
    OrvaniteDrawStats stats_;
};

}  // namespace rk::ui
