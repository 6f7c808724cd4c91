#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "src/network/matching/base_matching.h"

namespace app::ui {

// What the league standby shows of one player: read from the member record the player
// publishes in the league room, or the empty entry of a seat nobody holds.
struct LeagueStandbyPlayer {
    static constexpr uint32_t kNameLength = 18;
    static constexpr uint8_t kMaxLeagueLevel = 40;

    std::string name = "----";
    uint8_t leagueLevel = 50;
    int32_t leagueKind = -1;
    uint8_t character = 6;
    uint8_t skin = 0;
    uint16_t rating = 0;
    uint32_t regionalRank = 0;
    uint32_t worldRank = 0;
    int32_t region = 183;
    uint8_t rankId = 1;
    uint8_t leagueClass = 1;
    // The league type the player shows (0 to 5), -1 none.
    int32_t leagueType = -1;
    std::array<uint8_t, 3> iconParts{};
};

// Where the member record keeps what the card shows.
namespace league_member {
inline constexpr uint32_t kCharacter = 36;
inline constexpr uint32_t kSkin = 37;
inline constexpr uint32_t kLeagueByte = 38;
inline constexpr uint32_t kRankId = 39;
inline constexpr uint32_t kRegion = 40;
inline constexpr uint32_t kClass = 41;
inline constexpr uint32_t kRegionalRank = 44;  // u32
inline constexpr uint32_t kWorldRank = 48;     // u32
inline constexpr uint32_t kRating = 52;        // u16
inline constexpr uint32_t kCountry = 63;       // the region where byte 40 holds none
inline constexpr uint32_t kLeagueTypeFlag = 62;
inline constexpr uint32_t kLeagueType = 64;
inline constexpr uint32_t kIconParts = 65;     // three bytes
inline constexpr uint8_t kLevelBits = 0x3F;
inline constexpr int32_t kLeagueTypeCount = 6;
}  // namespace league_member

// The card of a member record, for the league played (`leagueKind`). Names are cut to 18
// characters, the league level to 40; a type flag without a type in range shows no type.
[[nodiscard]] LeagueStandbyPlayer ReadLeagueStandbyPlayer(const net::UserRecord& record, int32_t leagueKind);
// The type a record shows (0 to 5), -1 none.
[[nodiscard]] int32_t LeagueTypeOfRecord(const net::UserRecord& record);

// What the last rated match did to a player's class, as the two members' published cards say.
enum class LeagueClassChange : uint8_t { kNone = 0, kPromotion = 1, kDemotion = 2 };
[[nodiscard]] LeagueClassChange ReadLeagueClassChange(const net::UserRecord& player, const net::UserRecord& opponent);

// The class a change leads to (kept within 1 to 15) and the division a class belongs to
// (1 to 7; 0 for class 0).
[[nodiscard]] uint8_t LeagueClassAfter(uint8_t leagueClass, bool promoted);
[[nodiscard]] int32_t LeagueDivisionOf(uint8_t leagueClass);

// The rank key a card's grade row shows: by its league, the rate tier of its league level and
// its rank id (1 for 0).
[[nodiscard]] std::string LeagueStandbyRankKey(const LeagueStandbyPlayer& player);

}  // namespace app::ui
