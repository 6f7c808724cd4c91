#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gfx/primitive/primitive_draw_context.h"
#include "src/graphic/tarvenol/color_filter_bridge.h"
#include "src/graphic/tarvenol/render_bridge.h"

namespace rk::gfx {
class Graphics;
}
namespace qel::fnd {
class IAllocator;
}
namespace rk::gfnd {
class Renderable;
}
namespace rk::vadrel {
class IRenderResource;
}

namespace app {

// The legacy 2D layer's way to the screen: its draw objects become renderables of the main
// pipeline's HUD group, its batches draws of the primitive programs on the GL device, its
// textures textures of the rendering device, and the colour filter's values the renderer's.
// Made and registered at start-up by the application, once the renderer exists.
class LegacyRenderBridge final : public Tarvenol::RenderBridge, public Tarvenol::ColorFilterBridge {
public:
    // The frame's screen step (fade, loading screen) sits among the draw objects at this order.
    static constexpr uint8_t kScreenOrder = 107;
    // After every draw object: the frame's end, where the registration lists are cleared.
    static constexpr uint8_t kFrameEndOrder = 255;

    // Its renderables are made on `allocator`.
    LegacyRenderBridge(rk::gfx::Graphics* graphics, qel::fnd::IAllocator* allocator);
    ~LegacyRenderBridge() override;
    LegacyRenderBridge(const LegacyRenderBridge&) = delete;
    LegacyRenderBridge& operator=(const LegacyRenderBridge&) = delete;

    void* CreateRenderable(void* owner, Tarvenol::RenderCallback render, uint8_t order) override;
    void SetRenderableOrder(void* renderable, uint8_t order) override;
    void ReleaseRenderable(void* renderable) override;
    bool Draw(void* context, const Tarvenol::DrawBatch& batch) override;
    void* CreateTexture(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) override;
    void ReleaseTexture(void* texture) override;
    void SetScreenColor(const float colour[4]) override;
    void GetMainViewSize(uint32_t* width, uint32_t* height) override;
    void SetRenderSize(uint32_t width, uint32_t height) override;
    void SetColorAccessibilityFilter(const Tarvenol::ColorAccessibilityBlock& block, void* texture) override;

    // Takes up a device made after the bridge (at the first frame a run painted): the main
    // pipeline's programs, the images of the textures asked for before, the colour filter.
    void OnDeviceMade();

    // Draws handed to the device since start-up.
    [[nodiscard]] uint64_t GetDrawCount() const { return drawCount_; }

private:
    class LegacyRenderable;
    // The main pipeline's primitive programs for the batches' draws, when it exists.
    void TakePrimitivePrograms();
    // A texture asked for before the device existed and a copy of its file.
    struct PendingTexture {
        rk::vadrel::IRenderResource* texture;  // one reference; without an image until made
        std::vector<uint8_t> file;
    };

    // A texture without an image of the size the file's header gives, the file kept for the
    // device; null for a file whose size cannot be read.
    void* Postpone(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height);
    void HoldFilterTexture(void* texture);

    void Add(LegacyRenderable* renderable);
    void ForgetUnplaced(LegacyRenderable* renderable);
    // Closes the holes once they are most of the list.
    void CompactUnplaced();
    // Marks each legacy renderable whose successor in the HUD group is not a legacy one,
    // so that the pending batch is drawn before anything else draws.
    void RefreshFlushPoints();
    void OnRendered(LegacyRenderable* renderable);

    rk::gfx::Graphics* graphics_;
    qel::fnd::IAllocator* allocator_;
    rk::gfx::PrimitiveDrawContext draw_;
    std::vector<LegacyRenderable*> fixed_;  // the screen step and the frame end
    uint64_t layoutVersion_ = 0;
    uint64_t flushPointsVersion_ = ~uint64_t{0};
    uint64_t flushPointsCount_ = 0;
    uint64_t drawCount_ = 0;
    // Renderables made before the renderer's lists existed (before the device), in the order
    // they were added; one that went since leaves a hole (null), so that forgetting it does not
    // search a list every draw object of a run without a device would be on.
    std::vector<LegacyRenderable*> unplaced_;
    size_t unplacedHoles_ = 0;
    // Renderables given back by draw objects that went, in no group, each with our one
    // reference, for the next draw objects made.
    std::vector<LegacyRenderable*> spare_;
    // Textures asked for before the device existed, each with one reference.
    std::vector<PendingTexture> pending_;
    // The colour filter's last values, set again on a device made after them.
    bool filterSet_ = false;
    Tarvenol::ColorAccessibilityBlock filterBlock_{};
    void* filterTexture_ = nullptr;  // one reference
};

}  // namespace app
