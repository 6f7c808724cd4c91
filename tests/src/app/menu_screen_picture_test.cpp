// The title and the top menus drawn at a fixed frame from their layouts in the game image, by
// the UI manager in the main pipeline's HUD group at 640 x 360, and compared with golden
// images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TitleMenuPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "src/app/match_parts.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/popup/obj_popup_multi_device.h"
#include "src/ui/title/title_object.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/topmenu/panel_menu.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace menu_screen_picture {

// The opening animations have played and the cursor has settled.
constexpr int kOpened = 30;

uint32_t OnePlayer() { return 1; }
uint32_t TwoPlayers() { return 2; }
bool Offline() { return false; }

class TitleMenuPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        // The scenes the program's menus lead to: character select, the settings and the
        // matches' scenes.
        app::RegisterMatchParts();
        LayoutScreenPicture::SetUp();
    }

    void TearDown() override {
        LayoutScreenPicture::TearDown();
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) {
            (void)SceneSequence::SetSceneTaskCreator(id, nullptr);
            (void)SceneSequence::SetSceneObjectClass(id, nullptr);
            (void)SceneSequence::SetScenePlayed(id, false);
        }
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // The background the menu sequence keeps behind the menus, on the menu's own index.
    void AddMenuBackground() { Add(new (&heap_) app::ui::MenuBg(&heap_)); }

    // Draws the frame and checks that every resource the screen asked for was in the image.
    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    // The together menu for two players with its way-to-play question open over the first
    // rule; null when it did not get there.
    app::ui::PanelMenu* OpenTogetherQuestion() {
        using Menu = app::ui::PanelMenu;
        AddMenuBackground();
        auto* menu = static_cast<app::ui::ObjMinnadeMenu*>(app::ui::ObjMinnadeMenu::Create(&heap_));
        menu->StoreSetupU16(0);
        menu->SetEnvironment(app::ui::MenuEnvironment{&TwoPlayers, &Offline});
        Add(menu);
        Frames(kOpened);
        EXPECT_EQ(menu->GetState(), Menu::State::kSelection);
        menu->Step(1u << app::ui::menu_action::kAdvance);
        Frames(kOpened);
        EXPECT_EQ(menu->GetState(), Menu::State::kPopup);
        return menu->GetState() == Menu::State::kPopup ? menu : nullptr;
    }

    app::ui::test::ScriptedInput input_;
};

// The title waiting in its menu with the cursor moved once to the right (the marathon).
TEST_F(TitleMenuPicture, TheTitleWithTheCursorOnTheMarathon) {
    auto* title = static_cast<app::ui::TitleObject*>(app::ui::TitleObject::Create(&heap_));
    title->SetInput(&input_);
    Add(title);
    Frames(3);
    input_.Press(Input::button::kRight);
    Frames(1);
    input_.Release();
    ASSERT_EQ(title->GetCursor(), app::ui::TitleObject::kButtonFourBlock);
    Frames(kOpened);
    EXPECT_EQ(DrawAndMatch("title_menu"), "");
}

// In the game's layout the title's buttons stand, from the left, in the order the cursor
// walks going right, so that one press moves the cursor to the neighbouring button (the
// rightmost going round to the leftmost).
TEST_F(TitleMenuPicture, EachStepRightGoesToTheNeighbouringButton) {
    auto* title = static_cast<app::ui::TitleObject*>(app::ui::TitleObject::Create(&heap_));
    title->SetInput(&input_);
    Add(title);
    Frames(3);
    ASSERT_NE(title->GetScenePlayer(), nullptr);
    const app::ui::SceneLayerRef row = title->GetScenePlayer()->GetLayer("menu_btn");
    ASSERT_FALSE(row.IsNull());
    std::vector<std::pair<float, int32_t>> byPlace;
    for (int32_t button = 0; button < app::ui::TitleObject::kButtonCount; ++button) {
        Orvanite::Cast* cast = row.Get()->FindCast(app::ui::TitleObject::kButtonNames[static_cast<size_t>(button)]);
        ASSERT_NE(cast, nullptr) << button;
        byPlace.emplace_back(cast->GetWorldPosition()[0], button);
    }
    std::sort(byPlace.begin(), byPlace.end());
    std::vector<int32_t> fromTheLeft;
    for (const auto& [x, button] : byPlace) fromTheLeft.push_back(button);
    std::vector<int32_t> walked{title->GetCursor()};
    for (int32_t step = 1; step < app::ui::TitleObject::kButtonCount; ++step) {
        input_.Press(Input::button::kRight);
        Frames(1);
        input_.Release();
        Frames(1);
        walked.push_back(title->GetCursor());
    }
    const auto start = std::find(fromTheLeft.begin(), fromTheLeft.end(), walked.front());
    ASSERT_NE(start, fromTheLeft.end());
    std::vector<int32_t> expected(start, fromTheLeft.end());
    expected.insert(expected.end(), fromTheLeft.begin(), start);
    EXPECT_EQ(walked, expected);
}

// The main menu for one offline player with the cursor on the solo panel: the together and
// online panels are dimmed.
TEST_F(TitleMenuPicture, TheMainMenuForOneOfflinePlayer) {
    AddMenuBackground();
    auto* menu = static_cast<app::ui::ObjMainMenu*>(app::ui::ObjMainMenu::Create(&heap_));
    menu->SetSetup(static_cast<uint16_t>(app::ui::ObjMainMenu::kItemSolo << 8));
    menu->SetEnvironment(app::ui::MenuEnvironment{&OnePlayer, &Offline});
    Add(menu);
    Frames(kOpened);
    ASSERT_EQ(menu->GetState(), app::ui::ObjMainMenu::State::kSelection);
    EXPECT_EQ(DrawAndMatch("main_menu"), "");
}

// The cursor on the dimmed online panel: the note bar says why it is out of reach.
TEST_F(TitleMenuPicture, TheMainMenuSaysWhyOnlineIsOutOfReach) {
    AddMenuBackground();
    auto* menu = static_cast<app::ui::ObjMainMenu*>(app::ui::ObjMainMenu::Create(&heap_));
    menu->SetSetup(static_cast<uint16_t>(app::ui::ObjMainMenu::kItemOnline << 8));
    menu->SetEnvironment(app::ui::MenuEnvironment{&OnePlayer, &Offline});
    Add(menu);
    Frames(kOpened);
    ASSERT_EQ(menu->GetState(), app::ui::ObjMainMenu::State::kSelection);
    EXPECT_EQ(DrawAndMatch("main_menu_online_out_of_reach"), "");
}

// The together menu for two players asking the way to play over its first rule: versus under
// the cursor, the tournament beside it.
TEST_F(TitleMenuPicture, TheTogetherMenuAsksTheWayToPlay) {
    OpenTogetherQuestion();
    EXPECT_EQ(DrawAndMatch("together_menu_question"), "");
}

// The versus match of the together menu asks two players for their devices: with no input
// layer the first takes the pad and the second the keyboard, the last two seats are
// computers; the cursor on the first player's row.
TEST_F(TitleMenuPicture, TheTogetherVersusAsksForEachPlayersDevice) {
    using Popup = app::ui::ObjPopupMultiDevice;
    app::ui::PanelMenu* menu = OpenTogetherQuestion();
    ASSERT_NE(menu, nullptr);
    menu->Step(1u << app::ui::menu_action::kAdvance);
    ASSERT_EQ(menu->GetState(), app::ui::PanelMenu::State::kCountWait);
    Popup* popup = menu->GetDevicePopup();
    ASSERT_NE(popup, nullptr);
    objects_.push_back(popup);  // the menu added it to the game; the frames step it too
    Frames(kOpened);
    ASSERT_EQ(popup->GetState(), Popup::State::kInput);
    popup->Step(1u << Popup::kSlotDown);
    Frames(2);
    ASSERT_EQ(popup->GetSelectedRow(), 0);
    EXPECT_EQ(DrawAndMatch("together_device_window"), "");
}

}  // namespace menu_screen_picture
