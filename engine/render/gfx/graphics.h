#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_listeners.h"
#include "engine/framework/graphics/graphics_base.h"
#include "engine/framework/graphics/render_scale_controller.h"
#include "engine/framework/run/graphics_interface.h"
#include "engine/render/device/display_output.h"
#include "engine/render/gfx/frame/render_frame_desc.h"
#include "engine/render/gfx/frame/resize_listener_list.h"
#include "engine/render/gfx/rendering_engine.h"

namespace rk::gfx {

// The program's one graphics object: the framework initialises it, asks it to draw once
// per draw frame and shuts it down. Each frame it collects up to four views from the
// graphics context, sizes them against the render size, lets the viewport controller
// rescale them and hands one frame description to the rendering engine.
class Graphics final : public GraphicsBase, public fw::GraphicsInterface, public game::GameUpdateListener {
public:
    static constexpr uint32_t kMaxViews = RenderFrameDesc::kMaxViews;

    // Makes the graphics object on the allocator and makes it the process-wide one,
    // destroying any earlier one. Null when memory runs out.
    static Graphics* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static Graphics* GetInstance();

    // The set-up description's sizes; 0 render sizes take the output size.
    void Initialize(const GraphicsSetupDesc& desc) override;
    void Initialize() override { Initialize(GraphicsSetupDesc{}); }
    void Shutdown() override;
    void Destroy() override;
    void Draw() override;
    void Update(fw::FrameworkContext* context) override;
    // The renderer's frame update: the step runner's pause bits 0 and 1 stop the clock,
    // bit 7 pauses the renderer.
    void UpdateFrame(float deltaTime, uint8_t pauseFlags);
    // After each game step (the first Draw that finds a game registers the object).
    void PostUpdate(game::GameManager* manager, const game::StepTiming& timing) override;
    [[nodiscard]] bool IsUpdateRegistered() const { return updateManager_ != nullptr; }
    void GetMainViewSize(uint32_t* width, uint32_t* height) override;
    void AddWindowData(fw::RendererWindow* window) override;
    fw::DisplayOutputInterface* GetDisplayOutput() override { return output_.get(); }

    // Holds one reference of the engine, releasing the one it had.
    void SetRenderingEngine(RenderingEngine* engine);
    [[nodiscard]] RenderingEngine* GetRenderingEngine() const { return engine_; }
    // Holds one reference of the controller, releasing the one it had.
    void SetViewportController(fw::RenderScaleController* controller);
    [[nodiscard]] fw::RenderScaleController* GetViewportController() const { return controller_; }

    // Stores the colour (red, green, blue, alpha from 0 to 1); the previous one goes to
    // `previous` when given.
    void ExchangeScreenColor(const float color[4], float previous[4]);
    void SetRenderSize(uint32_t width, uint32_t height) { SetResolution(width, height, width, height); }
    // Scales every drawn view by the change, re-creates the buffers and tells the resize
    // listeners.
    void SetResolution(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth, uint32_t renderHeight);
    void GetRenderSize(uint32_t* width, uint32_t* height) const;
    void GetOutputAndRenderSize(uint32_t* outputWidth, uint32_t* outputHeight, uint32_t* renderWidth,
                                uint32_t* renderHeight) const;
    void AddResizeListener(ResizeListener* listener) { resizeListeners_.Add(listener); }
    void RemoveResizeListener(ResizeListener* listener) { resizeListeners_.Remove(listener); }

    [[nodiscard]] uint32_t GetViewCount() const { return viewCount_; }
    // The view's rectangle and render size from the graphics context.
    [[nodiscard]] gfnd::RenderViewInfo::Viewport GetViewRect(uint32_t view) const;
    // x, y, width and height of the view over the output size.
    void GetNormalizedViewRect(uint32_t view, float out[4]) const;
    void ScaleViewports(float sx, float sy, float srw, float srh);
    [[nodiscard]] float GetTimeCounter(int32_t counter) const;
    // The frame description of the last Draw.
    [[nodiscard]] const RenderFrameDesc& GetFrameDesc() const { return frame_; }
    [[nodiscard]] vadrel::ImplGpu::RenderingDeviceGpu* GetRenderingDevice() const;
    // Told once, right after the device was made (at initialisation, or at the first painted
    // frame when the set-up asks for that), before anything is drawn on it.
    using DeviceMadeHandler = void (*)(void* context);
    void SetDeviceMadeHandler(DeviceMadeHandler handler, void* context);
    // Whether the device has been made; true also when making it failed, so that a run
    // without a driver tries once.
    [[nodiscard]] bool IsDeviceAttempted() const { return deviceAttempted_; }

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

private:
    explicit Graphics(qel::fnd::IAllocator* allocator) noexcept : GraphicsBase(allocator) {}
    ~Graphics() override;

    void RenderViews();
    // Makes the device, the engine's components and the render texture provider.
    void MakeDevice();
    void RegisterUpdate();
    void UnregisterUpdate();

    RenderingEngine* engine_ = nullptr;
    game::GameManager* updateManager_ = nullptr;
    fw::RenderScaleController* controller_ = nullptr;
    std::unique_ptr<vadrel::DisplayOutput> output_;
    fw::RendererWindow* window_ = nullptr;
    platform::window::WindowHandle windowHandle_ = nullptr;
    GraphicsSetupDesc setup_;
    RenderFrameDesc frame_;
    ResizeListenerList resizeListeners_;
    uint32_t viewCount_ = 0;
    uint32_t outputWidth_ = 0;
    uint32_t outputHeight_ = 0;
    int32_t passedSyncInterval_ = 1;
    float timeScale_ = 1.0f;
    // Alpha, red, green, blue.
    float screenColour_[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    DeviceMadeHandler deviceMadeHandler_ = nullptr;
    void* deviceMadeContext_ = nullptr;
    bool initialized_ = false;
    bool deviceAttempted_ = false;
};

}  // namespace rk::gfx
