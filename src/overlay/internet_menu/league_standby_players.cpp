#include "src/overlay/internet_menu/league_standby_players.h"

#include <algorithm>

#include "src/network/league/league_match.h"
#include "src/network/league/league_rating.h"
#include "src/network/league/league_records.h"
#include "src/network/wire.h"
#include "src/overlay/internet_menu/online_text_keys.h"
#include "src/overlay/internet_menu/room_member_reader.h"

namespace app::ui {
namespace {

namespace member = league_member;

constexpr uint8_t kLowestLeagueClass = 1;
constexpr size_t kEllipsisStart = LeagueStandbyPlayer::kNameLength - 1;

bool IsLeagueStandbyLeadByte(char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }

// The name as the card shows it: at most 18 characters, a longer one cut to 17 and an ellipsis.
std::string LeagueStandbyName(const net::UserRecord& record) {
    const std::string name = MemberRecordName(record);
    size_t characters = 0;
    size_t cut = name.size();
    for (size_t i = 0; i < name.size(); ++i) {
        if (!IsLeagueStandbyLeadByte(name[i])) continue;
        if (characters == kEllipsisStart) cut = i;
        ++characters;
    }
    if (characters <= LeagueStandbyPlayer::kNameLength) return name;
    return name.substr(0, cut) + "\u2026";
}

}  // namespace

int32_t LeagueTypeOfRecord(const net::UserRecord& record) {
    const uint8_t type = record.bytes[member::kLeagueType];
    if (record.bytes[member::kLeagueTypeFlag] == 0 || type >= member::kLeagueTypeCount) return -1;
    return type;
}

LeagueStandbyPlayer ReadLeagueStandbyPlayer(const net::UserRecord& record, int32_t leagueKind) {
    const uint8_t* bytes = record.bytes;
    LeagueStandbyPlayer player;
    player.name = LeagueStandbyName(record);
    player.leagueLevel =
        std::min(static_cast<uint8_t>(bytes[member::kLeagueByte] & member::kLevelBits), LeagueStandbyPlayer::kMaxLeagueLevel);
    player.leagueKind = leagueKind;
    player.character = bytes[member::kCharacter];
    player.skin = bytes[member::kSkin];
    player.rating = net::wire::GetU16(bytes + member::kRating);
    player.regionalRank = net::wire::GetU32(bytes + member::kRegionalRank);
    player.worldRank = net::wire::GetU32(bytes + member::kWorldRank);
    player.region = bytes[member::kRegion] != 0 ? bytes[member::kRegion] : bytes[member::kCountry];
    player.rankId = bytes[member::kRankId];
    player.leagueClass = bytes[member::kClass];
    player.leagueType = LeagueTypeOfRecord(record);
    for (size_t i = 0; i < player.iconParts.size(); ++i) player.iconParts[i] = bytes[member::kIconParts + i];
    return player;
}

LeagueClassChange ReadLeagueClassChange(const net::UserRecord& player, const net::UserRecord& opponent) {
    switch (net::GetMatchKind(player.bytes + net::kPlayerCardOffset, opponent.bytes + net::kPlayerCardOffset)) {
        case net::LeagueMatchKind::ClassUp:
            return LeagueClassChange::kPromotion;
        case net::LeagueMatchKind::ClassDown:
            return LeagueClassChange::kDemotion;
        case net::LeagueMatchKind::Normal:
            break;
    }
    return LeagueClassChange::kNone;
}

uint8_t LeagueClassAfter(uint8_t leagueClass, bool promoted) {
    const int32_t next = static_cast<int32_t>(leagueClass) + (promoted ? 1 : -1);
    return static_cast<uint8_t>(std::clamp<int32_t>(next, kLowestLeagueClass, net::kTopLeagueClass));
}

// Three classes to each of the first four divisions, then one each.
int32_t LeagueDivisionOf(uint8_t leagueClass) {
    constexpr uint8_t kLastSharedClass = 12;
    constexpr int32_t kClassesPerSharedDivision = 3;
    if (leagueClass == 0) return 0;
    if (leagueClass <= kLastSharedClass) return (leagueClass - 1) / kClassesPerSharedDivision + 1;
    return std::min<int32_t>(leagueClass, net::kTopLeagueClass) - kLastSharedClass + 4;
}

std::string LeagueStandbyRankKey(const LeagueStandbyPlayer& player) {
    const uint8_t tier = net::GetRateTier(static_cast<uint8_t>(net::GetLevelPercent(player.leagueLevel)));
    return GetRankKey(player.leagueKind, tier, player.rankId != 0 ? player.rankId : 1);
}

}  // namespace app::ui
