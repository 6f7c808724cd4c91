// The spectator list's rules apart from its layout: which rows a room's seats leave, which
// rows the cursor may select, the names kept in step with the room and the help line.
#include "src/ui/outgameobject/watching_list_disp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::ui {
namespace {

class FakeRoom final : public SpectatorListSource {
public:
    bool ReadSpectators(SpectatorListView* out) const override {
        if (!online) return false;
        *out = view;
        return true;
    }
    bool online = true;
    SpectatorListView view;
};

// A room of `seats` player seats whose spectators sit in the places after them; this player
// is the member in place `local`.
FakeRoom RoomOf(int32_t seats, const std::vector<std::string>& names, int32_t local) {
    FakeRoom room;
    room.view.playerSeats = seats;
    room.view.localSlot = local;
    for (size_t at = 0; at < names.size(); ++at) room.view.entries.push_back({seats + static_cast<int32_t>(at), names[at]});
    return room;
}

TEST(SpectatorListCapacity, TheSeatsLeaveTheirPlacesOfEightUpToSixRows) {
    const struct {
        int32_t seats;
        int32_t rows;
    } cases[] = {{2, 6}, {1, 6}, {4, 4}, {6, 2}, {8, 0}, {9, 0}};
    for (const auto& c : cases) EXPECT_EQ(SpectatorListCapacity(c.seats), c.rows) << c.seats << " seats";
}

TEST(SpectatorListDisp, RowsPastTheCapacityCannotBeSelectedOrPressed) {
    FakeRoom room = RoomOf(4, {"Ada"}, 0);
    SpectatorListDisp list(nullptr, nullptr, &room, false);
    EXPECT_EQ(list.GetSelectedRow(), -1);
    EXPECT_TRUE(list.Select(3)) << "a row without a spectator can be selected";
    EXPECT_FALSE(list.Select(3)) << "the row is already selected";
    EXPECT_FALSE(list.Select(4));
    EXPECT_FALSE(list.Press(5));
    EXPECT_FALSE(list.Select(-1));
    EXPECT_FALSE(list.Select(SpectatorListDisp::kRows));
    EXPECT_TRUE(list.Press(3)) << "a press does not mind the row being selected";
    EXPECT_TRUE(list.Press(0));
    EXPECT_EQ(list.GetSelectedRow(), 0);
}

TEST(SpectatorListDisp, WithoutASessionNothingIsSelectedAndTheNamesStay) {
    FakeRoom room = RoomOf(2, {"Ada", "Kai"}, 0);
    SpectatorListDisp list(nullptr, nullptr, &room, false);
    list.Update();
    room.online = false;
    EXPECT_FALSE(list.Select(0));
    EXPECT_FALSE(list.Press(0));
    list.Update();
    EXPECT_EQ(list.GetRowName(0), "Ada");
    EXPECT_EQ(list.GetRowName(1), "Kai");
}

// A spectator who leaves empties the last row the next frame; the selection stays.
TEST(SpectatorListDisp, TheNamesFollowTheRoomEveryFrame) {
    FakeRoom room = RoomOf(2, {"Ada", "Kai", "Noor"}, 0);
    SpectatorListDisp list(nullptr, nullptr, &room, false);
    for (int32_t row = 0; row < SpectatorListDisp::kRows; ++row) EXPECT_EQ(list.GetRowName(row), "");
    list.Update();
    EXPECT_EQ(list.GetRowName(2), "Noor");
    ASSERT_TRUE(list.Select(2));
    room.view.entries.pop_back();
    list.Update();
    EXPECT_EQ(list.GetRowName(1), "Kai");
    EXPECT_EQ(list.GetRowName(2), "");
    EXPECT_EQ(list.GetSelectedRow(), 2);
}

// A room that takes more player seats hides rows that showed names: they are emptied.
TEST(SpectatorListDisp, RowsTheSeatsTakeBackAreEmptied) {
    FakeRoom room = RoomOf(2, {"Ada", "Kai", "Noor", "Lio", "Mei"}, 0);
    SpectatorListDisp list(nullptr, nullptr, &room, false);
    list.Update();
    EXPECT_EQ(list.GetRowName(4), "Mei");
    room.view.playerSeats = 4;
    list.Update();
    EXPECT_EQ(list.GetRowName(3), "Lio");
    EXPECT_EQ(list.GetRowName(4), "");
}

// The help offers the profile only on a row that holds someone other than this player.
TEST(SpectatorListDisp, TheHelpLineFollowsWhoTheCursorIsOn) {
    // This player watches from place 3, the second spectator row.
    FakeRoom room = RoomOf(2, {"Ada", "Me"}, 3);
    SpectatorListDisp list(nullptr, nullptr, &room, false);
    EXPECT_EQ(list.GetHelpKey(), SpectatorListDisp::kHelpKey);
    const struct {
        int32_t row;
        bool other;
        const char* help;
    } moves[] = {
        {0, true, SpectatorListDisp::kHelpKey},
        {1, false, SpectatorListDisp::kHelpKeyNoProfile},
        {4, false, SpectatorListDisp::kHelpKeyNoProfile},
        {0, true, SpectatorListDisp::kHelpKey},
        {2, false, SpectatorListDisp::kHelpKeyNoProfile},
    };
    for (const auto& move : moves) {
        ASSERT_TRUE(list.Select(move.row));
        list.Update();
        EXPECT_EQ(list.IsOtherSpectatorSelected(), move.other) << "row " << move.row;
        EXPECT_EQ(list.GetHelpKey(), move.help) << "row " << move.row;
    }
}

TEST(SpectatorListDisp, TheInGameListAlwaysShowsItsClosingKey) {
    FakeRoom room = RoomOf(2, {"Ada"}, 0);
    SpectatorListDisp list(nullptr, nullptr, &room, true);
    ASSERT_TRUE(list.Select(1));
    list.Update();
    EXPECT_EQ(list.GetHelpKey(), SpectatorListDisp::kInGameHelpKey);
    ASSERT_TRUE(list.Select(0));
    list.Update();
    EXPECT_EQ(list.GetHelpKey(), SpectatorListDisp::kInGameHelpKey);
}

// Without a layout the list comes in and goes out at once, state by state.
TEST(SpectatorListDisp, ComingInAndGoingOutRunThroughTheStates) {
    FakeRoom room = RoomOf(2, {"Ada", "Kai"}, 2);
    SpectatorListDisp list(nullptr, nullptr, &room, false);
    EXPECT_EQ(list.GetState(), SpectatorListDisp::kStateHidden);
    ASSERT_TRUE(list.Select(1));
    EXPECT_TRUE(list.PlayIn()) << "row 1 holds Kai, not this player";
    EXPECT_EQ(list.GetState(), SpectatorListDisp::kStateIn);
    list.Update();
    EXPECT_EQ(list.GetState(), SpectatorListDisp::kStateShown);
    list.PlayOut();
    EXPECT_EQ(list.GetState(), SpectatorListDisp::kStateOut);
    list.Update();
    EXPECT_EQ(list.GetState(), SpectatorListDisp::kStateHidden);
}

TEST(IsOtherSpectatorAt, OnlyAFilledRowOfSomeoneElseCounts) {
    const FakeRoom room = RoomOf(2, {"Ada", "Me"}, 3);
    const struct {
        int32_t row;
        bool other;
    } cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}, {6, false}};
    for (const auto& c : cases) EXPECT_EQ(IsOtherSpectatorAt(room.view, c.row), c.other) << "row " << c.row;
}

}  // namespace
}  // namespace app::ui
