#include "src/overlay/internet_menu/room_options.h"

#include <gtest/gtest.h>

#include <string>

#include "src/overlay/internet_menu/room_making_editor.h"

namespace {

using app::ui::RoomOptions;
using Network = RoomOptions::Network;

TEST(RoomOptionsTest, RowsShowByNetworkModeAndRoomRule) {
    struct Case {
        Network network;
        int32_t rule;
        bool key, style, connection, spectators;
        const char* variant;
    };
    const Case cases[] = {
        {Network::kInternet, 1, true, true, true, true, "PRM_normal_watching_on"},
        {Network::kInternet, 6, true, true, true, true, "PRM_normal_watching_on"},
        {Network::kInternet, 3, true, true, true, false, "PRM_normal_watching_off"},
        {Network::kInternet, 7, true, false, true, false, "PRM_normal"},
        {Network::kInternet, 10, true, false, true, false, "PRM_normal"},
        {Network::kLan, 1, false, true, false, false, "PRM_lan"},
        {Network::kNone, 1, true, true, false, false, "PRM_local"},
        {Network::kNone, 8, true, false, false, false, "PRM_boss"},
    };
    for (const Case& c : cases) {
        const RoomOptions options(c.network, c.rule);
        EXPECT_EQ(options.IsOptionShown(RoomOptions::kRowKey), c.key) << c.rule;
        EXPECT_EQ(options.IsOptionShown(RoomOptions::kRowStyle), c.style) << c.rule;
        EXPECT_EQ(options.IsOptionShown(RoomOptions::kRowConnection), c.connection) << c.rule;
        EXPECT_EQ(options.IsOptionShown(RoomOptions::kRowSpectators), c.spectators) << c.rule;
        EXPECT_TRUE(options.IsOptionShown(RoomOptions::kRowOk));
        EXPECT_STREQ(RoomOptions::LayoutVariant(c.network, c.rule), c.variant) << c.rule;
    }
}

TEST(RoomOptionsTest, ValuesWrapRoundBothWays) {
    RoomOptions options(Network::kInternet, 1);
    ASSERT_TRUE(options.StepOption(false));
    EXPECT_EQ(options.GetValue(RoomOptions::kRowKey), 1);
    EXPECT_STREQ(RoomOptions::GetOptionLabelKey(RoomOptions::kRowKey, 1), "popup_roomsettings_select10");
    ASSERT_TRUE(options.StepOption(true));
    EXPECT_EQ(options.GetValue(RoomOptions::kRowKey), 0);
    options.SetCursor(RoomOptions::kRowConnection);
    ASSERT_TRUE(options.StepOption(false));
    EXPECT_EQ(options.GetValue(RoomOptions::kRowConnection), 3);
    ASSERT_TRUE(options.StepOption(true));
    EXPECT_EQ(options.GetValue(RoomOptions::kRowConnection), 0);
    EXPECT_EQ(RoomOptions::GetOptionLabelKey(RoomOptions::kRowConnection, 0), nullptr) << "a picture, no words";
    options.SetCursor(RoomOptions::kRowOk);
    EXPECT_FALSE(options.StepOption(true)) << "the OK row has no value";
}

TEST(RoomOptionsTest, TheCursorPassesOverHiddenRowsAndWrapsRound) {
    RoomOptions options(Network::kInternet, 7);  // key, connection, OK
    options.MoveCursor(1);
    EXPECT_EQ(options.GetCursor(), RoomOptions::kRowConnection);
    options.MoveCursor(1);
    EXPECT_EQ(options.GetCursor(), RoomOptions::kRowOk);
    options.MoveCursor(1);
    EXPECT_EQ(options.GetCursor(), RoomOptions::kRowKey);
    options.MoveCursor(-1);
    EXPECT_EQ(options.GetCursor(), RoomOptions::kRowOk);
    EXPECT_EQ(options.ShownPlace(RoomOptions::kRowConnection), 1) << "the second place in the window";

    RoomOptions lan(Network::kLan, 1);  // style, OK
    lan.MoveCursor(1);
    EXPECT_EQ(lan.GetCursor(), RoomOptions::kRowOk);
    lan.MoveCursor(1);
    EXPECT_EQ(lan.GetCursor(), RoomOptions::kRowStyle) << "past the hidden key row";
}

TEST(RoomOptionsTest, ClosingWritesTheValuesIntoTheRoom) {
    app::ui::RoomMakingSettings settings;
    RoomOptions untouched(Network::kInternet, 1);
    untouched.Apply(&settings);
    EXPECT_EQ(settings.keyFlag, 1);
    EXPECT_EQ(settings.style, 3);
    EXPECT_EQ(settings.connection, 0);
    EXPECT_EQ(settings.spectateFlag, 1);

    RoomOptions changed(Network::kInternet, 1);
    changed.StepOption(true);  // no key
    changed.SetCursor(RoomOptions::kRowStyle);
    changed.StepOption(true);  // the blob game
    changed.SetCursor(RoomOptions::kRowConnection);
    changed.StepOption(false);  // the highest level asked
    changed.SetCursor(RoomOptions::kRowSpectators);
    changed.StepOption(true);  // no spectators
    changed.Apply(&settings);
    EXPECT_EQ(settings.keyFlag, 0);
    EXPECT_EQ(settings.style, 1);
    EXPECT_EQ(settings.connection, 4);
    EXPECT_EQ(settings.spectateFlag, 0);

    RoomOptions lan(Network::kLan, 1);
    lan.Apply(&settings);
    EXPECT_EQ(settings.keyFlag, 0);
    EXPECT_EQ(settings.connection, 0);
    EXPECT_EQ(settings.spectateFlag, 0);
}

}  // namespace
