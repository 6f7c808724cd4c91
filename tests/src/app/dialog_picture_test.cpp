// The system message window, the member and computer count dialog and the two-answer
// questions of the title, the main menu and the together menu from the game image,
// drawn by the UI manager in the main pipeline's HUD group at 640 x 360, their layouts fitted
// whole, and compared with golden images; and the menu builder over a layout of the image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='DialogPicture*'
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/display_menu.h"
#include "src/ui/newrecord/obj_new_record_update_popup.h"
#include "src/ui/popup/person_com_dialog.h"
#include "src/ui/popup/replay_save_dialog.h"
#include "src/ui/title/obj_title_quit_popup.h"
#include "src/ui/topmenu/obj_connect_internet_popup.h"
#include "tests/src/app/layout_screen_picture.h"

namespace dialog_picture {

// The dialogs' screens at 640 x 360: their 1280 x 720 layouts fitted whole, with their texts.
class DialogPicture : public app_picture::LayoutScreenPicture {
protected:
    // A two-answer question opened and left waiting, drawn with its words.
    void ExpectOpenQuestion(rk::game::GameObject* question, const char* golden) {
        auto* popup = static_cast<app::ui::TwoButtonPopup*>(question);
        Add(popup);
        Frames(30);
        ASSERT_EQ(popup->GetPhase(), app::ui::TwoButtonPopup::Phase::kOpen);
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        EXPECT_EQ(Match(golden), "");
    }
};

// The replay question with its Yes and No buttons, Yes selected, waiting for the player.
TEST_F(DialogPicture, TheSystemWindowAsksAYesOrNoQuestion) {
    using app::ui::ReplayDlg::ReplaySaveDialog;
    auto* dialog = static_cast<ReplaySaveDialog*>(ReplaySaveDialog::Create(&heap_));
    ReplaySaveDialog::Setup setup;
    setup.noIndicator = 1;
    dialog->SetSetup(setup);
    Add(dialog);
    Frames(1);
    ASSERT_TRUE(dialog->Open(2, ReplaySaveDialog::kModeYesNo, 0, 0));
    dialog->Show();
    Frames(30);
    ASSERT_EQ(dialog->GetState(), ReplaySaveDialog::kStateInput);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("dialog_system_window_yes_no"), "");
}

// Two count rows, the member row selected, and the OK button below.
TEST_F(DialogPicture, TheCountDialogWithBothRows) {
    using app::ui::PersonComDialog;
    auto* dialog = static_cast<PersonComDialog*>(PersonComDialog::Create(&heap_));
    Add(dialog);
    dialog->Open(PersonComDialog::ValueRecord{1, 1, 4, 2}, PersonComDialog::ValueRecord{1, 0, 3, 1},
                 PersonComDialog::kHelpNormal);
    Frames(30);
    ASSERT_EQ(dialog->GetState(), PersonComDialog::kStateInput);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("dialog_count_two_rows"), "");
}

// The count dialog a menu makes at its start and opens later shows none of its layers before
// then, however many frames it keeps its rows up to date.
TEST_F(DialogPicture, ACountDialogNotYetOpenShowsNothing) {
    using app::ui::PersonComDialog;
    auto* dialog = static_cast<PersonComDialog*>(PersonComDialog::Create(&heap_));
    Add(dialog);
    Frames(5);
    uint32_t layers = 0;
    for (rk::game::GOComponent* component : dialog->GetComponentList()) {
        auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component);
        if (sprite == nullptr) continue;
        for (rk::ui::LayerController* layer : sprite->GetControllers()) {
            ++layers;
            EXPECT_FALSE(layer->IsVisible()) << layer->GetLayer()->GetName();
        }
    }
    EXPECT_GT(layers, 0u) << "the dialog's layout is in the image";
}

// The title's quit question, No selected, its answers placed on the window's anchors.
TEST_F(DialogPicture, TheTitleAsksWhetherToQuit) {
    ExpectOpenQuestion(app::ui::ObjTitleQuitPopup::Create(&heap_), "dialog_title_quit");
}

// The main menu's question whether to go online, Yes selected, with its words.
TEST_F(DialogPicture, TheMainMenuAsksWhetherToConnect) {
    ExpectOpenQuestion(app::ui::ObjConnectInternetPopup::Create(&heap_), "dialog_connect_question");
}

// The together menu's question of where the players are, its first answer selected.
TEST_F(DialogPicture, TheTogetherMenuAsksWhereThePlayersAre) {
    ExpectOpenQuestion(app::ui::ObjMinnadePopupNx::Create(&heap_), "dialog_together_where");
}

// An endless game's question whether the second player's new record replaces the stored one,
// No selected.
TEST_F(DialogPicture, TheEndlessGameAsksWhetherToKeepANewRecord) {
    auto* question = static_cast<app::ui::ObjNewRecordUpdatePopup*>(app::ui::ObjNewRecordUpdatePopup::Create(&heap_));
    question->StoreSetupU32(1);
    ExpectOpenQuestion(question, "dialog_new_record_question");
}

// A menu's layers from a description: the named ones by index, and the one a reference cast
// of another layer shows, under the id its entry gives.
TEST_F(DialogPicture, TheMenuBuilderMakesTheNamedAndTheNestedLayers) {
    auto* owner = Add(new (&heap_) rk::game::GameObject(&heap_));
    const char* const names[] = {"window_hint", "ok_button"};
    app::ui::DisplayMenu menu;
    app::ui::DisplayMenu::Description description;
    description.owner = owner;
    description.packageName = "ui_hint";
    description.layerNames = names;
    description.nested = {{1, 0, "ref_ok_button"}};
    description.layerCount = 2;
    ASSERT_TRUE(menu.Setup(description));
    ASSERT_NE(menu.composition, nullptr);
    std::vector<std::pair<uint16_t, std::string>> made;
    for (rk::ui::LayerController* controller : menu.sprite->GetControllers()) {
        made.emplace_back(controller->GetId(), std::string(controller->GetLayer()->GetName()));
    }
    const std::vector<std::pair<uint16_t, std::string>> expected = {{0, "window_hint"}, {1, "ok_button"}};
    EXPECT_EQ(made, expected);
    (void)menu.sprite->GetControllers()[0]->PlayAnimation("in");
    EXPECT_FALSE(menu.AreAnimationsDone());
    Frames(30);
    EXPECT_TRUE(menu.AreAnimationsDone());

    app::ui::DisplayMenu missing;
    description.packageName = "no_such_menu";
    EXPECT_FALSE(missing.Setup(description));
    EXPECT_EQ(missing.sprite, nullptr);
}

}  // namespace dialog_picture
