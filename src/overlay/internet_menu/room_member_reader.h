#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/network/matching/base_matching.h"
#include "src/overlay/internet_menu/profile_member_choice.h"

namespace app::ui {

// The name a member record begins with (UTF-16, at most 18 units), in UTF-8.
[[nodiscard]] std::string MemberRecordName(const net::UserRecord& record);

// The members of the current room's player places (at most four), as the member pop-up shows
// them.
[[nodiscard]] std::vector<RoomMemberEntry> ReadRoomMembers(const net::BaseMatching& matching);

// The people watching the current room: the members of the places past the player seats, in
// place order, empty places skipped, at most six.
struct SpectatorEntry {
    uint32_t index = 0;
    int32_t slot = -1;
    net::UserRecord record{};
};
struct SpectatorListRecord {
    static constexpr uint32_t kMaxEntries = 6;
    uint32_t count = 0;
    std::array<SpectatorEntry, kMaxEntries> entries{};
};
[[nodiscard]] SpectatorListRecord ReadSpectatorList(const net::BaseMatching& matching);

// The room's player seats; two without a session.
[[nodiscard]] int32_t SpectatorSeatCount(const net::BaseMatching* matching);
// Whether the spectator of list row `row` is someone other than this player; false without a
// session.
[[nodiscard]] bool IsOtherSpectatorAt(const net::BaseMatching* matching, int32_t row);

}  // namespace app::ui
