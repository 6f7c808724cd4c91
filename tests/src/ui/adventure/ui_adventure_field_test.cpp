#include "src/ui/adventure/ui_adventure_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "src/ui/adventure/adventure_field_messages.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

// Stands where the map object stands: answers whether the jump to the newest stage is on
// offer and keeps what the field reports.
class MapStandIn final : public rk::game::GameObject {
public:
    explicit MapStandIn(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
        SetLayer(app::adventure::kAdventureScreenLayer);
    }
    bool ProcessMessage(rk::fnd::Message& message) override {
        switch (message.GetId()) {
            case app::adventure::MsgIsEnableLatestStageSkip::kId:
                ++questions;
                static_cast<app::adventure::MsgIsEnableLatestStageSkip&>(message).enabled = jumpOnOffer;
                return true;
            case app::adventure::MsgInputHelpTouch::kId:
                buttons.push_back(static_cast<app::adventure::MsgInputHelpTouch&>(message).button);
                return true;
            default: return rk::game::GameObject::ProcessMessage(message);
        }
    }
    bool jumpOnOffer = false;
    int questions = 0;
    std::vector<uint32_t> buttons;
};

// The field in a game without its layout: the guide has no words to wait for.
class UIAdventureFieldTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        map_ = new (&heap_) MapStandIn(&heap_);
        game_->AddGameObject(map_);
        field_ = static_cast<UIAdventureField*>(UIAdventureField::Create(&heap_));
        game_->AddGameObject(field_);
    }
    void Tap(uint32_t messageId, uint32_t kind) {
        rk::ui::PolygonShape shape(nullptr, 0);
        shape.SetKindId(kind);
        rk::ui::UIPointerMessage message(messageId, shape);
        EXPECT_TRUE(field_->DispatchMessage(message));
    }
    MapStandIn* map_ = nullptr;
    UIAdventureField* field_ = nullptr;
};

// The guide's text: with the jump to the newest stage only while the map says it would move
// the cursor, and with the keyboard's names while the keyboard is in use.
TEST_F(UIAdventureFieldTest, TheHelpGuidesTextFollowsTheMapsAnswerAndTheDevice) {
    struct Case {
        int32_t kind;
        bool jumpOnOffer;
        bool keyboard;
        int32_t helpKind;
        const char* key;
    };
    const Case cases[] = {
        {UIAdventureField::kHelpAskMap, true, false, UIAdventureField::kHelpWithLatestStage, "operationguide_27"},
        {UIAdventureField::kHelpAskMap, false, false, UIAdventureField::kHelpWithoutLatestStage, "operationguide_27b"},
        {UIAdventureField::kHelpAskMap, true, true, UIAdventureField::kHelpWithLatestStage, "operationguide_27_pc"},
        {UIAdventureField::kHelpAskMap, false, true, UIAdventureField::kHelpWithoutLatestStage, "operationguide_27b_pc"},
        {UIAdventureField::kHelpWithoutLatestStage, true, false, UIAdventureField::kHelpWithoutLatestStage,
         "operationguide_27b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        map_->jumpOnOffer = c.jumpOnOffer;
        const int asked = map_->questions;
        field_->SetHelpGuide(c.kind, c.keyboard);
        EXPECT_EQ(map_->questions - asked, c.kind == UIAdventureField::kHelpAskMap ? 1 : 0);
        EXPECT_EQ(field_->GetHelpKind(), c.helpKind);
        EXPECT_EQ(field_->GetHelpTextKey(), c.key);
        EXPECT_TRUE(field_->AreHelpButtonsPending()) << "the buttons are made again for the new words";
    }
    field_->SetHelpGuide(7, true);
    EXPECT_EQ(field_->GetHelpTextKey(), "operationguide_27b") << "an unknown kind changes nothing";
}

// OpenHelp asks the map once, then shows the guide; the cursor's point shows its panel.
TEST_F(UIAdventureFieldTest, TheHelpOpensOnTheSecondCall) {
    field_->HideStageInfo();
    map_->jumpOnOffer = true;
    EXPECT_FALSE(field_->OpenHelp());
    EXPECT_EQ(map_->questions, 1);
    EXPECT_TRUE(field_->IsStageInfoShown());
    EXPECT_FALSE(field_->IsHelpShown());
    EXPECT_TRUE(field_->OpenHelp());
    EXPECT_TRUE(field_->IsHelpShown());
    EXPECT_TRUE(field_->OpenHelp());
    EXPECT_EQ(map_->questions, 1) << "the guide is chosen once";
    EXPECT_EQ(field_->GetHelpTextKey(), "operationguide_27");
}

// A tap on a guide button reports it to the map; the panel's shape reports nothing. While the
// pointer is over a shape, the points beneath take no clicks.
TEST_F(UIAdventureFieldTest, TheGuidesButtonsReachTheMapAndShapesHoldBackThePoints) {
    using rk::ui::UIPointerMessage;
    field_->SetTouchEnabled(true);
    EXPECT_TRUE(field_->IsTouchInputActive());
    for (uint32_t button : {3u, 0u, 2u, 1u}) Tap(UIPointerMessage::kTapped, button);
    Tap(UIPointerMessage::kTapped, UIAdventureField::kPanelShape);
    EXPECT_EQ(map_->buttons, (std::vector<uint32_t>{3, 0, 2, 1}));
    Tap(UIPointerMessage::kEntered, UIAdventureField::kPanelShape);
    EXPECT_FALSE(field_->IsTouchInputActive());
    Tap(UIPointerMessage::kLeft, UIAdventureField::kPanelShape);
    EXPECT_TRUE(field_->IsTouchInputActive());
    field_->SetTouchEnabled(false);
    EXPECT_FALSE(field_->IsTouchInputActive());
}

}  // namespace
}  // namespace app::ui
