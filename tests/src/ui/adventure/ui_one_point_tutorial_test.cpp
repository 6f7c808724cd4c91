#include "src/ui/adventure/ui_one_point_tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/collision/ui_pointer_message.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using TutorialState = UIOnePointTutorial::State;
constexpr uint32_t TutorialSlot(uint32_t slot) { return 1u << slot; }

TEST(UIOnePointTutorialEntriesTest, EachRuleHasItsTitleMessageAndPicture) {
    struct Case {
        uint32_t id;
        const char* title;
        const char* message;
        const char* picture;
    };
    const Case cases[] = {
        {0, "adv_mode03", "ONE_POINT_VS_TEXT1", "uiMIRVEK_adv_tut_img03"},
        {1, "adv_mode04", "ONE_POINT_SWAP_TEXT1", "uiMIRVEK_adv_tut_img04"},
        {2, "adv_mode01", "ONE_POINT_MIX_TEXT1", "uiMIRVEK_adv_tut_img01"},
        {3, "adv_mode02", "ONE_POINT_BIGBANG_TEXT1", "uiMIRVEK_adv_tut_img02"},
        {4, "adv_mode05", "ONE_POINT_PARTY_TEXT1", "uiMIRVEK_adv_tut_img05"},
        {5, "adv_mode00", "ONE_POINT_ABILITY_TEXT1", "uiMIRVEK_adv_tut_img00"},
    };
    for (const Case& c : cases) {
        const UIOnePointTutorial::Entry* entry = UIOnePointTutorial::FindEntry(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_STREQ(entry->titleKey, c.title);
        EXPECT_STREQ(entry->messageKey, c.message);
        EXPECT_STREQ(entry->picture, c.picture);
    }
    EXPECT_EQ(UIOnePointTutorial::FindEntry(UIOnePointTutorial::kNoEntry), nullptr);
    EXPECT_EQ(UIOnePointTutorial::FindEntry(0xFFFFFFFFu), nullptr);
}

// The window in a game without its layout: its animations count as played at once.
class UIOnePointTutorialTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        window_ = static_cast<UIOnePointTutorial*>(UIOnePointTutorial::Create(&heap_));
        game_->AddGameObject(window_);
    }
    void StepTo(TutorialState state) {
        for (int i = 0; i < 8 && window_->GetState() != state; ++i) window_->Step();
        ASSERT_EQ(window_->GetState(), state);
    }
    UIOnePointTutorial* window_ = nullptr;
};

// Decide or cancel confirms; the OK button is pressed and the window closes, and a new
// request opens it again.
TEST_F(UIOnePointTutorialTest, DecideOrCancelConfirmsAndARequestOpensItAgain) {
    for (const uint32_t slot : {UIOnePointTutorial::kSlotDecide, UIOnePointTutorial::kSlotCancel}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(window_->IsClosed());
        window_->SetTutorialId(3);
        window_->RequestOpen();
        EXPECT_FALSE(window_->IsClosed());
        StepTo(TutorialState::kActive);
        window_->HandleInput(TutorialSlot(2) | TutorialSlot(3));
        window_->Step();
        EXPECT_EQ(window_->GetState(), TutorialState::kActive) << "a cursor move does not confirm";
        window_->HandleInput(TutorialSlot(slot));
        window_->Step();
        EXPECT_EQ(window_->GetState(), TutorialState::kPressed);
        StepTo(TutorialState::kClosed);
        EXPECT_TRUE(window_->IsClosed());
        EXPECT_EQ(window_->GetTutorialId(), 3u);
    }
    // The opening and the press of each of the two openings.
    EXPECT_EQ(window_->GetSounds().decide, 4u);
}

// Only a click on OK while the window is active confirms; before the request nothing is heard.
TEST_F(UIOnePointTutorialTest, AClickOnOkConfirmsOnlyWhileActive) {
    window_->HandleInput(TutorialSlot(UIOnePointTutorial::kSlotDecide));
    window_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIOnePointTutorial::kShapeOk);
    window_->Step();
    EXPECT_FALSE(window_->IsConfirmed());
    EXPECT_EQ(window_->GetState(), TutorialState::kWait);
    window_->RequestOpen();
    StepTo(TutorialState::kActive);
    window_->HandlePointer(rk::ui::UIPointerMessage::kEntered, UIOnePointTutorial::kShapeOk);
    EXPECT_FALSE(window_->IsConfirmed());
    window_->HandlePointer(rk::ui::UIPointerMessage::kTapped, 7);
    EXPECT_FALSE(window_->IsConfirmed());
    window_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIOnePointTutorial::kShapeOk);
    EXPECT_TRUE(window_->IsConfirmed());
}

}  // namespace
}  // namespace app::ui
