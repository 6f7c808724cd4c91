// A small menu screen as the screens build it: a UI object showing the menu layout through
// its sprite, a composition that makes the buttons, and the down key pressed through the
// input layer. Drawn by the UI manager on the GL device at 320 x 180 while the highlight
// moves from the first button to the second, and again once it rests there.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_button_element.h"
#include "engine/ui/element/ui_group_element.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/sprite/layer_controller.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 180;

class MenuPictureTest : public test::UiObjectWorld {
protected:
    void SetUp() override {
        test::UiObjectWorld::SetUp();
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(module_.Initialize(device_, kWidth, kHeight));
        manager_->SetModule(&module_);
        ASSERT_TRUE(target_.Create(device_, kWidth, kHeight));
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        composition_ = static_cast<GOCUIComposition*>(object_->CreateComponent(GOCUIComposition::GetStaticClass()));
        object_->AddComponent(composition_);
    }

    void TearDown() override {
        manager_->SetModule(nullptr);
        test::UiObjectWorld::TearDown();
    }

    void Frame() {
        input_->Update(kFrame, false);
        composition_->Update(GOCUIComposition::kUpdatePhase, rk::game::StepTiming{kFrame});
        sprite_->Step(kFrame);
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    }

    picture_test::Image Draw() {
        target_.ClearToBackground(context_);
        sprite_->Draw({context_, target_.GetView(), kWidth, kHeight});
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteModule module_;
    test::UiPictureTarget target_;
    GOCSprite* sprite_ = nullptr;
    GOCUIComposition* composition_ = nullptr;
};

TEST_F(MenuPictureTest, TheHighlightMovesDownWithTheKey) {
    // The screen shows its menu layer and lets the buttons appear.
    sprite_->CreateLayerController("main", "menu", 1)->SetVisible(true);
    composition_->BuildElements(sprite_->GetProject());
    composition_->StartElements();
    for (int i = 0; i < 30; ++i) Frame();
    const UIGroupElement* menu = composition_->GetElements().at(0);
    ASSERT_EQ(menu->GetSelected(), 0);

    PressKey(test::kKeyDown, true);
    Frame();
    PressKey(test::kKeyDown, false);
    ASSERT_EQ(menu->GetSelected(), 1);
    for (int i = 0; i < 3; ++i) Frame();
    // Halfway through: the first button fades back to grey while the second lights up.
    const auto* second = static_cast<const UIButtonElement*>(menu->GetItems()[1]);
    EXPECT_TRUE(second->GetController()->IsCurrentAnimation("act_in"));
    EXPECT_FLOAT_EQ(second->GetController()->GetFrame(), 4.0f);
    const picture_test::Image moving = Draw();

    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(second->GetController()->IsCurrentAnimation("act_loop"));
    const picture_test::Image resting = Draw();

    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/ui_menu_moving.png", "ui_menu_moving", moving), "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/ui_menu_resting.png", "ui_menu_resting", resting), "");
}

}  // namespace
}  // namespace rk::ui
