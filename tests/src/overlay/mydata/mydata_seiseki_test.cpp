// The records screen driven by its keys: the four tabs round the tab row, entering and leaving
// a tab's items, and leaving the screen.
#include "src/overlay/mydata/mydata_seiseki.h"

#include <gtest/gtest.h>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"
#include "tests/src/overlay/mydata/records_test_view.h"

namespace app::ui {
namespace {

namespace action = menu_action;
constexpr uint32_t RecordsSlot(uint32_t slot) { return 1u << slot; }

class MydataSeisekiTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        screen_ = static_cast<MydataSeisekiObj*>(MydataSeisekiObj::Create(&heap_));
        screen_->SetSources(&records_, &trophies_);
        game_->AddGameObject(screen_);
    }
    void Press(uint32_t slot) {
        screen_->Step(RecordsSlot(slot));
        screen_->Step(0);
    }

    records_test::FakeRecordsSource records_;
    records_test::FakeTrophySource trophies_;
    MydataSeisekiObj* screen_ = nullptr;
};

TEST_F(MydataSeisekiTest, TheTabsWrapRound) {
    EXPECT_EQ(screen_->GetCurrentTabIndex(), 0u);
    EXPECT_TRUE(screen_->GetState().tabRow);
    Press(action::kLeft);
    EXPECT_EQ(screen_->GetCurrentTabIndex(), 3u);
    Press(action::kRight);
    EXPECT_EQ(screen_->GetCurrentTabIndex(), 0u);
    for (int i = 0; i < 3; ++i) Press(action::kRight);
    EXPECT_EQ(screen_->GetCurrentTabIndex(), 3u);
    EXPECT_EQ(screen_->GetCurrentTab().GetItemCount(), 14);
}

TEST_F(MydataSeisekiTest, UpFromTheFirstPanelReturnsToTheTabRowWithOneCue) {
    Press(action::kDown);
    ASSERT_FALSE(screen_->GetState().tabRow);
    const uint32_t cues = screen_->GetSounds().cursor;
    Press(action::kUp);
    EXPECT_TRUE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetSounds().cursor, cues + 1);
    EXPECT_EQ(screen_->GetSounds().cancel, 0u);
    Press(action::kBack);
    EXPECT_TRUE(screen_->IsLeaving());
}

TEST_F(MydataSeisekiTest, DecideOnARecordChangesNothing) {
    Press(action::kAdvance);
    Press(action::kDown);
    Press(action::kDown);
    Press(action::kRight);
    ASSERT_EQ(screen_->GetState().cursor, 7);
    const uint32_t decides = screen_->GetSounds().decide;
    Press(action::kAdvance);
    EXPECT_EQ(screen_->GetState().cursor, 7);
    EXPECT_EQ(screen_->GetSounds().decide, decides);
    Press(action::kBack);
    EXPECT_TRUE(screen_->GetState().tabRow);
    EXPECT_FALSE(screen_->IsLeaving());
}

}  // namespace
}  // namespace app::ui
