// The rules of a room a spectator looks at, drawn with the game's layout over the menu
// background. Regenerate the golden picture on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='GameSettingInfoPopupPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/watched_room_rules_popup.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/top_menu_screen.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using InfoPopup = app::ui::InternetSpectatorGameSettingInfoPopup;

class GameSettingInfoPopupPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        GameState::Reset();
    }
    // A ghost-piece room of five rules, as room making packs them.
    static OnlineRoomSettings FiveRuleRoom() {
        OnlineRoomSettings room{};
        room.settingsKind = 2;
        const uint8_t values[] = {5, 6, 2, 1, 0};
        for (size_t i = 0; i < sizeof values; ++i) room.ruleValues[i] = values[i];
        return room;
    }
    InfoPopup* OpenPopup() {
        auto* popup = static_cast<InfoPopup*>(InfoPopup::Create(&heap_));
        Add(popup);
        popup->SetGameSettingInfo(FiveRuleRoom());
        for (int frame = 0; frame < 40 && popup->GetPhase() != InfoPopup::Phase::kOpen; ++frame) Frames(1);
        return popup;
    }
};

TEST_F(GameSettingInfoPopupPicture, FiveRulesLitAndTheOtherRowsDimmed) {
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    InfoPopup* popup = OpenPopup();
    ASSERT_EQ(popup->GetPhase(), InfoPopup::Phase::kOpen);
    int32_t lit = 0;
    for (const app::ui::GameSettingInfoLine& line : popup->GetLines()) lit += line.on ? 1 : 0;
    EXPECT_EQ(lit, 5);
    Frames(10);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("game_setting_info_popup"), "");
}

// Decide closes the window only once the button's press has played; back closes it at once.
TEST_F(GameSettingInfoPopupPicture, DecideWaitsForThePressAndBackClosesAtOnce) {
    InfoPopup* popup = OpenPopup();
    ASSERT_EQ(popup->GetPhase(), InfoPopup::Phase::kOpen);
    popup->Step(1u << action::kAdvance);
    EXPECT_EQ(popup->GetPhase(), InfoPopup::Phase::kPressing);
    EXPECT_EQ(popup->GetSounds().decide, 1u);
    Frames(2);
    EXPECT_EQ(popup->GetPhase(), InfoPopup::Phase::kPressing) << "the press is still playing";
    for (int frame = 0; frame < 40 && !popup->IsClosed(); ++frame) Frames(1);
    EXPECT_TRUE(popup->IsClosed());

    popup->Open();
    for (int frame = 0; frame < 40 && popup->GetPhase() != InfoPopup::Phase::kOpen; ++frame) Frames(1);
    ASSERT_EQ(popup->GetPhase(), InfoPopup::Phase::kOpen);
    popup->Step(1u << action::kBack);
    EXPECT_EQ(popup->GetPhase(), InfoPopup::Phase::kClosing) << "no press first";
    EXPECT_EQ(popup->GetSounds().decide, 1u);
    for (int frame = 0; frame < 40 && !popup->IsClosed(); ++frame) Frames(1);
    EXPECT_TRUE(popup->IsClosed());
}

}  // namespace
