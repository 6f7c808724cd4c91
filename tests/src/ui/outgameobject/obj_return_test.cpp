#include "src/ui/outgameobject/obj_return.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "src/graphic/draw_list.h"
#include "src/ui/outgameobject/obj_common_menu_ov.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

class NoShape final : public rk::ui::UIShape {
public:
    explicit NoShape(qel::fnd::IAllocator* allocator) : UIShape(allocator, 0) {}
    [[nodiscard]] bool HitTest(rk::ui::UIPoint /*point*/) const override { return false; }
};

class RecordingDelegate final : public CommonButtonDelegateProtocol {
public:
    bool IsButtonInputEnabled() override { return enabled; }
    void OnButtonEvent(int32_t buttonId, int32_t kind) override { events.push_back(buttonId * 10 + kind); }
    bool enabled = true;
    std::vector<int32_t> events;
};

class ObjReturnTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        ScreenFade::SetBrightness(0, 0.0f);
        button_ = static_cast<ObjReturn*>(ObjReturn::Create(&heap_));
        game_->AddGameObject(button_);
        shape_ = new (&heap_) NoShape(&heap_);
        shape_->AddRef();
    }
    void TearDown() override {
        shape_->Release();
        UiGameWorld::TearDown();
    }
    void Tap() {
        rk::ui::UIPointerMessage tap(rk::ui::UIPointerMessage::kTapped, *shape_);
        EXPECT_TRUE(button_->DispatchMessage(tap));
    }

    ObjReturn* button_ = nullptr;
    NoShape* shape_ = nullptr;
};

TEST_F(ObjReturnTest, ATapReachesEveryAcceptingDelegateAsCancel) {
    RecordingDelegate first;
    RecordingDelegate busy;
    busy.enabled = false;
    button_->RegisterDelegate(&first);
    button_->RegisterDelegate(&first);
    button_->RegisterDelegate(&busy);
    EXPECT_EQ(button_->GetDelegateCount(), 2u);
    Tap();
    EXPECT_EQ(first.events, (std::vector<int32_t>{23}));
    EXPECT_TRUE(busy.events.empty());
    RecordingDelegate stranger;
    button_->UnregisterDelegate(&stranger);
    button_->UnregisterDelegate(&first);
    EXPECT_EQ(button_->GetDelegateCount(), 1u);
}

TEST_F(ObjReturnTest, TapsDuringAFadeOrWithInputOffAreIgnored) {
    RecordingDelegate delegate;
    button_->RegisterDelegate(&delegate);
    ScreenFade::SetBrightness(0, -3.0f);
    Tap();
    ScreenFade::SetBrightness(0, 0.0f);
    MsgObjReturnSetEnableInput off(false);
    button_->DispatchMessage(off);
    Tap();
    EXPECT_TRUE(delegate.events.empty());
    MsgObjReturnSetEnableInput on(true);
    button_->DispatchMessage(on);
    Tap();
    EXPECT_EQ(delegate.events.size(), 1u);
}

// The return button's tap becomes the menu's cancel only through the menu's own checks.
TEST_F(ObjReturnTest, AMenuDelegateRefusesTapsWhileAnAnimationIsPending) {
    auto* menu = static_cast<ObjCommonMenuOV*>(ObjCommonMenuOV::Create(&heap_));
    game_->AddGameObject(menu);
    button_->RegisterDelegate(menu);
    EXPECT_TRUE(menu->IsButtonInputEnabled());
    menu->RequestAnimationByName(nullptr, "window", 1);
    EXPECT_FALSE(menu->IsButtonInputEnabled());
    button_->UnregisterDelegate(menu);
}

}  // namespace
}  // namespace app::ui
