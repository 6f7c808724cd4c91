// The people watching a standby room, drawn with the game's layout over the menu background.
// Regenerate the golden picture on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='SpectatorListPopupPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/watching_members_popup.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/top_menu_screen.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using Popup = app::ui::InternetSpectatorListPopup;

// A room of four player seats watched by three people, this player the second of them.
class FourSeatRoom final : public app::ui::SpectatorListSource {
public:
    bool ReadSpectators(app::ui::SpectatorListView* view) const override {
        view->playerSeats = 4;
        view->localSlot = 5;
        view->entries = {{4, "Ada"}, {5, "Mika"}, {6, "Noor"}};
        return true;
    }
};

class SpectatorListPopupPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        GameState::Reset();
    }
};

// Four seats leave four rows; the other two stay empty. The cursor lights the third row.
TEST_F(SpectatorListPopupPicture, FourSeatsLeaveFourRowsAndTheCursorLightsOne) {
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    FourSeatRoom room;
    auto* popup = static_cast<Popup*>(Popup::Create(&heap_));
    popup->SetSource(&room);
    Add(popup);
    popup->Open();
    for (int frame = 0; frame < 40 && popup->GetPhase() != Popup::Phase::kOpen; ++frame) Frames(1);
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    popup->Step(1u << action::kDown);
    EXPECT_EQ(popup->GetCursor(), 2);
    Frames(10);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("watching_members_popup"), "");
}

}  // namespace
