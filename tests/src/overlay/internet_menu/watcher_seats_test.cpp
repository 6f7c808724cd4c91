#include "src/overlay/internet_menu/watcher_seats.h"

#include <gtest/gtest.h>

#include "src/overlay/internet_menu/room_rule_items.h"
#include "src/overlay/main_menu/online_menu_state.h"

namespace app::ui {
namespace {

TEST(SpectatorListRules, TheSeatsLeaveTheRestOfEightPlacesUpToSixRows) {
    const struct {
        int32_t seats;
        int32_t capacity;
    } cases[] = {{kSpectatorDefaultSeats, 6}, {1, 6}, {3, 5}, {4, 4}, {8, 0}, {9, 0}};
    for (const auto& c : cases) EXPECT_EQ(SpectatorCapacity(c.seats), c.capacity) << c.seats;
}

// The list selects a row within the capacity other than the one already selected.
TEST(SpectatorListRules, AMoveOntoAnUnusableRowTriesTheRowBeyondItOnce) {
    const struct {
        int32_t seats;
        int32_t current;
        int32_t target;  // as the navigation table gives it
        int32_t landing;
    } cases[] = {
        {4, 2, 4, 0},   // down from the third row wraps past the unusable bottom row
        {4, 3, 5, 1},
        {4, 0, 4, -1},  // up from the top row: a wrap of +4, no second try
        {4, 1, 5, -1},
        {4, 0, 2, 2},
        {4, 0, 1, 1},
        {3, 2, 4, 4},   // five usable rows: row 4 is there
        {3, 3, 5, 1},
        {2, 0, 4, 4},   // six rows: every move lands, also on rows without a spectator
        {2, 5, 1, 1},
        {2, 3, 2, 2},
    };
    for (const auto& c : cases) {
        const int32_t capacity = SpectatorCapacity(c.seats);
        const auto canSelect = [&](int32_t row) { return row < capacity && row != c.current; };
        EXPECT_EQ(SpectatorCursorLanding(c.current, c.target, canSelect), c.landing)
            << c.seats << " seats, " << c.current << " to " << c.target;
    }
}

TEST(SpectatorListRules, AnUpMoveOntoAnUnusableRowTriesTheRowAboveIt) {
    // Rows 2 and 3 refused (a made-up hole): up from row 4 to row 2 goes on to row 0.
    const auto canSelect = [](int32_t row) { return row != 2 && row != 3 && row != 4; };
    EXPECT_EQ(SpectatorCursorLanding(4, 2, canSelect), 0);
    // Up from row 1 to row 5 is a wrap (+4): refused without a second try.
    EXPECT_EQ(SpectatorCursorLanding(1, 5, [](int32_t row) { return row < 4; }), -1);
    // Up from row 2 to row 0, refused: row 4 (0 - 2 wrapped) is tried.
    EXPECT_EQ(SpectatorCursorLanding(2, 0, [](int32_t row) { return row == 4; }), 4);
}

TEST(SpectatorListRules, ARoomOfThreeValuesLightsThreeInformationRows) {
    OnlineRoomSettings room{};
    room.settingsKind = 1;  // three rules
    room.ruleValues[0] = 4;
    room.ruleValues[1] = 2;
    room.ruleValues[2] = 1;
    const auto lines = GameSettingInfoLines(room);
    RoomRuleItems rules;
    rules.InitRuleItems(1, true);
    for (int32_t row = 0; row < kGameSettingInfoLines; ++row) {
        const GameSettingInfoLine& line = lines[static_cast<size_t>(row)];
        EXPECT_EQ(line.on, row < 3) << row;
        if (!line.on) {
            EXPECT_TRUE(line.nameKey.empty()) << row;
            continue;
        }
        const int32_t id = rules.GetRuleItemTable()[row].id;
        EXPECT_EQ(line.nameKey, GetRuleItemNameKey(id)) << row;
        EXPECT_FALSE(line.value.empty()) << row;
        EXPECT_EQ(line.literal, IsRuleValueNumeric(id, room.ruleValues[row])) << row;
    }
}

TEST(SpectatorListRules, ARoomOfAKindWithoutRulesShowsEveryRowOff) {
    for (const uint8_t kind : {uint8_t{7}, uint8_t{11}, uint8_t{200}}) {
        OnlineRoomSettings room{};
        room.settingsKind = kind;
        for (const GameSettingInfoLine& line : GameSettingInfoLines(room)) EXPECT_FALSE(line.on) << int{kind};
    }
}

}  // namespace
}  // namespace app::ui
