#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/object/base_object.h"
#include "engine/framework/run/graphics_interface.h"
#include "engine/render/device/display_output.h"
#include "engine/render/device/rendering_device.h"

namespace rk::gfx {

class RenderingEngine;

// The program's graphics object: owns the rendering device and the rendering engine, and
// draws each draw frame. It presents the screen colour into the window until the renderer
// draws scenes.
class Graphics final : public fnd::BaseObject, public fw::GraphicsInterface {
public:
    // Makes the graphics object on the allocator and makes it the process-wide one,
    // destroying any earlier one. Null when memory runs out.
    static Graphics* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static Graphics* GetInstance();

    void Initialize(const InitializeRecord& record) override;
    void Shutdown() override;
    void Destroy() override;
    void Draw() override;
    void GetMainViewSize(uint32_t* width, uint32_t* height) override;
    void AddWindowData(fw::RendererWindow* window) override;
    fw::DisplayOutputInterface* GetDisplayOutput() override { return output_.get(); }

    // Holds one reference of the engine, releasing the one it had.
    void SetRenderingEngine(RenderingEngine* engine);
    [[nodiscard]] RenderingEngine* GetRenderingEngine() const { return engine_; }
    // Stores the colour (red, green, blue, alpha from 0 to 1); the previous one goes to
    // `previous` when given.
    void ExchangeScreenColor(const float color[4], float previous[4]);
    void GetRenderSize(uint32_t* width, uint32_t* height) const;
    [[nodiscard]] vadrel::RenderingDevice* GetRenderingDevice() const { return device_; }

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

private:
    Graphics() = default;
    ~Graphics() override;

    vadrel::RenderingDevice* device_ = nullptr;
    std::unique_ptr<vadrel::DisplayOutput> output_;
    RenderingEngine* engine_ = nullptr;
    fw::RendererWindow* window_ = nullptr;
    platform::window::WindowHandle windowHandle_ = nullptr;
    uint32_t renderWidth_ = 0;
    uint32_t renderHeight_ = 0;
    int32_t passedSyncInterval_ = -1;
    float screenColor_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace rk::gfx
