#include "src/overlay/internet_menu/obj_internet_score_ranking_menu.h"

#include <gtest/gtest.h>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using Menu = ObjInternetScoreRankingMenu;
using State = Menu::State;
constexpr uint32_t MenuSlot(uint32_t slot) { return 1u << slot; }

class ScoreRankingMenuTest : public test::MenuSequenceWorld {
protected:
    Menu* Open(uint8_t selection = 0) {
        auto* menu = static_cast<Menu*>(Menu::Create(&heap_));
        menu->SetEntryRecord({0, selection});
        game_->AddGameObject(menu);
        return menu;
    }
    static void Settle(Menu* menu) {
        menu->Step(0);
        ASSERT_EQ(menu->GetState(), State::kSelect);
    }
};

TEST_F(ScoreRankingMenuTest, ArrowsWrapWithinTheirRowAndUpOrDownSwitchRows) {
    struct Case {
        int32_t from;
        uint32_t slot;
        int32_t to;
    };
    const Case cases[] = {
        {2, action::kRight, 0}, {0, action::kLeft, 2}, {3, action::kLeft, 5}, {5, action::kRight, 3},
        {1, action::kRight, 2}, {4, action::kLeft, 3}, {1, action::kUp, 4},   {1, action::kDown, 4},
        {4, action::kUp, 1},    {5, action::kDown, 2},
    };
    for (const Case& c : cases) {
        Menu* menu = Open(static_cast<uint8_t>(c.from));
        Settle(menu);
        menu->Step(MenuSlot(c.slot));
        EXPECT_EQ(menu->GetSelection(), c.to) << c.from << " by slot " << c.slot;
        EXPECT_EQ(menu->GetSounds().cursor, 1u);
        menu->Kill();
        game_->RemoveKilledObjects();
    }
}

TEST_F(ScoreRankingMenuTest, DecideKeepsThePanelsModeWordAndOpensTheScoreRanking) {
    const int32_t modes[] = {6, 5, 4, 8, 7, 9};
    for (int32_t panel = 0; panel < Menu::kPanelCount; ++panel) EXPECT_EQ(Menu::GetPanelMode(panel), modes[panel]);
    EXPECT_EQ(Menu::GetPanelMode(6), 5) << "any other panel: the normal game";

    Menu* menu = Open(3);
    Settle(menu);
    menu->Step(MenuSlot(action::kAdvance));
    EXPECT_EQ(menu->GetState(), State::kDecided);
    EXPECT_EQ(menu->GetSounds().decide, 1u);
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(OnlineMenuState::GetScoreRankingWord(), 8) << "the 40-line race";
    EXPECT_EQ(RequestedScreen(), Menu::kScoreRankingId);
}

TEST_F(ScoreRankingMenuTest, BackGoesToThePreviousMenuAndTheFooterActsAsTheKeys) {
    Menu* menu = Open();
    Settle(menu);
    ASSERT_TRUE(menu->OnFooterTouch(0));
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(menu->GetSounds().cancel, 1u);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
    EXPECT_EQ(OnlineMenuState::GetScoreRankingWord(), OnlineMenuState::kDefaultScoreRankingWord);

    Menu* second = Open(2);
    Settle(second);
    ASSERT_TRUE(second->OnFooterTouch(1));
    second->Step(0);
    EXPECT_EQ(second->GetState(), State::kDecided);
}

TEST_F(ScoreRankingMenuTest, ThePointerFocusesAndTapsOnlyWhileChoosing) {
    Menu* menu = Open();
    // During the entry taps do nothing.
    menu->HandlePointer(rk::ui::UIPointerMessage::kTapped, 4);
    EXPECT_EQ(menu->GetState(), State::kIntro);
    Settle(menu);
    menu->HandlePointer(rk::ui::UIPointerMessage::kEntered, 0);
    EXPECT_EQ(menu->GetSounds().cursor, 0u) << "the panel already chosen plays nothing";
    menu->HandlePointer(rk::ui::UIPointerMessage::kEntered, 2);
    EXPECT_EQ(menu->GetSelection(), 2);
    EXPECT_EQ(menu->GetSounds().cursor, 1u);
    menu->HandlePointer(rk::ui::UIPointerMessage::kTapped, 5);
    EXPECT_EQ(menu->GetSelection(), 5);
    EXPECT_EQ(menu->GetState(), State::kDecided);
    // After the decision nothing more is taken.
    menu->HandlePointer(rk::ui::UIPointerMessage::kTapped, 1);
    EXPECT_EQ(menu->GetSelection(), 5);
    menu->Step(0);
    EXPECT_EQ(OnlineMenuState::GetScoreRankingWord(), 9);
}

}  // namespace
}  // namespace app::ui
