#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace app::ui {

class RateUserData;

// What the rate ranking knows of the local player before any board is loaded: the player's
// own league record of the shown league and profile.
struct RankingLocalPlayer {
    std::array<char16_t, 18> name{};
    uint8_t character = 0;
    uint8_t characterVariant = 0;
    uint8_t leagueByte = 0;
    uint8_t rankIndex = 0;
    uint8_t region = 0;
    uint8_t leagueClass = 0;
    uint32_t worldRank = 0;
    uint16_t rating = 0;
    uint8_t leagueComplete = 0;
    uint8_t overseasRegion = 0;
    uint8_t leagueCompleteKind = 0;
    std::array<uint8_t, 3> iconBytes{};
    uint32_t spectators = 0;
    uint8_t matchesWithoutSpectators = 0;
};

// The values one player window shows, worked out from a source before they are written into
// the layout. Value lines hold their words; key lines hold a text key.
struct PlayerWindowView {
    static constexpr uint32_t kMeterCasts = 10;

    uint8_t meterStep = 0;
    uint8_t tier = 0;
    bool leagueComplete = false;
    uint32_t leagueCompleteKind = 0;
    std::string name;
    std::string gradeKey;
    std::string rate;
    std::string regionKey;
    std::string leagueKey;
    std::string nationalRank;
    std::string worldRank;
    std::string degreeKey;
    std::string popularity;
    std::string characterNameKey;
    uint8_t character = 0;
    uint8_t characterVariant = 0;
    uint8_t popularityPattern = 0;
    std::array<uint8_t, 3> iconBytes{};
    bool hasSource = false;

    // The pattern of meter cast i: 0 lit, 1 dark.
    [[nodiscard]] uint8_t MeterPattern(uint32_t i) const { return i < meterStep ? 0 : 1; }
};

namespace ranking_numbers {
inline constexpr uint32_t kMaxRate = 9999;
inline constexpr uint32_t kMaxRank = 999999;
inline constexpr uint32_t kMaxPopularity = 9999999;
inline constexpr const char* kNone = "-";

// A rate is a 16-bit value first, then at most 9,999.
[[nodiscard]] std::string RateText(uint32_t rate);
// A world rank at most 999,999; 0 (unranked) is "-".
[[nodiscard]] std::string WorldRankText(uint32_t rank);
[[nodiscard]] std::string PopularityText(uint32_t popularity);
// The popularity icon's pattern: 0 below 120 spectators, 1 below 320, 2 below 500, else 3.
[[nodiscard]] uint8_t GetThresholdLevel(uint32_t spectators);
}  // namespace ranking_numbers

// The rate ranking's window for the local player, for a board entry, and with neither (every
// line empty); `ratingMode` picks the grade's column. The local player's degree comes from
// `degreeId`, which the caller works out from the spectators.
[[nodiscard]] PlayerWindowView MakeRatePlayerWindow(const RankingLocalPlayer& local, int32_t ratingMode, uint8_t degreeId);
[[nodiscard]] PlayerWindowView MakeRatePlayerWindow(const RateUserData* entry, int32_t ratingMode);
// The score ranking's window: an entry, or "-" on every line without one. The grade uses the
// league stored with the entry, the rate line the entry's rating, not its score.
[[nodiscard]] PlayerWindowView MakeScorePlayerWindow(const RateUserData* entry);

}  // namespace app::ui
