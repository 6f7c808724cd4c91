// The UI's menu screen as the screens build it: a UI object showing the menu layout through
// its sprite, a composition that makes the buttons, the cursor moved up and down by the input
// layer every half second so that the buttons' highlight animations keep playing, drawn by
// the UI manager on the GL device at 1280 x 720.
#include <memory>

#include "bench/src/app/screen_frame.h"
#include "engine/core/message/message_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/sprite/layer_controller.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/platform/gpu/shared_gl_device.h"

namespace {

namespace gpu = platform::gpu;
using namespace rk::ui;

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr int kFramesToAppear = 30;
constexpr uint32_t kFramesPerMove = 30;

class MenuScreen final : public bench_screen::ScreenFrame, private test::UiObjectWorld {
public:
    MenuScreen() = default;
    ~MenuScreen() override {
        if (prepared_) Finish();
    }
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    bool Prepare(const char** why) override {
        gpu::Device* device = gpu_test::SharedGlDevice();
        if (device == nullptr) {
            *why = "no GL device";
            return false;
        }
        UiObjectWorld::SetUp();
        prepared_ = true;
        device->GetImmediateContext(&context_);
        gpu::TextureDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.format = gpu::kFormatR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
        if (!module_.Initialize(device, kWidth, kHeight) || !gpu::IsOk(device->CreateTexture(desc, nullptr, &target_)) ||
            !gpu::IsOk(device->CreateRenderTargetView(target_, nullptr, &view_))) {
            *why = "the UI's programs or the target could not be made";
            return false;
        }
        manager_->SetModule(&module_);
        sprite_ = MakeUIObject();
        composition_ = static_cast<GOCUIComposition*>(object_->CreateComponent(GOCUIComposition::GetStaticClass()));
        object_->AddComponent(composition_);
        sprite_->CreateLayerController("main", "menu", 1)->SetVisible(true);
        composition_->BuildElements(sprite_->GetProject());
        composition_->StartElements();
        for (int i = 0; i < kFramesToAppear; ++i) {
            Update();
            Evaluate();
        }
        Draw();
        return true;
    }

    void Update() override {
        // A key held for one frame every half second, down then up.
        const uint32_t phase = frame_++ % (2 * kFramesPerMove);
        PressKey(test::kKeyDown, phase == 0);
        PressKey(test::kKeyUp, phase == kFramesPerMove);
        input_->Update(kFrame, false);
        composition_->Update(GOCUIComposition::kUpdatePhase, rk::game::StepTiming{kFrame});
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    }

    void Evaluate() override { sprite_->Step(kFrame); }

    void Draw() override {
        const float background[4] = {0x1B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1.0f};
        context_->ClearRenderTargetView(view_, background);
        sprite_->Draw({context_, view_, kWidth, kHeight});
    }

private:
    void TestBody() override {}

    void Finish() {
        if (manager_ != nullptr) manager_->SetModule(nullptr);
        Orvanite::SetScreenSize({});
        if (view_ != nullptr) view_->Release();
        if (target_ != nullptr) target_->Release();
        if (context_ != nullptr) context_->Release();
        UiObjectWorld::TearDown();
    }

    bool prepared_ = false;
    gpu::DeviceContext* context_ = nullptr;
    gpu::Texture* target_ = nullptr;
    gpu::RenderTargetView* view_ = nullptr;
    OrvaniteModule module_;
    GOCSprite* sprite_ = nullptr;
    GOCUIComposition* composition_ = nullptr;
    uint32_t frame_ = 0;
};

SCREEN_FRAME_BENCHMARK(UiMenuScreen, [] { return std::make_unique<MenuScreen>(); });

}  // namespace
