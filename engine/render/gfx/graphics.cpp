#include "engine/render/gfx/graphics.h"

#include <algorithm>

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_step_runner.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/render/device/output_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/render_texture_provider.h"
#include "engine/render/gfx/frame/graphics_frame_rules.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "platform/window/window.h"

namespace rk::gfx {
namespace {

Graphics* g_graphics = nullptr;

constexpr uint32_t kContextViewCount = 4;
constexpr float kMillisecondsPerSecond = 1000.0f;

uint8_t ColorByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

gfnd::RenderViewInfo::Viewport ViewportOf(const gfnd::RenderViewInfo& view) {
    return {view.viewport[0], view.viewport[1], view.viewport[2],
            view.viewport[3], view.renderSize[0], view.renderSize[1]};
}

float Ratio(uint32_t now, uint32_t before) {
    return before == 0 ? 1.0f : static_cast<float>(now) / static_cast<float>(before);
}

void ReportRenderSize(void* owner, uint32_t* width, uint32_t* height) {
    static_cast<const Graphics*>(owner)->GetRenderSize(width, height);
}

}  // namespace

Graphics* Graphics::Create(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) return nullptr;
    auto* graphics = new (allocator) Graphics(allocator);
    if (graphics == nullptr) return nullptr;
    if (g_graphics != nullptr) g_graphics->Destroy();
    g_graphics = graphics;
    fw::SetGraphicsInterface(graphics);
    SetCurrentGraphics(graphics);
    return graphics;
}

Graphics* Graphics::GetInstance() { return g_graphics; }

Graphics::~Graphics() {
    UnregisterUpdate();
    if (initialized_) Shutdown();
    SetRenderingEngine(nullptr);
    SetViewportController(nullptr);
    if (g_graphics == this) {
        g_graphics = nullptr;
        fw::SetGraphicsInterface(nullptr);
        SetCurrentGraphics(nullptr);
    }
}

void Graphics::Initialize(const GraphicsSetupDesc& desc) {
    setup_ = desc;
    if (setup_.renderWidth == 0) setup_.renderWidth = setup_.windowWidth;
    if (setup_.renderHeight == 0) setup_.renderHeight = setup_.windowHeight;
    windowHandle_ = static_cast<platform::window::WindowHandle>(setup_.windowHandle);
    if (windowHandle_ != nullptr) output_ = std::make_unique<vadrel::DisplayOutput>(windowHandle_);

    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    if (context != nullptr) {
        context->SetPackName(setup_.shaderFolder != nullptr ? setup_.shaderFolder : "shader");
        context->SetViewCount(kContextViewCount);
        context->SetRenderSizeQuery(&ReportRenderSize, this);
        const gfnd::RenderViewInfo::Viewport whole{0.0f,
                                                   0.0f,
                                                   static_cast<float>(setup_.windowWidth),
                                                   static_cast<float>(setup_.windowHeight),
                                                   static_cast<float>(setup_.renderWidth),
                                                   static_cast<float>(setup_.renderHeight)};
        context->GetView(0)->SetViewport(whole);
        context->GetView(-1)->SetViewport(whole);
    }
    viewCount_ = 1;
    outputWidth_ = setup_.windowWidth;
    outputHeight_ = setup_.windowHeight;
    initialized_ = true;
    if (!setup_.deviceAtFirstPaint) MakeDevice();
}

void Graphics::MakeDevice() {
    deviceAttempted_ = true;
    if (engine_ != nullptr && engine_->SetResolution(setup_)) {
        engine_->StartComponents();
        if (RenderTextureProvider* provider = engine_->GetRenderTextureProvider()) provider->Start();
    }
    if (deviceMadeHandler_ != nullptr && GetRenderingDevice() != nullptr) deviceMadeHandler_(deviceMadeContext_);
}

void Graphics::SetDeviceMadeHandler(DeviceMadeHandler handler, void* context) {
    deviceMadeHandler_ = handler;
    deviceMadeContext_ = context;
}

void Graphics::Shutdown() {
    UnregisterUpdate();
    window_ = nullptr;
    output_.reset();
    if (!initialized_) return;
    initialized_ = false;
    if (engine_ != nullptr && engine_->GetRenderTextureProvider() != nullptr) engine_->GetRenderTextureProvider()->Stop();
    if (engine_ != nullptr && engine_->IsActive()) engine_->ReleaseComponents();
    if (gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance()) {
        context->SetRenderSizeQuery(nullptr, nullptr);
    }
}

void Graphics::Destroy() { delete this; }

void Graphics::RegisterUpdate() {
    game::GameApplication* application = game::GameApplication::GetInstance();
    game::GameManager* manager = application != nullptr ? application->GetGameManager() : nullptr;
    if (updateManager_ != nullptr || manager == nullptr) return;
    manager->AddUpdateListener(this);
    updateManager_ = manager;
}

void Graphics::UnregisterUpdate() {
    if (updateManager_ == nullptr) return;
    // Only while the game that was registered with still exists.
    game::GameApplication* application = game::GameApplication::GetInstance();
    if (application != nullptr && application->GetGameManager() == updateManager_) {
        updateManager_->RemoveUpdateListener(this);
    }
    updateManager_ = nullptr;
}

void Graphics::PostUpdate(game::GameManager* manager, const game::StepTiming& timing) {
    (void)manager;
    game::GameApplication* application = game::GameApplication::GetInstance();
    const game::GameStepRunner* runner = application != nullptr ? application->GetStepRunner() : nullptr;
    UpdateFrame(timing.deltaTime, runner != nullptr ? runner->GetFlags() : 0);
}

void Graphics::Draw() {
    if (initialized_ && !deviceAttempted_) MakeDevice();
    RegisterUpdate();
    if (fw::FrameTimer* timer = fw::FrameTimer::GetInstance()) {
        const int32_t interval = timer->GetVSyncInterval();
        if (interval != passedSyncInterval_) {
            passedSyncInterval_ = interval;
            if (engine_ != nullptr && engine_->GetRenderManager().GetOutput() != nullptr) {
                (void)engine_->GetRenderManager().GetOutput()->SetPresentInterval(interval);
            }
        }
    }
    RenderViews();
    if (engine_ != nullptr && engine_->GetRenderManager().GetOutput() != nullptr) {
        (void)engine_->GetRenderManager().FrameStart();
    }
    // The window shows the screen colour until frames are presented into it.
    if (windowHandle_ != nullptr) {
        platform::window::FillWindow(windowHandle_, ColorByte(screenColour_[1]), ColorByte(screenColour_[2]),
                                     ColorByte(screenColour_[3]));
    }
}

void Graphics::RenderViews() {
    uint32_t outputWidth = 0;
    uint32_t outputHeight = 0;
    uint32_t renderWidth = 0;
    uint32_t renderHeight = 0;
    GetOutputAndRenderSize(&outputWidth, &outputHeight, &renderWidth, &renderHeight);
    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    frame_.Reset(viewCount_);
    gfnd::RenderViewInfo::Viewport viewports[kMaxViews] = {};
    const uint32_t count = std::min(viewCount_, kMaxViews);
    for (uint32_t i = 0; i < count; ++i) {
        if (context != nullptr) viewports[i] = ViewportOf(*context->GetView(static_cast<int32_t>(i)));
        ClampViewRenderSize(&viewports[i], renderWidth, renderHeight);
    }
    if (controller_ != nullptr) {
        fw::RenderScaleController::Viewport scaled[kMaxViews] = {};
        for (uint32_t i = 0; i < count; ++i) {
            scaled[i] = {viewports[i].x,     viewports[i].y,           viewports[i].width,
                         viewports[i].height, viewports[i].renderWidth, viewports[i].renderHeight};
        }
        fw::RenderScaleController::FrameInput input;
        if (engine_ != nullptr) input.frameTimeMs = engine_->GetRenderManager().GetDeltaTime() * kMillisecondsPerSecond;
        input.viewportCount = count;
        controller_->Update(input, scaled);
        for (uint32_t i = 0; i < count; ++i) {
            viewports[i].renderWidth = scaled[i].scaledWidth;
            viewports[i].renderHeight = scaled[i].scaledHeight;
            if (context != nullptr) context->GetView(static_cast<int32_t>(i))->SetViewport(viewports[i]);
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        const gfnd::RenderViewInfo* camera = context != nullptr ? context->GetView(static_cast<int32_t>(i)) : nullptr;
        const uint32_t flags = context != nullptr ? context->GetViewValue(static_cast<int32_t>(i)) : 0;
        frame_.SetView(i, camera, viewports[i], flags, renderWidth, renderHeight);
    }
    frame_.SetScreenColour(screenColour_);
    if (engine_ == nullptr) return;
    engine_->BeginRender(frame_);
    (void)engine_->RenderView(frame_);
    engine_->EndRender(frame_);
}

void Graphics::Update(fw::FrameworkContext* context) {
    (void)context;
    const fw::FrameTimer* timer = fw::FrameTimer::GetInstance();
    UpdateFrame(timer != nullptr ? timer->GetDeltaTime() : 0.0f, 0);
}

void Graphics::UpdateFrame(float deltaTime, uint8_t pauseFlags) {
    if (engine_ == nullptr) return;
    vadrel::RenderManager& manager = engine_->GetRenderManager();
    manager.SetPauseFlags(GraphicsFrameRules::RenderPauseFlags(pauseFlags));
    const float delta = GraphicsFrameRules::FrameDeltaTime(pauseFlags, deltaTime, timeScale_);
    // The scenes pick their light-field probes from the engine's camera of each view.
    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    const gfnd::RenderViewInfo* cameras[kMaxViews] = {};
    const uint32_t count = std::min(viewCount_, kMaxViews);
    for (uint32_t i = 0; i < count && context != nullptr; ++i) cameras[i] = context->GetView(static_cast<int32_t>(i));
    manager.UpdateFrame(delta, static_cast<int32_t>(count), reinterpret_cast<uint64_t>(cameras));
}

void Graphics::GetMainViewSize(uint32_t* width, uint32_t* height) {
    uint32_t renderWidth = 0;
    uint32_t renderHeight = 0;
    GetOutputAndRenderSize(width, height, &renderWidth, &renderHeight);
    if (*width == 0 && *height == 0) GetRenderSize(width, height);
}

void Graphics::GetRenderSize(uint32_t* width, uint32_t* height) const {
    if (width != nullptr) *width = outputWidth_;
    if (height != nullptr) *height = outputHeight_;
}

void Graphics::GetOutputAndRenderSize(uint32_t* outputWidth, uint32_t* outputHeight, uint32_t* renderWidth,
                                      uint32_t* renderHeight) const {
    if (engine_ != nullptr && engine_->GetRenderManager().GetRenderBuffers() != nullptr) {
        engine_->GetRenderManager().GetOutputAndRenderSize(outputWidth, outputHeight, renderWidth, renderHeight);
        return;
    }
    *outputWidth = outputWidth_;
    *outputHeight = outputHeight_;
    *renderWidth = setup_.renderWidth;
    *renderHeight = setup_.renderHeight;
}

void Graphics::AddWindowData(fw::RendererWindow* window) {
    window_ = window;
    // The output exists from initialisation on, so the window can take its place now.
    if (window_ != nullptr) window_->ApplyLayout();
}

void Graphics::SetRenderingEngine(RenderingEngine* engine) {
    if (engine != nullptr) engine->AddRef();
    if (engine_ != nullptr) engine_->Release();
    engine_ = engine;
}

void Graphics::SetViewportController(fw::RenderScaleController* controller) {
    if (controller != nullptr) controller->AddRef();
    if (controller_ != nullptr) controller_->Release();
    controller_ = controller;
}

void Graphics::ExchangeScreenColor(const float color[4], float previous[4]) {
    if (previous != nullptr) {
        previous[0] = screenColour_[1];
        previous[1] = screenColour_[2];
        previous[2] = screenColour_[3];
        previous[3] = screenColour_[0];
    }
    screenColour_[0] = color[3];
    screenColour_[1] = color[0];
    screenColour_[2] = color[1];
    screenColour_[3] = color[2];
}

void Graphics::SetResolution(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                             uint32_t renderHeight) {
    uint32_t oldOutputWidth = 0;
    uint32_t oldOutputHeight = 0;
    uint32_t oldRenderWidth = 0;
    uint32_t oldRenderHeight = 0;
    GetOutputAndRenderSize(&oldOutputWidth, &oldOutputHeight, &oldRenderWidth, &oldRenderHeight);
    ScaleViewports(Ratio(outputWidth, oldOutputWidth), Ratio(outputHeight, oldOutputHeight),
                   Ratio(renderWidth, oldRenderWidth), Ratio(renderHeight, oldRenderHeight));
    if (gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance()) {
        context->GetView(-1)->SetViewport({0.0f, 0.0f, static_cast<float>(outputWidth),
                                           static_cast<float>(outputHeight), static_cast<float>(renderWidth),
                                           static_cast<float>(renderHeight)});
    }
    if (engine_ != nullptr) (void)engine_->ResizeBuffers(outputWidth, outputHeight, renderWidth, renderHeight);
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    // A device made later takes the sizes asked for until then.
    setup_.windowWidth = outputWidth;
    setup_.windowHeight = outputHeight;
    setup_.renderWidth = renderWidth;
    setup_.renderHeight = renderHeight;
    resizeListeners_.Notify(outputWidth, outputHeight, renderWidth, renderHeight);
}

void Graphics::ScaleViewports(float sx, float sy, float srw, float srh) {
    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    if (context == nullptr) return;
    for (uint32_t i = 0; i < std::min(viewCount_, kMaxViews); ++i) {
        gfnd::RenderViewInfo* view = context->GetView(static_cast<int32_t>(i));
        gfnd::RenderViewInfo::Viewport viewport = ViewportOf(*view);
        ScaleViewport(&viewport, sx, sy, srw, srh);
        view->SetViewport(viewport);
    }
}

gfnd::RenderViewInfo::Viewport Graphics::GetViewRect(uint32_t view) const {
    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    return context != nullptr ? ViewportOf(*context->GetView(static_cast<int32_t>(view)))
                              : gfnd::RenderViewInfo::Viewport{};
}

void Graphics::GetNormalizedViewRect(uint32_t view, float out[4]) const {
    const gfnd::RenderViewInfo::Viewport rect = GetViewRect(view);
    const float width = outputWidth_ == 0 ? 1.0f : static_cast<float>(outputWidth_);
    const float height = outputHeight_ == 0 ? 1.0f : static_cast<float>(outputHeight_);
    out[0] = rect.x / width;
    out[1] = rect.y / height;
    out[2] = rect.width / width;
    out[3] = rect.height / height;
}

float Graphics::GetTimeCounter(int32_t counter) const {
    return engine_ != nullptr ? engine_->GetRenderManager().GetTimeCounter(counter) : 0.0f;
}

vadrel::ImplGpu::RenderingDeviceGpu* Graphics::GetRenderingDevice() const {
    return engine_ != nullptr ? engine_->GetRenderingDevice() : nullptr;
}

}  // namespace rk::gfx
