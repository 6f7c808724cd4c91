// The out-game displays that stand over the menus and the match: the colour filter's
// indicator, the command message, the watching list and the active user's name, from the game
// image, drawn by the UI manager and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='OutgameDisplay*'
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/game_state.h"
#include "src/ui/outgameobject/field_filter_icon.h"
#include "src/graphic/res_tex.h"
#include "src/system/task_base.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/system/win/input_win.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/outgameobject/player_icon_resource.h"
#include "src/ui/outgameobject/watching_list_controller.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "tests/src/app/layout_screen_picture.h"

namespace outgame_display_picture {

constexpr uint32_t kMenuBackground = 0;

class OutgameDisplayPicture : public app_picture::LayoutScreenPicture {
protected:
    void TearDown() override {
        ColorUniversalManager::Destroy();
        app::TrickDisp::Destroy();
        LayoutScreenPicture::TearDown();
    }

    void AddMenuBackground() {
        auto* background = new (&heap_) app::ui::MenuBg(&heap_);
        background->SetBackground(kMenuBackground);
        Add(background);
    }

    // The filter of the program with its indicator, on for every player.
    ColorUniversalManager* MakeFilter() {
        ColorUniversalManager* manager = ColorUniversalManager::Create(world_.Game(), &heap_);
        FieldFilterIcon* indicator = manager->GetIndicator();
        if (indicator != nullptr) objects_.push_back(indicator);
        manager->SetSettings(true, 1, 10);
        manager->Refresh();
        return manager;
    }

    // Frames in which the filter updates first, as the frame bridge runs it.
    void FilterFrames(ColorUniversalManager* manager, int count, const ColorFilterToggleInput& first = {}) {
        for (int i = 0; i < count; ++i) {
            manager->Update(i == 0 ? first : ColorFilterToggleInput{});
            Frames(1);
        }
    }
};

// A menu of four players whose third player turned the filter off with the key: four icons,
// the third one dim, and the hint of the toggle below them.
TEST_F(OutgameDisplayPicture, TheFilterIndicatorOfAFourPlayerMenu) {
    AddMenuBackground();
    ColorUniversalManager* manager = MakeFilter();
    FieldFilterIcon* indicator = manager->GetIndicator();
    ASSERT_NE(indicator, nullptr);
    manager->SetContext(2, 1, 0);
    ColorFilterToggleInput third;
    third.keyPressed[2] = true;
    FilterFrames(manager, 12, third);
    EXPECT_EQ(indicator->GetShownState(), FieldFilterIcon::kShown);
    EXPECT_EQ(indicator->GetCommandState(), FieldFilterIcon::kCommandShown);
    EXPECT_TRUE(indicator->GetMainLayer()->IsCurrentAnimation("typ_4p"));
    for (uint32_t icon = 0; icon < FieldFilterIcon::kIconCount; ++icon) {
        SCOPED_TRACE(icon);
        ASSERT_NE(indicator->GetIconLayer(icon), nullptr);
        EXPECT_TRUE(indicator->GetIconLayer(icon)->IsVisible());
        EXPECT_TRUE(indicator->GetIconLayer(icon)->IsCurrentAnimation(icon == 2 ? "off" : "on"));
    }
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_filter_indicator_4p"), "");
}

// Two players show two icons; a context without the toggle lets the hint go out, and the
// neutral context hides the indicator.
TEST_F(OutgameDisplayPicture, TheIndicatorFollowsTheContext) {
    ColorUniversalManager* manager = MakeFilter();
    FieldFilterIcon* indicator = manager->GetIndicator();
    ASSERT_NE(indicator, nullptr);
    manager->SetContext(0, 1, 0);
    FilterFrames(manager, 2);
    EXPECT_TRUE(indicator->GetIconLayer(1)->IsVisible());
    EXPECT_FALSE(indicator->GetIconLayer(2)->IsVisible());
    EXPECT_EQ(indicator->GetCommandState(), FieldFilterIcon::kCommandShown);

    manager->SetOffContext();
    FilterFrames(manager, 1);
    EXPECT_EQ(indicator->GetShownState(), FieldFilterIcon::kShown);
    EXPECT_EQ(indicator->GetCommandState(), FieldFilterIcon::kCommandHiding);
    FilterFrames(manager, 10);
    EXPECT_EQ(indicator->GetCommandState(), FieldFilterIcon::kCommandHidden);

    manager->SetNeutralContext();
    FilterFrames(manager, 1);
    EXPECT_EQ(indicator->GetShownState(), FieldFilterIcon::kHidden);
    EXPECT_FALSE(indicator->GetMainLayer()->IsVisible());
    EXPECT_FALSE(indicator->GetIconLayer(0)->IsVisible());
}

// A save whose filter is on (red at full strength) taken as the start-up takes it, over a menu
// of up to two players that lets them toggle: two icons, the second player's turned off with
// its key, and the hint of the toggle below them.
TEST_F(OutgameDisplayPicture, TheSavedFilterOnATwoPlayerMenu) {
    SaveMainBlock* main = GetPrimarySaveMain();
    ASSERT_NE(main, nullptr);
    const SaveMainBlock kept = *main;
    main->colorFilterOn = 1;
    main->colorFilterType = 1;
    main->colorFilterStrength = 10;
    AddMenuBackground();
    ColorUniversalManager* manager = ColorUniversalManager::Create(world_.Game(), &heap_);
    FieldFilterIcon* indicator = manager->GetIndicator();
    ASSERT_NE(indicator, nullptr);
    objects_.push_back(indicator);
    ColorUniversalManager::ApplySavedSettings();
    *main = kept;
    manager->SetContext(0, 1, 0);
    ColorFilterToggleInput second;
    second.keyPressed[1] = true;
    FilterFrames(manager, 12, second);
    EXPECT_EQ(manager->GetFilterType(), 1u);
    EXPECT_EQ(manager->GetDrawParam().strength, 10);
    EXPECT_EQ(indicator->GetShownState(), FieldFilterIcon::kShown);
    EXPECT_EQ(indicator->GetCommandState(), FieldFilterIcon::kCommandShown);
    EXPECT_TRUE(indicator->GetMainLayer()->IsCurrentAnimation("typ_2p"));
    for (uint32_t icon = 0; icon < FieldFilterIcon::kIconCount; ++icon) {
        SCOPED_TRACE(icon);
        ASSERT_NE(indicator->GetIconLayer(icon), nullptr);
        EXPECT_EQ(indicator->GetIconLayer(icon)->IsVisible(), icon < 2);
    }
    EXPECT_TRUE(indicator->GetIconLayer(0)->IsCurrentAnimation("on"));
    EXPECT_TRUE(indicator->GetIconLayer(1)->IsCurrentAnimation("off"));
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_filter_indicator_saved_2p"), "");
}

// The image has every mask the contexts name.
TEST_F(OutgameDisplayPicture, TheFilterFindsEveryMask) {
    ColorUniversalManager* manager = MakeFilter();
    manager->LoadTextures();
    for (int32_t mode = 0; mode < static_cast<int32_t>(ColorUniversalManager::kMaskCount); ++mode) {
        SCOPED_TRACE(mode);
        manager->SetMatchContext(mode);
        manager->Update({});
        EXPECT_NE(manager->GetRenderValues().texture, nullptr);
    }
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
}

// The command message over the menu, once it has come in.
TEST_F(OutgameDisplayPicture, TheCommandMessageOverTheMenu) {
    AddMenuBackground();
    app::TrickDisp* display = app::TrickDisp::Create(world_.Game(), &heap_);
    ASSERT_NE(display, nullptr);
    objects_.push_back(display);
    EXPECT_EQ(app::TrickDisp::Create(world_.Game(), &heap_), display);
    EXPECT_EQ(app::GetTrickDisp(), display);
    display->ShowCommand(4);
    Frames(12);
    EXPECT_EQ(display->GetState(), app::TrickDisp::kStateShown);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_command_message"), "");
}

// The message stays 180 frames after its "in" before it goes out, and is idle once "out" ends.
TEST_F(OutgameDisplayPicture, TheCommandMessageStaysThreeSeconds) {
    app::TrickDisp* display = app::TrickDisp::Create(world_.Game(), &heap_);
    ASSERT_NE(display, nullptr);
    objects_.push_back(display);
    display->ShowCommand(9);
    EXPECT_EQ(display->GetState(), app::TrickDisp::kStateIn);
    int frames = 0;
    while (display->GetState() == app::TrickDisp::kStateIn && frames < 100) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(display->GetState(), app::TrickDisp::kStateShown);
    EXPECT_EQ(display->GetTimer(), app::TrickDisp::kShownFrames);
    Frames(app::TrickDisp::kShownFrames - 1);
    EXPECT_EQ(display->GetState(), app::TrickDisp::kStateShown);
    Frames(1);
    EXPECT_EQ(display->GetState(), app::TrickDisp::kStateOut);
    EXPECT_EQ(display->GetPendingCommand(), 9);
    Frames(12);
    EXPECT_EQ(display->GetState(), app::TrickDisp::kStateIdle);
    EXPECT_EQ(display->GetPendingCommand(), app::TrickDisp::kNoCommand);
    EXPECT_FALSE(display->GetLayer()->IsVisible());
}

// A match's side of the watching list: play runs, start comes from the test.
class PlayingMatch final : public Game::SpectatorListPort {
public:
    [[nodiscard]] bool IsMatchOpen() const override { return true; }
    [[nodiscard]] bool IsPlaying() const override { return true; }
    [[nodiscard]] uint32_t ReadRepeatButtons() override {
        const uint32_t read = buttons;
        buttons = 0;
        return read;
    }
    bool ReadSpectators(app::ui::SpectatorListView* view) const override {
        view->entries = {{2, "Ada"}, {3, "Kai"}, {4, "Noor"}};
        return true;
    }
    [[nodiscard]] bool IsMatchSoundEnabled() const override { return false; }
    void PlaySystemSound(uint32_t /*id*/) override {}
    uint32_t buttons = 0;
};

// The watching list opened with start over the menu background, three names and the key
// that closes it.
TEST_F(OutgameDisplayPicture, TheWatchingListWithThreeNames) {
    AddMenuBackground();
    PlayingMatch match;
    auto* list = static_cast<Game::SpectatorListController*>(Game::SpectatorListController::Create(&heap_));
    list->SetPort(&match);
    Add(list);
    match.buttons = Game::SpectatorListController::kStartButton;
    Frames(14);
    ASSERT_NE(list->GetDisplay(), nullptr);
    EXPECT_EQ(list->GetDisplay()->GetState(), app::ui::SpectatorListDisp::kStateShown);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_watching_list"), "");
    match.buttons = Game::SpectatorListController::kStartButton;
    Frames(14);
    EXPECT_EQ(list->GetDisplay()->GetState(), app::ui::SpectatorListDisp::kStateHidden);
}

// The active user's name in the corner of the menu, shown with its change button.
TEST_F(OutgameDisplayPicture, TheActiveUserNameInTheCorner) {
    GameState::Reset();
    std::copy_n(u"Mika", 5, GameState::Get().slots[0].secondName);
    AddMenuBackground();
    auto* name = static_cast<app::ui::ObjActiveUserName*>(app::ui::ObjActiveUserName::Create(&heap_));
    Add(name);
    app::ui::MsgActiveUserNameSetDisplay show(true);
    name->DispatchMessage(show);
    Frames(14);
    ASSERT_NE(name->GetNameLayer(), nullptr);
    EXPECT_TRUE(name->GetNameLayer()->IsVisible());
    EXPECT_TRUE(name->GetNameLayer()->IsQueueIdle());
    EXPECT_STREQ(name->GetName(), "Mika");
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_active_user_name"), "");
    EXPECT_EQ(name->GetChangeButtonKey(), "active_user_change");
    // On the keyboard the change button names its key.
    app::input::MsgChangeLastInputDevice keyboard(1);
    name->DispatchMessage(keyboard);
    EXPECT_EQ(name->GetChangeButtonKey(), "active_user_change_pc");
    Frames(2);
    DrawFrame();
    EXPECT_EQ(Match("outgame_active_user_name_keyboard"), "");
    app::input::MsgChangeLastInputDevice pad(0);
    name->DispatchMessage(pad);
    EXPECT_EQ(name->GetChangeButtonKey(), "active_user_change");
    GameState::Reset();
}

// The icon parts of a list load at the next update after the request; a picture index of 156
// or more (character 28's default icon names 166) stays empty.
TEST_F(OutgameDisplayPicture, PlayerIconsLoadTheirListsParts) {
    auto* icons = new PlayerIconResource(nullptr);
    ASSERT_NE(icons, nullptr);
    icons->SetIconList({{2, 0, 0}, {165, 6, 6}});
    icons->Update();
    EXPECT_EQ(icons->GetPicture(2), nullptr) << "nothing before the request";
    icons->RequestLoad();
    icons->Update();
    EXPECT_FALSE(icons->IsLoadRequested());
    ASSERT_NE(icons->GetPicture(2), nullptr);
    EXPECT_NE(icons->GetPicture(2)->GetNativeTexture(), nullptr);
    EXPECT_NE(icons->GetFrame(0), nullptr);
    EXPECT_NE(icons->GetBackground(6), nullptr);
    EXPECT_EQ(icons->GetPicture(165), nullptr);
    EXPECT_EQ(icons->GetPicture(3), nullptr) << "not in the list";
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    delete icons;
}

TEST(OutgameDisplayCommandKeys, EveryCommandHasItsKeyAndOthersNone) {
    EXPECT_STREQ(app::TrickDisp::GetCommandKey(0), "command00_forcevictory");
    EXPECT_STREQ(app::TrickDisp::GetCommandKey(6), "command05_tokotonmaxspeed_on");
    EXPECT_STREQ(app::TrickDisp::GetCommandKey(11), "command01_comlv9off_off");
    EXPECT_STREQ(app::TrickDisp::GetCommandKey(13), "command03_playercomlv9_off");
    EXPECT_STREQ(app::TrickDisp::GetCommandKey(14), "");
    EXPECT_STREQ(app::TrickDisp::GetCommandKey(-1), "");
}

}  // namespace outgame_display_picture
