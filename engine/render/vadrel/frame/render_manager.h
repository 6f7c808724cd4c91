#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {

// The renderer object the engine's render integration holds. So far it sets up the main
// scene and the render scale; the views' frame comes with the view renderers.
class RenderManager final : public RenderManagerBase {
public:
    // Creates and adds the "MainScene" scene; a second call finds it listed.
    void Initialize(RenderBufferSet* buffers) override;
    [[nodiscard]] bool HasMainScene() const { return FindScene(nullptr) != nullptr; }
    void GetOutputAndRenderSize(uint32_t* outputWidth, uint32_t* outputHeight, uint32_t* renderWidth,
                                uint32_t* renderHeight) const;
};

}  // namespace rk::vadrel
