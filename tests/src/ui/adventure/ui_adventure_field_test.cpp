#include "src/ui/adventure/ui_adventure_field.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/step_timing.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/state/game_state.h"
#include "src/ui/adventure/adventure_field_messages.h"
#include "src/ui/outgameobject/obj_footer.h"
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
    void Frame() { field_->Update(rk::game::StepTiming{}, 0); }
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

// Three points of chapter 3 and the map's stage links: rows 3 and 7 of area 2 lead to stages
// 3-1 and 3-2, row 5 of area 1 to stage 3-3, which the field of area 2 does not take.
class UIAdventureFieldLinkTest : public UIAdventureFieldTest {
protected:
    void SetUp() override {
        UIAdventureFieldTest::SetUp();
        mapParam_ = std::make_unique<app::rfl::AdventureMapParam>();
        SetLink(3, 2, 1, 12);
        SetLink(5, 1, 3, 20);
        SetLink(7, 2, 2, 31);
        for (int32_t stage = 1; stage <= 3; ++stage) {
            field_->SetPoint(stage - 1, UIAdventureField::PointState::kOpen, 0);
            field_->SetPointStage(stage - 1, {3, stage, 0});
        }
    }
    void SetLink(int32_t row, int8_t area, uint32_t stage, int32_t bgType) {
        app::rfl::StageLinkParam& link = mapParam_->allStageData.linkParam[row];
        link.areaType = area;
        link.chapterNo = 3;
        link.stageNo = stage;
        link.stageType = 0;
        link.bgType = bgType;
    }
    std::unique_ptr<app::rfl::AdventureMapParam> mapParam_;
};

// The cursor's link and its background: the area's rows only, and none for a point without a
// row, a hidden point or a field without map parameters. The cursor never stands on a joint.
TEST_F(UIAdventureFieldLinkTest, TheLookupsAnswerForTheCursorsPoint) {
    field_->SetupArea({2, {3, 2, 0}, -1}, mapParam_.get());
    EXPECT_EQ(field_->GetAreaLinks(), (std::vector<int32_t>{3, 7})) << "the area's rows, in row order";
    EXPECT_EQ(field_->GetCursor(), 1) << "the cursor starts on the initial stage's point";
    struct Case {
        int32_t cursor;
        int32_t link;
        int32_t bgType;
    };
    const Case cases[] = {{0, 3, 12}, {1, 7, 31}, {2, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        field_->SetCursor(c.cursor);
        EXPECT_EQ(field_->GetCurrentLinkIndex(), c.link);
        EXPECT_EQ(field_->GetCurrentBgType(), c.bgType);
        EXPECT_EQ(field_->GetCurrentJointIndex(), -1);
    }
    field_->SetCursor(1);
    field_->SetPoint(1, UIAdventureField::PointState::kHidden, 0);
    EXPECT_EQ(field_->GetCurrentLinkIndex(), -1) << "a hidden point stands for no stage";
    field_->SetPoint(1, UIAdventureField::PointState::kOpen, 0);
    field_->SetPointStage(1, {3, 2, 0});
    EXPECT_EQ(field_->GetCurrentLinkIndex(), 7) << "the links follow the points as they are set";

    // A start joint finds no joint cast: the cursor starts on the stage's point.
    field_->SetupArea({2, {3, 1, 0}, 0}, mapParam_.get());
    EXPECT_EQ(field_->GetCursor(), 0);
    EXPECT_EQ(field_->GetCurrentJointIndex(), -1);
    EXPECT_EQ(field_->GetCurrentLinkIndex(), 3);

    field_->SetupArea({2, {3, 1, 0}, -1}, nullptr);
    EXPECT_TRUE(field_->GetAreaLinks().empty());
    EXPECT_EQ(field_->GetCurrentLinkIndex(), -1);
    EXPECT_EQ(field_->GetCurrentBgType(), 0);
}

// The help footer comes with the field, with the map's guide, following the device, and goes
// when the field leaves the game.
TEST_F(UIAdventureFieldTest, TheHelpFooterIsMadeWithTheFieldAndLeavesWithIt) {
    ObjFooter* footer = field_->GetFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->GetLabel(), UIAdventureField::kFooterLabel);
    EXPECT_EQ(ObjFooter::GetLabelKey(footer->GetLabel()), std::string("operationguide_27"));
    EXPECT_TRUE(footer->IsDeviceFollow());
    const rk::game::GameObjectHandle footerHandle(footer);
    const uint32_t handle = footerHandle.GetValue();
    bool child = false;
    for (uint64_t i = 0; i < field_->GetChildren().Count(); ++i) child = child || field_->GetChildren()[i] == handle;
    EXPECT_TRUE(child) << "the footer is the field's child";

    field_->Kill();
    game_->RemoveKilledObjects();
    game_->RemoveKilledObjects();
    EXPECT_EQ(footerHandle.Get(), nullptr) << "the footer went with the field";
}

// The completion figure shows the story's stars in percent with one decimal.
TEST_F(UIAdventureFieldTest, TheCompletionFigureShowsTheStarsInPercent) {
    InitNewSaveData(GetPrimarySaveMain());
    const auto addField = [this] {
        auto* field = static_cast<UIAdventureField*>(UIAdventureField::Create(&heap_));
        game_->AddGameObject(field);
        return field;
    };
    EXPECT_EQ(addField()->GetCompletionText(), "0.0") << "a new save";
    AdventureStageProgress* stages = GetAdventureProgress();
    stages[0].flags = AdventureStageProgress::kPlayed | (3 << 1);
    stages[1].flags = AdventureStageProgress::kPlayed | (1 << 1);
    stages[2].flags = AdventureStageProgress::kPlayed;
    const UIAdventureField* field = addField();
    char expected[16];
    std::snprintf(expected, sizeof(expected), "%.1f", 4.0 / 9.0 * 100.0);
    EXPECT_EQ(field->GetCompletionText(), expected);
    EXPECT_EQ(field->GetCompletionText(), "44.4");
    InitNewSaveData(GetPrimarySaveMain());
}

// A refresh with hide-first holds the panel back until its texts are laid out (here, a field
// without its layout has none to wait for); one without it only fills the panel. A panel
// hidden while it waits stays hidden.
TEST_F(UIAdventureFieldTest, TheStagePanelShowsOnceItsTextsAreLaidOut) {
    UIAdventureField::StageInfo info;
    info.label = "2-3";
    field_->ShowStageInfo();
    EXPECT_TRUE(field_->IsWaitingForTexts());
    Frame();
    EXPECT_FALSE(field_->IsWaitingForTexts());
    EXPECT_TRUE(field_->IsStageInfoShown());

    field_->RefreshStageInfo(info, true);
    EXPECT_TRUE(field_->IsWaitingForTexts());
    EXPECT_EQ(field_->GetPendingTexts(),
              (std::vector<std::string>{"sysf_info_stage", "sysf_info_mode", "sysf_info_rival", "sysf_info_record_label"}));
    EXPECT_EQ(field_->GetStageInfo().label, "2-3") << "filled at once";
    Frame();
    EXPECT_FALSE(field_->IsWaitingForTexts());
    EXPECT_TRUE(field_->GetPendingTexts().empty());
    EXPECT_TRUE(field_->IsStageInfoShown());

    info.label = "2-4";
    field_->RefreshStageInfo(info, false);
    EXPECT_FALSE(field_->IsWaitingForTexts());
    EXPECT_EQ(field_->GetStageInfo().label, "2-4");

    field_->RefreshStageInfo(info, true);
    field_->HideStageInfo();
    Frame();
    EXPECT_FALSE(field_->IsStageInfoShown()) << "the wait does not bring a hidden panel back";
    EXPECT_FALSE(field_->IsWaitingForTexts());
    field_->ToggleStageInfo();
    Frame();
    EXPECT_TRUE(field_->IsStageInfoShown());
    field_->ToggleStageInfo();
    EXPECT_FALSE(field_->IsStageInfoShown());
}

}  // namespace
}  // namespace app::ui
