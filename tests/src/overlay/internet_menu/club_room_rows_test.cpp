#include "src/overlay/internet_menu/club_room_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/overlay/internet_menu/league_standby_players.h"

namespace app::ui {
namespace {

// A room found as the search's result `index`: its age, distance, friend mark and host.
ClubRoomEntry FoundRoom(uint32_t index, uint64_t created, uint32_t distance, bool friendRoom = false,
                        uint32_t hostPopularity = 0, uint8_t hostPlayerNo = 0) {
    ClubRoomEntry entry{};
    entry.lobbyIndex = index;
    entry.room.creationTime = created;
    entry.room.distanceClass = distance;
    entry.room.friendMark = friendRoom ? 1 : 0;
    entry.room.hostPlayerNo = hostPlayerNo;
    if (hostPlayerNo < OnlineRoomSettings::kMemberCount) {
        for (int i = 0; i < 4; ++i) {
            entry.room.members[hostPlayerNo][72 + i] = static_cast<uint8_t>(hostPopularity >> (8 * i));
        }
    }
    return entry;
}

std::vector<uint32_t> LobbyOrder(const std::vector<ClubRoomEntry>& rooms) {
    std::vector<uint32_t> order;
    for (const ClubRoomEntry& entry : rooms) order.push_back(entry.lobbyIndex);
    return order;
}

TEST(ClubRoomRowsTest, EachOrderKeepsTheRoomsAndTheirLobbyIndicesTogether) {
    const std::vector<ClubRoomEntry> found = {
        FoundRoom(0, 100, 2, false, 50),  // far, newest
        FoundRoom(1, 40, 0, true, 900, 2),
        FoundRoom(2, 70, 1, false, 10),
        FoundRoom(3, 90, 2, true, 300),
        FoundRoom(4, 20, 0, false, 700, 1),
    };
    struct Case {
        ClubRoomOrder order;
        std::vector<uint32_t> lobbies;
    };
    const Case cases[] = {
        {ClubRoomOrder::kNearFirst, {2, 1, 4, 0, 3}},
        {ClubRoomOrder::kNewest, {0, 3, 2, 1, 4}},
        {ClubRoomOrder::kPopular, {1, 4, 3, 0, 2}},
        {ClubRoomOrder::kFriends, {1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<ClubRoomEntry> rooms = found;
        OrderClubRooms(&rooms, c.order);
        EXPECT_EQ(LobbyOrder(rooms), c.lobbies) << static_cast<int>(c.order);
        for (const ClubRoomEntry& entry : rooms) {
            EXPECT_EQ(entry.room.creationTime, found[entry.lobbyIndex].room.creationTime) << "a room left its index";
        }
    }
}

TEST(ClubRoomRowsTest, AHostNumberPastTheMemberRecordsReadsNoPopularity) {
    ClubRoomEntry entry = FoundRoom(0, 1, 0, false, 12345, 3);
    EXPECT_EQ(ClubRoomHostPopularity(entry.room), 12345u);
    entry.room.hostPlayerNo = 4;
    EXPECT_EQ(ClubRoomHostPopularity(entry.room), 0u);
    entry.room.hostPlayerNo = 255;
    EXPECT_EQ(ClubRoomHostPopularity(entry.room), 0u);
}

TEST(ClubRoomRowsTest, RowValuesComeFromTheTagFlagsAndDistance) {
    struct Case {
        uint8_t tag;
        uint8_t flags;
        uint32_t tagIndex;
        uint8_t level;
        const char* tagKey;
    };
    const Case cases[] = {
        {1, 0x00, 0, 0, "room_tag00"}, {5, 0x10, 4, 1, "room_tag04"}, {3, 0x2F, 2, 2, "room_tag02"},
        {2, 0xF0, 1, 3, "room_tag01"}, {0, 0x00, 0, 0, nullptr},      {6, 0x00, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        OnlineRoomSettings room{};
        room.roomTag = c.tag;
        room.flags = c.flags;
        room.distanceClass = 2;
        const ClubRoomRowValues values = ClubRoomRow(room);
        EXPECT_EQ(values.tagIndex, c.tagIndex) << int{c.tag};
        EXPECT_EQ(values.connectionLevel, c.level) << int{c.flags};
        EXPECT_EQ(values.distanceClass, 2u);
        EXPECT_EQ(ClubRoomTagKey(c.tag) == nullptr, c.tagKey == nullptr);
        if (c.tagKey != nullptr) {
            EXPECT_EQ(std::string(ClubRoomTagKey(c.tag)), c.tagKey);
        }
    }
}

TEST(ClubRoomRowsTest, SpectateRowsSeatsStreaksAndBossLevels) {
    EXPECT_EQ(ClubRoomWatcherSeats(2), 6u);
    EXPECT_EQ(ClubRoomWatcherSeats(4), 4u);
    EXPECT_EQ(ClubRoomWatcherSeats(9), 0u);
    EXPECT_FALSE(ClubRoomShowsStreak(1));
    EXPECT_TRUE(ClubRoomShowsStreak(2));
    EXPECT_STREQ(ClubRoomBossLevelPattern(0), "PRM_boss_lv1");
    EXPECT_STREQ(ClubRoomBossLevelPattern(3), "PRM_boss_lv4");
    EXPECT_EQ(ClubRoomBossLevelPattern(4), nullptr);
}

// A row marks a room of the same country or area as nearby and one that asks for a minimum
// connection; a boss level the teams miss names the level they need, counted from 1.
TEST(ClubRoomRowsTest, RowMarksAndBossLevelNotices) {
    struct Case {
        uint32_t distance;
        uint8_t flags;
        bool nearby, filter;
    };
    const Case cases[] = {{0, 0x00, true, false}, {1, 0x10, true, true}, {2, 0x30, false, true}, {3, 0x0F, false, false}};
    for (const Case& c : cases) {
        OnlineRoomSettings room{};
        room.distanceClass = c.distance;
        room.flags = c.flags;
        EXPECT_EQ(IsNearbyClubRoom(ClubRoomRow(room)), c.nearby) << c.distance;
        EXPECT_EQ(HasClubRoomLatencyFilter(ClubRoomRow(room)), c.filter) << int{c.flags};
    }
    OnlineRoomSettings boss{};
    boss.ruleValues[0] = 3;
    EXPECT_EQ(ClubRoomBossLevel(boss), 3);
    EXPECT_STREQ(ClubBossLevelNoticeKey(0), "boss_need_level2");
    EXPECT_STREQ(ClubBossLevelNoticeKey(1), "boss_need_level2");
    EXPECT_STREQ(ClubBossLevelNoticeKey(2), "boss_need_level3");
    EXPECT_STREQ(ClubBossLevelNoticeKey(3), "boss_need_level4");
}

// A watched room of three places with two players: the streak holder's streak shows from its
// second win, the third place is open and the fourth not in the room.
TEST(ClubRoomRowsTest, AWatchedRoomsPlacesShowItsPlayersAndItsOpenPlace) {
    OnlineRoomSettings room{};
    room.playerLimit = 3;
    room.players = 2;
    room.streakHolder = 1;
    room.winningStreak = 4;
    const char* names[] = {"Ann", "Bo"};
    for (size_t place = 0; place < 2; ++place) {
        uint8_t* member = room.members[place];
        for (size_t i = 0; names[place][i] != 0; ++i) member[2 * i] = static_cast<uint8_t>(names[place][i]);
        member[league_member::kRating] = static_cast<uint8_t>(0x10 + place);
        member[league_member::kRating + 1] = 0x06;
        member[league_member::kWorldRank] = static_cast<uint8_t>(7 * place);
        member[72] = 0x2C;
        member[73] = static_cast<uint8_t>(place);
    }
    const auto seats = ClubRoomSeats(room);
    EXPECT_TRUE(seats[0].taken);
    EXPECT_EQ(seats[0].name, "Ann");
    EXPECT_EQ(seats[0].rating, 0x0610);
    EXPECT_EQ(seats[0].worldRank, 0u);
    EXPECT_EQ(seats[0].popularity, 0x2Cu);
    EXPECT_EQ(seats[0].streak, 0u) << "only the holder shows the streak";
    EXPECT_EQ(seats[1].name, "Bo");
    EXPECT_EQ(seats[1].worldRank, 7u);
    EXPECT_EQ(seats[1].popularity, 0x12Cu);
    EXPECT_EQ(seats[1].streak, 4u);
    EXPECT_TRUE(seats[2].inRoom);
    EXPECT_FALSE(seats[2].taken);
    EXPECT_FALSE(seats[3].inRoom);
    // A first win is no streak yet; more players than places read only the places.
    room.winningStreak = 1;
    room.players = 9;
    const auto crowded = ClubRoomSeats(room);
    EXPECT_EQ(crowded[1].streak, 0u);
    EXPECT_TRUE(crowded[2].taken);
    EXPECT_FALSE(crowded[3].inRoom);
}

TEST(ClubRoomRowsTest, ScrollArrowsShowWhereRoomsLieBeyondTheWindow) {
    struct Case {
        int32_t rooms, scroll, cursor;
        bool up, down;
    };
    const Case cases[] = {
        {0, 0, 0, false, false},  // an empty list
        {5, 0, 0, false, false},  // exactly five rooms never scroll
        {5, 0, 4, false, false},
        {6, 0, 0, false, true},   // a sixth room lies below
        {6, 0, 4, false, true},
        {6, 1, 5, true, false},   // the cursor on the last room: nothing below it
        {6, 1, 3, true, false},
        {8, 1, 1, true, true},    // rooms above and below the window
        {8, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        const ClubRoomScrollArrows arrows = ClubRoomScrollArrowsFor(c.rooms, 5, c.scroll, c.cursor);
        EXPECT_EQ(arrows.up, c.up) << c.rooms << " rooms, scroll " << c.scroll << ", cursor " << c.cursor;
        EXPECT_EQ(arrows.down, c.down) << c.rooms << " rooms, scroll " << c.scroll << ", cursor " << c.cursor;
    }
}

}  // namespace
}  // namespace app::ui
