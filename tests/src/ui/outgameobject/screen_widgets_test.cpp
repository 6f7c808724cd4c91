#include "src/ui/outgameobject/screen_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/obj_return.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

// What the widgets' layer hears, one word a message: the message and its value.
class WidgetLayerEar final : public rk::game::GameObject {
public:
    explicit WidgetLayerEar(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(ObjReturn::kLayer); }
    bool DispatchMessage(rk::fnd::Message& message) override {
        switch (message.GetId()) {
            case MsgObjReturnSetEnableInput::kId:
                Hear("input", static_cast<const MsgObjReturnSetEnableInput&>(message).value);
                return true;
            case MsgObjReturnSetVisible::kId:
                Hear("visible", static_cast<const MsgObjReturnSetVisible&>(message).value);
                return true;
            case MsgObjReturnPlayOffAnim::kId: heard.push_back("off"); return true;
            case MsgObjReturnPlayAnim::kId:
                Hear("press", static_cast<const MsgObjReturnPlayAnim&>(message).value);
                return true;
            case MsgFooterChangeTextLabel::kId: {
                const FooterLabelChange& change = static_cast<const MsgFooterChangeTextLabel&>(message).value;
                heard.push_back("label " + std::to_string(change.label) + (change.deviceFollow ? " following" : ""));
                return true;
            }
            default: return GameObject::DispatchMessage(message);
        }
    }
    void Hear(const char* what, bool value) { heard.push_back(std::string(what) + (value ? " on" : " off")); }
    std::vector<std::string> heard;
};

class ScreenWidgetsTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        ear_ = new (&heap_) WidgetLayerEar(&heap_);
        game_->AddGameObject(ear_);
    }
    WidgetLayerEar* ear_ = nullptr;
};

using WidgetsHeard = std::vector<std::string>;

TEST_F(ScreenWidgetsTest, TheReturnButtonHearsWhatTheScreenSays) {
    screen_widgets::SetReturnButtonInput(game_, false);
    EXPECT_EQ(ear_->heard, (WidgetsHeard{"input off"}));
    ear_->heard.clear();
    screen_widgets::ShowReturnButton(game_, false, true);
    EXPECT_EQ(ear_->heard, (WidgetsHeard{"input off", "off", "visible off"})) << "hidden after its off plays";
    ear_->heard.clear();
    screen_widgets::ShowReturnButton(game_, false, false);
    EXPECT_EQ(ear_->heard, (WidgetsHeard{"input off", "visible off"}));
    ear_->heard.clear();
    screen_widgets::ShowReturnButton(game_, true, true);
    EXPECT_EQ(ear_->heard, (WidgetsHeard{"input on", "visible on"})) << "a button being shown plays no off";
    ear_->heard.clear();
    screen_widgets::PressReturnButton(game_, true);
    screen_widgets::PressReturnButton(game_, false);
    EXPECT_EQ(ear_->heard, (WidgetsHeard{"press on", "press off"}));
}

TEST_F(ScreenWidgetsTest, AReturnButtonOnTheLayerTakesTheInputSwitch) {
    auto* button = static_cast<ObjReturn*>(ObjReturn::Create(&heap_));
    game_->AddGameObject(button);
    screen_widgets::ShowReturnButton(game_, false, true);
    EXPECT_FALSE(button->IsInputEnabled());
    screen_widgets::SetReturnButtonInput(game_, true);
    EXPECT_TRUE(button->IsInputEnabled());
}

TEST_F(ScreenWidgetsTest, AFooterLabelChangeFollowsTheDevice) {
    screen_widgets::ChangeFooterLabel(game_, 12);
    EXPECT_EQ(ear_->heard, (WidgetsHeard{"label 12 following"}));
}

TEST_F(ScreenWidgetsTest, WithoutAGameNothingIsSent) {
    screen_widgets::SetReturnButtonInput(nullptr, true);
    screen_widgets::ShowReturnButton(nullptr, false, true);
    screen_widgets::PressReturnButton(nullptr, true);
    screen_widgets::ChangeFooterLabel(nullptr, 3);
    EXPECT_TRUE(ear_->heard.empty());
}

TEST(ScreenWidgetsDevice, OnlyADeviceChangeNamesADevice) {
    uint32_t device = 7;
    app::input::MsgChangeLastInputDevice keyboard(screen_widgets::kKeyboardDevice);
    ASSERT_TRUE(screen_widgets::ReadInputDeviceChange(keyboard, &device));
    EXPECT_EQ(device, screen_widgets::kKeyboardDevice);
    device = 7;
    MsgObjReturnSetVisible other(true);
    EXPECT_FALSE(screen_widgets::ReadInputDeviceChange(other, &device));
    EXPECT_EQ(device, 7u) << "left as it was";
}

}  // namespace
}  // namespace app::ui
