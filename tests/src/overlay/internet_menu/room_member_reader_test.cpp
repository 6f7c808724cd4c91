#include "src/overlay/internet_menu/room_member_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "src/network/matching/room_record.h"

namespace app::ui {
namespace {

// A room of `players` seats and `members` places; a place with a name holds a member.
class FakeRoom final : public net::BaseMatching {
public:
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return own; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return own == 0; }
    [[nodiscard]] bool IsInLobby() const override { return true; }
    [[nodiscard]] bool GetMemberData(int32_t number, net::UserRecord* out) const override {
        const auto found = names.find(number);
        if (found == names.end()) return false;
        *out = {};
        for (size_t i = 0; i < found->second.size() && i < net::user::kNameUnits; ++i) {
            out->bytes[net::user::kName + 2 * i] = static_cast<uint8_t>(found->second[i] & 0xFF);
            out->bytes[net::user::kName + 2 * i + 1] = static_cast<uint8_t>(found->second[i] >> 8);
        }
        return true;
    }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    [[nodiscard]] uint32_t GetMaxMembers() const override { return members; }
    [[nodiscard]] uint32_t GetMaxPlayers() const override { return players; }

    uint32_t players = 2;
    uint32_t members = 8;
    int32_t own = 0;
    std::map<int32_t, std::u16string> names;
};

TEST(RoomMemberReader, SpectatorsAreThePlacesPastTheSeatsInOrderWithGapsSkipped) {
    FakeRoom room;
    room.players = 4;
    room.names = {{0, u"Host"}, {1, u"Bo"}, {4, u"Wa"}, {6, u"Ch\u00e9"}, {7, u"Zed"}};
    const SpectatorListRecord list = ReadSpectatorList(room);
    ASSERT_EQ(list.count, 3u);
    const int32_t slots[] = {4, 6, 7};
    for (uint32_t i = 0; i < list.count; ++i) {
        EXPECT_EQ(list.entries[i].index, i);
        EXPECT_EQ(list.entries[i].slot, slots[i]);
    }
    EXPECT_EQ(MemberRecordName(list.entries[1].record), "Ch\xc3\xa9");
    EXPECT_EQ(list.entries[3].slot, -1) << "past the count";
    EXPECT_EQ(SpectatorSeatCount(&room), 4);
    EXPECT_EQ(SpectatorSeatCount(nullptr), 2);
}

TEST(RoomMemberReader, AtMostSixSpectatorsAreRead) {
    FakeRoom room;
    room.players = 1;
    room.members = 10;
    for (int32_t slot = 0; slot < 10; ++slot) room.names[slot] = u"M";
    EXPECT_EQ(ReadSpectatorList(room).count, 6u);
}

TEST(RoomMemberReader, OnlyAnotherPersonsRowCountsAsAnotherSpectator) {
    FakeRoom room;
    room.names = {{0, u"Host"}, {3, u"Me"}, {5, u"Other"}};
    room.own = 3;
    EXPECT_FALSE(IsOtherSpectatorAt(&room, 0)) << "this player's own row";
    EXPECT_TRUE(IsOtherSpectatorAt(&room, 1));
    EXPECT_FALSE(IsOtherSpectatorAt(&room, 2)) << "past the list";
    EXPECT_FALSE(IsOtherSpectatorAt(&room, -1));
    EXPECT_FALSE(IsOtherSpectatorAt(nullptr, 1)) << "no session";
}

TEST(RoomMemberReader, ThePlayerPlacesGiveTheMemberChoiceItsNames) {
    FakeRoom room;
    room.names = {{0, u"Host"}, {2, u"Cy"}, {5, u"Watcher"}};
    const std::vector<RoomMemberEntry> members = ReadRoomMembers(room);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_TRUE(members[0].present);
    EXPECT_EQ(members[0].name, "Host");
    EXPECT_FALSE(members[1].present);
    EXPECT_EQ(members[2].name, "Cy");
    EXPECT_FALSE(members[3].present);
}

}  // namespace
}  // namespace app::ui
