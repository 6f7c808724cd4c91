#pragma once
// Two screens of the UI as the screens build them, drawn frame after frame by the UI manager
// on the GL device at 1280 x 720: the menu (a UI object showing the menu layout through its
// sprite, a composition that makes the buttons, the cursor moved down and up every half
// second so that the buttons' highlight animations keep playing) and a layout screen (a UI
// object whose sprite only plays a looping layer, as a menu background does). The frame
// benchmark and the frame allocation tests share them.
#include <cstdint>

#include "engine/core/message/message_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/sprite/layer_controller.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/platform/gpu/shared_gl_device.h"

namespace rk::ui::test {

// The screen's world, target and UI module; Prepare sets it up (a ::testing::Test's SetUp
// is not run for it: the benchmark owns it outside any test).
class UiScreenFrame : public UiObjectWorld {
public:
    static constexpr uint32_t kWidth = 1280;
    static constexpr uint32_t kHeight = 720;

    UiScreenFrame() = default;
    ~UiScreenFrame() override {
        if (prepared_) Finish();
    }
    UiScreenFrame(const UiScreenFrame&) = delete;
    UiScreenFrame& operator=(const UiScreenFrame&) = delete;

    // Builds the screen and plays it to the frame worth measuring; false when it cannot,
    // with the reason in `why`.
    [[nodiscard]] bool Prepare(const char** why) {
        namespace gpu = platform::gpu;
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
        if (sprite_ == nullptr || !Build()) {
            *why = "the screen could not be built";
            return false;
        }
        for (int i = 0; i < kFramesToAppear; ++i) {
            Update();
            Evaluate();
        }
        Draw();
        return true;
    }

    // The screen's logic for one frame.
    virtual void Update() {
        input_->Update(kFrame, false);
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    }

    // The layouts and their animations.
    void Evaluate() { sprite_->Step(kFrame); }

    void Draw() {
        const float background[4] = {0x1B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1.0f};
        context_->ClearRenderTargetView(view_, background);
        sprite_->Draw({context_, view_, kWidth, kHeight});
    }

    void Frame() {
        Update();
        Evaluate();
        Draw();
    }

    // Every request made of the engine heap the world's objects live on.
    [[nodiscard]] uint64_t EngineHeapRequests() const { return heap_.Requests(); }

protected:
    static constexpr int kFramesToAppear = 30;

    // Shows the screen's layers on the sprite made for it.
    [[nodiscard]] virtual bool Build() = 0;

    GOCSprite* sprite_ = nullptr;

private:
    void TestBody() override {}

    void Finish() {
        if (manager_ != nullptr) manager_->SetModule(nullptr);
        if (view_ != nullptr) view_->Release();
        if (target_ != nullptr) target_->Release();
        if (context_ != nullptr) context_->Release();
        UiObjectWorld::TearDown();
    }

    bool prepared_ = false;
    platform::gpu::DeviceContext* context_ = nullptr;
    platform::gpu::Texture* target_ = nullptr;
    platform::gpu::RenderTargetView* view_ = nullptr;
    OrvaniteModule module_;
};

// The menu layer with its buttons; a key held for one frame every half second, down then up.
class UiMenuScreenFrame final : public UiScreenFrame {
public:
    static constexpr uint32_t kFramesPerMove = 30;

    void Update() override {
        const uint32_t phase = frame_++ % (2 * kFramesPerMove);
        PressKey(kKeyDown, moving_ && phase == 0);
        PressKey(kKeyUp, moving_ && phase == kFramesPerMove);
        input_->Update(kFrame, false);
        composition_->Update(GOCUIComposition::kUpdatePhase, rk::game::StepTiming{kFrame});
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    }

    [[nodiscard]] const GOCUIComposition* GetComposition() const { return composition_; }
    // Off: no key is pressed, the highlight rests where it is.
    void SetMoving(bool moving) { moving_ = moving; }

private:
    bool Build() override {
        composition_ = static_cast<GOCUIComposition*>(object_->CreateComponent(GOCUIComposition::GetStaticClass()));
        if (composition_ == nullptr) return false;
        object_->AddComponent(composition_);
        LayerController* menu = sprite_->CreateLayerController("main", "menu", 1);
        if (menu == nullptr) return false;
        menu->SetVisible(true);
        composition_->BuildElements(sprite_->GetProject());
        composition_->StartElements();
        return !composition_->GetElements().empty();
    }

    GOCUIComposition* composition_ = nullptr;
    uint32_t frame_ = 0;
    bool moving_ = true;
};

// The title layer playing its looping animation on its own, as a menu background plays its
// layout behind the menus.
class UiLayoutScreenFrame final : public UiScreenFrame {
public:
    [[nodiscard]] const LayerController* GetLayer() const { return layer_; }

private:
    bool Build() override {
        layer_ = sprite_->CreateLayerController("main", "title", 2);
        if (layer_ == nullptr) return false;
        layer_->SetVisible(true);
        return layer_->PlayAnimation("blink");
    }

    LayerController* layer_ = nullptr;
};

}  // namespace rk::ui::test
