// The home-region question, drawn with the game's layout. Regenerate the golden picture on
// purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='HomeTownPopupPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/league/league_save.h"
#include "src/overlay/internet_menu/internet_menu_popup_home_town.h"
#include "src/ui/topmenu/top_menu_screen.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using Popup = app::ui::InternetMenuPopupHomeTown;

class HomeTownPopupPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        GameState::Reset();
    }
    Popup* OpenPopup() {
        auto* popup = static_cast<Popup*>(Popup::Create(&heap_, 0));
        Add(popup);
        for (int frame = 0; frame < 40 && popup->GetPhase() == Popup::Phase::kOpening; ++frame) Frames(1);
        return popup;
    }
    void RunUntilClosed(Popup* popup) {
        for (int frame = 0; frame < 60 && !popup->IsClosed(); ++frame) Frames(1);
    }
};

// Right on the area row chooses Japan; down to the region row and right to its second region.
TEST_F(HomeTownPopupPicture, TheSecondRegionOfJapanChosen) {
    Popup* popup = OpenPopup();
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    popup->Step(1u << action::kRight);
    popup->Step(1u << action::kDown);
    popup->Step(1u << action::kRight);
    EXPECT_EQ(popup->GetRow(), Popup::kRowRegion);
    EXPECT_EQ(popup->GetChoice().GetRegionCode(), 2);
    Frames(12);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("home_town_popup_region"), "");

    popup->Step(1u << action::kBack);
    RunUntilClosed(popup);
    ASSERT_TRUE(popup->IsClosed());
    EXPECT_EQ(app::net::ReadSavedLeagueBlock().regionCode, 2) << "back stores the choice as OK does";
}

TEST_F(HomeTownPopupPicture, WithNoAreaUpAndDownPassTheRegionRowAndOkClosesAfterItsPress) {
    Popup* popup = OpenPopup();
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    popup->Step(1u << action::kDown);
    EXPECT_EQ(popup->GetRow(), Popup::kRowOk);
    popup->Step(1u << action::kUp);
    EXPECT_EQ(popup->GetRow(), Popup::kRowArea);
    popup->Step(1u << action::kLeft);  // wraps to the last area: Asia
    EXPECT_EQ(popup->GetChoice().GetAreaKey(), "region_category_Asia");
    popup->Step(1u << action::kDown);
    EXPECT_EQ(popup->GetRow(), Popup::kRowRegion);
    popup->Step(1u << action::kDown);
    popup->Step(1u << action::kAdvance);
    EXPECT_EQ(popup->GetPhase(), Popup::Phase::kPressing);
    RunUntilClosed(popup);
    ASSERT_TRUE(popup->IsClosed());
    const app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
    EXPECT_EQ(block.regionCode, 0) << "Asia's first region is past the first byte's codes";
    EXPECT_EQ(block.countryCode, 167);
}

}  // namespace
