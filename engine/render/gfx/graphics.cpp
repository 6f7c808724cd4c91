#include "engine/render/gfx/graphics.h"

#include <algorithm>

#include "engine/framework/timer/frame_timer.h"
#include "engine/render/gfx/rendering_engine.h"
#include "platform/window/window.h"

namespace rk::gfx {
namespace {

Graphics* g_graphics = nullptr;

uint8_t ColorByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Graphics* Graphics::Create(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* graphics = new (allocator) Graphics();
    if (graphics == nullptr) {
        return nullptr;
    }
    if (g_graphics != nullptr) {
        g_graphics->Destroy();
    }
    g_graphics = graphics;
    fw::SetGraphicsInterface(graphics);
    return graphics;
}

Graphics* Graphics::GetInstance() { return g_graphics; }

Graphics::~Graphics() {
    SetRenderingEngine(nullptr);
    if (device_ != nullptr) {
        device_->Release();
        device_ = nullptr;
    }
    if (g_graphics == this) {
        g_graphics = nullptr;
        fw::SetGraphicsInterface(nullptr);
    }
}

void Graphics::Initialize(const InitializeRecord& record) {
    windowHandle_ = static_cast<platform::window::WindowHandle>(record.windowHandle);
    renderWidth_ = record.renderWidth;
    renderHeight_ = record.renderHeight;
    if (device_ == nullptr) {
        device_ = new vadrel::RenderingDevice();
        if (device_ != nullptr) {
            device_->AddRef();
        }
    }
    if (windowHandle_ != nullptr) {
        output_ = std::make_unique<vadrel::DisplayOutput>(windowHandle_);
    }
}

void Graphics::Shutdown() {
    window_ = nullptr;
    output_.reset();
}

void Graphics::Destroy() { delete this; }

void Graphics::Draw() {
    if (device_ == nullptr) {
        return;
    }
    if (fw::FrameTimer* timer = fw::FrameTimer::GetInstance()) {
        const int32_t interval = timer->GetVSyncInterval();
        if (interval != passedSyncInterval_) {
            device_->SetSyncInterval(interval);
            passedSyncInterval_ = interval;
        }
    }
    if (windowHandle_ != nullptr) {
        platform::window::FillWindow(windowHandle_, ColorByte(screenColor_[0]),
                                     ColorByte(screenColor_[1]), ColorByte(screenColor_[2]));
    }
    device_->Present();
}

void Graphics::GetMainViewSize(uint32_t* width, uint32_t* height) { GetRenderSize(width, height); }

void Graphics::GetRenderSize(uint32_t* width, uint32_t* height) const {
    if (width != nullptr) *width = renderWidth_;
    if (height != nullptr) *height = renderHeight_;
}

void Graphics::AddWindowData(fw::RendererWindow* window) {
    window_ = window;
    // The output exists from initialisation on, so the window can take its place now.
    if (window_ != nullptr) {
        window_->ApplyLayout();
    }
}

void Graphics::SetRenderingEngine(RenderingEngine* engine) {
    if (engine != nullptr) {
        engine->AddRef();
    }
    if (engine_ != nullptr) {
        engine_->Release();
    }
    engine_ = engine;
}

void Graphics::ExchangeScreenColor(const float color[4], float previous[4]) {
    for (int i = 0; i < 4; ++i) {
        if (previous != nullptr) {
            previous[i] = screenColor_[i];
        }
        screenColor_[i] = color[i];
    }
}

}  // namespace rk::gfx
