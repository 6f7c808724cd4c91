#include "src/overlay/internet_menu/club_room_rows.h"

#include <algorithm>
#include <cstring>

#include "src/overlay/internet_menu/league_standby_players.h"

namespace app::ui {
namespace {

// Where a member record keeps its popularity (u32, little-endian).
constexpr uint32_t kClubRoomPopularityOffset = 72;
constexpr uint8_t kClubRoomLevelBits = 0x30;
constexpr uint32_t kClubRoomLevelShift = 4;
// Distance classes below this are the player's own country or area.
constexpr uint32_t kClubRoomNearBelow = 2;
constexpr uint32_t kClubRoomMinStreak = 2;

constexpr const char* kClubRoomTagKeys[kClubRoomTagCount] = {"room_tag00", "room_tag01", "room_tag02", "room_tag03",
                                                             "room_tag04"};
constexpr const char* kClubRoomBossPatterns[] = {"PRM_boss_lv1", "PRM_boss_lv2", "PRM_boss_lv3", "PRM_boss_lv4"};

bool IsClubRoomNear(const ClubRoomEntry& entry) { return entry.room.distanceClass < kClubRoomNearBelow; }

uint32_t ClubRoomMemberPopularity(const OnlineRoomSettings& room, uint32_t place) {
    const uint8_t* bytes = room.members[place] + kClubRoomPopularityOffset;
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool IsClubRoomNewer(const ClubRoomEntry& a, const ClubRoomEntry& b) { return a.room.creationTime > b.room.creationTime; }

bool IsClubRoomNearerThenNewer(const ClubRoomEntry& a, const ClubRoomEntry& b) {
    if (IsClubRoomNear(a) != IsClubRoomNear(b)) return IsClubRoomNear(a);
    return IsClubRoomNewer(a, b);
}

}  // namespace

void OrderClubRooms(std::vector<ClubRoomEntry>* rooms, ClubRoomOrder order) {
    if (rooms == nullptr) return;
    switch (order) {
        case ClubRoomOrder::kNewest: std::stable_sort(rooms->begin(), rooms->end(), IsClubRoomNewer); return;
        case ClubRoomOrder::kPopular:
            std::stable_sort(rooms->begin(), rooms->end(), [](const ClubRoomEntry& a, const ClubRoomEntry& b) {
                return ClubRoomHostPopularity(a.room) > ClubRoomHostPopularity(b.room);
            });
            return;
        case ClubRoomOrder::kFriends:
            std::erase_if(*rooms, [](const ClubRoomEntry& entry) { return entry.room.friendMark == 0; });
            break;
        case ClubRoomOrder::kNearFirst: break;
    }
    std::stable_sort(rooms->begin(), rooms->end(), IsClubRoomNearerThenNewer);
}

uint32_t ClubRoomHostPopularity(const OnlineRoomSettings& room) {
    if (room.hostPlayerNo >= OnlineRoomSettings::kMemberCount) return 0;
    return ClubRoomMemberPopularity(room, room.hostPlayerNo);
}

ClubRoomRowValues ClubRoomRow(const OnlineRoomSettings& room) {
    ClubRoomRowValues values{};
    values.tagIndex = room.roomTag >= 1 && room.roomTag <= kClubRoomTagCount ? room.roomTag - 1u : 0u;
    values.connectionLevel = static_cast<uint8_t>((room.flags & kClubRoomLevelBits) >> kClubRoomLevelShift);
    values.distanceClass = room.distanceClass;
    return values;
}

const char* ClubRoomTagKey(uint8_t tag) {
    return tag >= 1 && tag <= kClubRoomTagCount ? kClubRoomTagKeys[tag - 1] : nullptr;
}

uint32_t ClubRoomWatcherSeats(uint8_t playerLimit) {
    return playerLimit < kClubRoomSeats ? kClubRoomSeats - playerLimit : 0;
}

bool ClubRoomShowsStreak(uint32_t streak) { return streak >= kClubRoomMinStreak; }

ClubRoomScrollArrows ClubRoomScrollArrowsFor(int32_t roomCount, int32_t visibleRows, int32_t scroll,
                                              int32_t cursorItem) {
    ClubRoomScrollArrows arrows{};
    arrows.up = roomCount > 0 && cursorItem != 0 && scroll >= 1;
    arrows.down = scroll + visibleRows < roomCount && cursorItem < roomCount - 1;
    return arrows;
}

std::array<ClubRoomSeat, OnlineRoomSettings::kMemberCount> ClubRoomSeats(const OnlineRoomSettings& room) {
    std::array<ClubRoomSeat, OnlineRoomSettings::kMemberCount> seats{};
    const uint32_t limit = std::min<uint32_t>(room.playerLimit, OnlineRoomSettings::kMemberCount);
    const uint32_t players = std::min<uint32_t>(room.players, limit);
    for (uint32_t place = 0; place < limit; ++place) {
        ClubRoomSeat& seat = seats[place];
        seat.inRoom = true;
        if (place >= players) continue;
        net::UserRecord record{};
        static_assert(sizeof(record.bytes) == OnlineRoomSettings::kMemberSize);
        std::memcpy(record.bytes, room.members[place], sizeof record.bytes);
        const LeagueStandbyPlayer member = ReadLeagueStandbyPlayer(record, -1);
        seat.taken = true;
        seat.name = member.name;
        seat.rating = member.rating;
        seat.worldRank = member.worldRank;
        seat.popularity = ClubRoomMemberPopularity(room, place);
        if (room.streakHolder == place && ClubRoomShowsStreak(room.winningStreak)) seat.streak = room.winningStreak;
    }
    return seats;
}

uint8_t ClubRoomBossLevel(const OnlineRoomSettings& room) { return room.ruleValues[0]; }

bool IsNearbyClubRoom(const ClubRoomRowValues& row) { return row.distanceClass < kClubRoomNearBelow; }

bool HasClubRoomLatencyFilter(const ClubRoomRowValues& row) { return row.connectionLevel != 0; }

const char* ClubBossLevelNoticeKey(uint8_t bossLevel) {
    switch (bossLevel) {
        case 2: return "boss_need_level3";
        case 3: return "boss_need_level4";
        default: return "boss_need_level2";
    }
}

const char* ClubRoomBossLevelPattern(uint8_t bossLevel) {
    return bossLevel < std::size(kClubRoomBossPatterns) ? kClubRoomBossPatterns[bossLevel] : nullptr;
}

}  // namespace app::ui
