#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/overlay/main_menu/online_menu_state.h"

namespace app::ui {

// The orders of the club select's room list: nearby rooms first, the newest first, by the
// host's popularity, or only the rooms of friends (nearby first).
enum class ClubRoomOrder : int32_t { kNearFirst = 0, kNewest = 1, kPopular = 2, kFriends = 3 };

// A found room with its place among the matching service's search results, which joining it
// names.
struct ClubRoomEntry {
    OnlineRoomSettings room;
    uint32_t lobbyIndex;
};

// What one row of the room list shows of its room.
struct ClubRoomRowValues {
    // The room tag's place (0 to 4) in the tag keys; a tag outside 1 to 5 shows the first.
    uint32_t tagIndex;
    // The room's minimum connection level (0 none, 1 to 3).
    uint8_t connectionLevel;
    uint32_t distanceClass;
};

// Which of the list's scroll arrows show: up while rooms lie above the window and the cursor is
// not on the first room, down while rooms lie below it and the cursor is not on the last.
struct ClubRoomScrollArrows {
    bool up;
    bool down;
};

// The list keeps at most this many rooms; the search may find more.
inline constexpr uint32_t kClubRoomListCapacity = 20;
inline constexpr uint32_t kClubRoomTagCount = 5;
inline constexpr uint32_t kClubRoomSeats = 8;

// Puts the rooms into the order; the friends' order drops every other room. Rooms of equal
// keys keep no promised order.
void OrderClubRooms(std::vector<ClubRoomEntry>* rooms, ClubRoomOrder order);
// The host's popularity, from the member record of the host's player number (0 when the
// number names no record).
[[nodiscard]] uint32_t ClubRoomHostPopularity(const OnlineRoomSettings& room);
[[nodiscard]] ClubRoomRowValues ClubRoomRow(const OnlineRoomSettings& room);
// The text key of a room tag 1 to 5; null for any other.
[[nodiscard]] const char* ClubRoomTagKey(uint8_t tag);
// The spectator seats of a room: what its players leave of the eight seats.
[[nodiscard]] uint32_t ClubRoomWatcherSeats(uint8_t playerLimit);
// A winning streak shows from its second win.
[[nodiscard]] bool ClubRoomShowsStreak(uint32_t streak);
// The arrows for `roomCount` rooms seen through `visibleRows` rows from `scroll`, the cursor on
// room `cursorItem`.
[[nodiscard]] ClubRoomScrollArrows ClubRoomScrollArrowsFor(int32_t roomCount, int32_t visibleRows, int32_t scroll,
                                                           int32_t cursorItem);
// The boss-level pattern of a co-op boss battle room's row (levels 0 to 3); null above.
[[nodiscard]] const char* ClubRoomBossLevelPattern(uint8_t bossLevel);
// One player place of a watched room as its players panel shows it: a place past the room's
// player limit is not in the room, one past its players is open.
struct ClubRoomSeat {
    bool inRoom = false;
    bool taken = false;
    std::string name;
    uint16_t rating = 0;
    uint32_t worldRank = 0;
    uint32_t popularity = 0;
    // The winning streak of the place that holds it, from its second win; 0 otherwise.
    uint32_t streak = 0;
};
[[nodiscard]] std::array<ClubRoomSeat, OnlineRoomSettings::kMemberCount> ClubRoomSeats(const OnlineRoomSettings& room);

// A co-op boss battle room's boss level (0 to 3; higher is what the record holds), its first
// rule value.
[[nodiscard]] uint8_t ClubRoomBossLevel(const OnlineRoomSettings& room);
// The room's row marks: nearby (the same country or area) and a minimum connection asked for.
[[nodiscard]] bool IsNearbyClubRoom(const ClubRoomRowValues& row);
[[nodiscard]] bool HasClubRoomLatencyFilter(const ClubRoomRowValues& row);
// The notice of a boss level the player's saved teams do not reach: the level the teams need,
// shown counted from 1 (boss level 1 names level 2, 2 level 3, 3 level 4, anything else
// level 2).
[[nodiscard]] const char* ClubBossLevelNoticeKey(uint8_t bossLevel);

}  // namespace app::ui
