#pragma once
#include <cstdint>

#include "engine/render/gfnd/renderable.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace Orvanite {
class LayerMask;
class Project;
}  // namespace Orvanite

namespace rk::ui {

class OrvaniteTextureTable;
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
