#pragma once
#include <cstdint>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/frame/view_renderer.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}

struct ColorTargetFormat {
    uint8_t surfaceFormat = 1;
    uint32_t mipLevels = 1;
};

struct CustomViewRendererDesc {
    static constexpr uint32_t kSrgb = 0x1;
    static constexpr uint32_t kMultisample = 0x2;
    static constexpr uint32_t kExtraTarget = 0x10;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t flags = 0;
    uint32_t colorTargetCount = 1;  // 1 to 4; more are not made
    const ColorTargetFormat* formats = nullptr;
    RenderingPipeline* pipeline = nullptr;
    const char* viewName = nullptr;
    const char* sceneName = nullptr;
};

// The camera of a custom view: a position and two matrices set by the view's owner.
class CustomViewCamera final : public RefCountObject {
public:
    CustomViewCamera();
    float position[4] = {};
    float viewMatrix[16];
    float projectionMatrix[16];

    // Near and far planes of the projection; 0 where the projection has none.
    void GetNearFar(float* nearPlane, float* farPlane) const;
};

// Renders one scene into targets of its own (render textures) instead of the frame's
// buffers.
class CustomViewRenderer final : public ViewRenderer {
public:
    static constexpr uint32_t kMaxColorTargets = 4;
    static constexpr uint32_t kDefaultNames = 10;
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
    using EndCallback = void (*)(CustomViewRenderer* renderer, uint64_t argument);

    CustomViewRenderer(const CustomViewRendererDesc& desc, RenderManagerBase* manager);
    ~CustomViewRenderer() override;

    // False when a target could not be made (it stays null).
    bool CreateTargets(const CustomViewRendererDesc& desc, ImplGpu::RenderingDeviceGpu* device);
    [[nodiscard]] IRenderResource* GetColorTarget(uint32_t i) const;
    [[nodiscard]] IRenderResource* GetColorView(uint32_t i) const;
    // The single-sample colour target i (the resolve's destination when multisampled).
    [[nodiscard]] IRenderResource* GetSingleSampleTarget(uint32_t i) const {
        return i < kMaxColorTargets ? colorTargets_[i] : nullptr;
    }
    [[nodiscard]] IRenderResource* GetDepthTarget() const { return depthTarget_; }
    [[nodiscard]] IRenderResource* GetDepthView() const { return depthView_; }
    [[nodiscard]] IRenderResource* GetExtraTarget() const { return extraTarget_; }
    [[nodiscard]] IRenderResource* GetExtraView() const { return extraView_; }
    void ResolveMultisample(ImplGpu::RenderingContextGpu* context);
    [[nodiscard]] bool HasFlags(uint32_t mask) const { return (flags_ & mask) != 0; }
    // The camera takes V with its last column forced to (0, 0, 0, 1); its position is
    // where V's inverse takes the origin.
    void SetCamera(const float view[16], const float projection[16]);
    [[nodiscard]] const CustomViewCamera* GetCamera() const { return camera_; }
    void SetViewSize(uint32_t width, uint32_t height);
    [[nodiscard]] RefCountObject* GetFirstRenderable(int32_t group) const;

    [[nodiscard]] bool IsActive() const { return renderLimit_ > renderCount_; }
    void SetRenderLimit(uint32_t limit) { renderLimit_ = limit; }
    [[nodiscard]] uint32_t GetRenderCount() const { return renderCount_; }
    [[nodiscard]] uint32_t GetLastFrame() const { return lastFrame_; }
    void SetEndCallback(EndCallback callback, uint64_t argument) {
        endCallback_ = callback;
        endArgument_ = argument;
    }
    // Counts the render and clears the targets through the calling thread's context.
    void BeginRender();
    void EndRender();
    [[nodiscard]] bool OwnsScene() const { return ownsScene_; }
    [[nodiscard]] static const char* PickViewName(const CustomViewRendererDesc& desc, RenderManagerBase* manager);

private:
    bool ownsScene_ = false;
    IRenderResource* multisampledTargets_[kMaxColorTargets] = {};
    IRenderResource* multisampledViews_[kMaxColorTargets] = {};
    IRenderResource* colorTargets_[kMaxColorTargets] = {};
    IRenderResource* colorViews_[kMaxColorTargets] = {};
    IRenderResource* depthTarget_ = nullptr;
    IRenderResource* depthView_ = nullptr;
    IRenderResource* extraTarget_ = nullptr;
    IRenderResource* extraView_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    float clearColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t colorTargetCount_ = 0;
    uint32_t flags_ = 0;
    CustomViewCamera* camera_ = nullptr;
    uint32_t renderCount_ = 0;
    uint32_t renderLimit_ = kNoLimit;
    uint32_t lastFrame_ = 0;
    EndCallback endCallback_ = nullptr;
    uint64_t endArgument_ = 0;
};

}  // namespace rk::vadrel
