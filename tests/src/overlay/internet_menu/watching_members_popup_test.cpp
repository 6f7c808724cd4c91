// The spectator list pop-up without its layout: its animations end at once, so one step opens
// it and one step after a close finishes it.
#include "src/overlay/internet_menu/watching_members_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/topmenu/top_menu_screen.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;

class FakeStandbyRoom final : public SpectatorListSource {
public:
    bool ReadSpectators(SpectatorListView* out) const override {
        *out = view;
        return true;
    }
    SpectatorListView view;
};

constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }

class InternetSpectatorListPopupTest : public rk::ui::test::UiGameWorld {
protected:
    // A room of `seats` player seats; this player watches from the first spectator place.
    void OpenWith(int32_t seats, const std::vector<std::string>& names) {
        room_.view.playerSeats = seats;
        room_.view.localSlot = seats;
        for (size_t at = 0; at < names.size(); ++at) room_.view.entries.push_back({seats + static_cast<int32_t>(at), names[at]});
        popup_ = static_cast<InternetSpectatorListPopup*>(InternetSpectatorListPopup::Create(&heap_));
        popup_->SetSource(&room_);
        game_->AddGameObject(popup_);
        ASSERT_NE(popup_->GetDisplay(), nullptr);
        popup_->Open();
        popup_->Step(0);
        ASSERT_EQ(popup_->GetPhase(), InternetSpectatorListPopup::Phase::kOpen);
    }
    // The cursor after one press.
    int32_t Press(uint32_t move) {
        popup_->Step(Slot(move));
        return popup_->GetCursor();
    }

    FakeStandbyRoom room_;
    InternetSpectatorListPopup* popup_ = nullptr;
};

TEST(InternetSpectatorListNavigation, MovesWrapOverTwoColumnsOfThreeRows) {
    const struct {
        int32_t row;
        uint32_t move;
        int32_t target;
    } cases[] = {{0, action::kUp, 4}, {1, action::kUp, 5}, {2, action::kUp, 0}, {4, action::kDown, 0},
                 {5, action::kDown, 1}, {3, action::kDown, 5}, {0, action::kLeft, 1}, {0, action::kRight, 1},
                 {3, action::kLeft, 2}, {4, action::kRight, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(InternetSpectatorListPopup::NavigationTarget(c.row, c.move), c.target)
            << "row " << c.row << " move " << c.move;
    }
}

// Four seats leave rows 0 to 3: a row down onto row 4 or 5 skips on to the top row; up from
// the top row points at row 4 or 5, four rows away, and the cursor stays. The presses follow
// each other from row 0.
TEST_F(InternetSpectatorListPopupTest, WithFourSeatsTheCursorSkipsTheRowsTheSeatsTake) {
    OpenWith(4, {"Me", "Ada"});
    const struct {
        uint32_t move;
        int32_t cursor;
    } presses[] = {{action::kUp, 0},   {action::kRight, 1}, {action::kUp, 1},   {action::kDown, 3},
                   {action::kDown, 1}, {action::kLeft, 0},  {action::kDown, 2}, {action::kDown, 0},
                   {action::kDown, 2}, {action::kUp, 0}};
    int32_t press = 0;
    for (const auto& p : presses) EXPECT_EQ(Press(p.move), p.cursor) << "press " << press++;
    EXPECT_EQ(popup_->GetSounds().cursor, 8u) << "the two refused moves play nothing";
}

TEST_F(InternetSpectatorListPopupTest, WithTwoSeatsEveryMoveLandsAlsoOnEmptyRows) {
    OpenWith(2, {"Me"});
    EXPECT_EQ(Press(action::kUp), 4);
    EXPECT_EQ(Press(action::kDown), 0);
    EXPECT_EQ(Press(action::kRight), 1);
    EXPECT_EQ(Press(action::kDown), 3);
    EXPECT_EQ(popup_->GetSounds().cursor, 4u);
}

// Decide asks for another spectator's profile; on this player's own row or an empty one it
// does nothing and plays nothing.
TEST_F(InternetSpectatorListPopupTest, DecideAsksOnlyForAnotherSpectatorsProfile) {
    OpenWith(2, {"Me", "Ada"});
    popup_->Step(Slot(action::kAdvance));
    EXPECT_EQ(popup_->GetProfileRequest(), -1) << "this player's own row";
    EXPECT_EQ(Press(action::kDown), 2);
    popup_->Step(Slot(action::kAdvance));
    EXPECT_EQ(popup_->GetProfileRequest(), -1) << "an empty row";
    EXPECT_EQ(popup_->GetSounds().decide, 0u);
    EXPECT_EQ(Press(action::kUp), 0);
    EXPECT_EQ(Press(action::kRight), 1);
    popup_->Step(Slot(action::kAdvance));
    EXPECT_EQ(popup_->GetProfileRequest(), 3) << "Ada's member place";
    EXPECT_EQ(popup_->GetSounds().decide, 1u);
}

// The pointer: over a row it moves the cursor there, a tap decides on the row, a row the seats
// take is passed over, and a closing pop-up takes no pointer.
TEST_F(InternetSpectatorListPopupTest, ThePointerChoosesAndDecidesOnRows) {
    OpenWith(4, {"Me", "Ada", "Kai"});
    popup_->Point(2, false);
    EXPECT_EQ(popup_->GetCursor(), 2);
    EXPECT_EQ(popup_->GetSounds().cursor, 1u);
    popup_->Point(2, false);
    EXPECT_EQ(popup_->GetSounds().cursor, 1u) << "staying on the row plays nothing";
    popup_->Point(5, false);
    EXPECT_EQ(popup_->GetCursor(), 2) << "the seats take row 5";
    popup_->Point(0, true);
    EXPECT_EQ(popup_->GetCursor(), 0);
    EXPECT_EQ(popup_->GetProfileRequest(), -1) << "this player's own row";
    popup_->Point(1, true);
    EXPECT_EQ(popup_->GetProfileRequest(), 5) << "Ada's member place";
    popup_->Step(Slot(action::kBack));
    popup_->Point(2, true);
    EXPECT_EQ(popup_->GetCursor(), 1);
    EXPECT_EQ(popup_->GetProfileRequest(), 5);
}

TEST_F(InternetSpectatorListPopupTest, BackClosesItWithTheCancelCue) {
    OpenWith(2, {"Me"});
    popup_->Step(Slot(action::kBack));
    EXPECT_EQ(popup_->GetPhase(), InternetSpectatorListPopup::Phase::kClosing);
    EXPECT_EQ(popup_->GetSounds().cancel, 1u);
    popup_->Step(0);
    EXPECT_TRUE(popup_->IsClosed());
    popup_->Open();
    popup_->Step(0);
    EXPECT_EQ(popup_->GetPhase(), InternetSpectatorListPopup::Phase::kOpen) << "it opens again";
}

}  // namespace
}  // namespace app::ui
