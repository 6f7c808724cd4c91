#include "src/overlay/internet_menu/online_text_keys.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace app::ui {
namespace {

constexpr uint32_t kFirstDegree = 1;
constexpr uint32_t kLastDegree = 30;
constexpr uint32_t kFallbackDegreeIndex = 1;
constexpr uint32_t kRankRows = 52;
constexpr uint32_t kLastRankKey = 50;
constexpr const char* kFallbackRankKey = "rank_GumoKlotan00";
constexpr const char* kFallbackLeagueClassKey = "league_bigginer03";

// League classes 2 to 15; the others fall back to the lowest beginner class.
constexpr uint32_t kFirstNamedClass = 2;
constexpr std::array<const char*, 14> kLeagueClassKeys = {
    "league_bigginer02", "league_bigginer01", "league_amateur03", "league_amateur02", "league_amateur01",
    "league_pro03",      "league_pro02",      "league_pro01",     "league_starB",     "league_starA",
    "league_starS",      "league_gold",       "league_platinum",  "league_grand"};

enum class RankColumn { kFourBlock, kMixed, kBlob, kNone };

RankColumn ColumnOf(int32_t gameKind, int32_t subKind) {
    if (gameKind == 1) return RankColumn::kBlob;
    if (gameKind == 2) return RankColumn::kFourBlock;
    if (gameKind != 0 && gameKind != 3) return RankColumn::kNone;
    switch (subKind) {
        case 0: return RankColumn::kFourBlock;
        case 1: return RankColumn::kMixed;
        case 2: return RankColumn::kBlob;
        default: return RankColumn::kNone;
    }
}

// Row 0 (no rating) and row 1 (0 to 99) share the first key; from there one key a row.
uint32_t RankKeyNumber(uint32_t row) { return row <= 1 ? 0 : std::min(row - 1, kLastRankKey); }

}  // namespace

std::string GetDegreeKey(uint32_t id) {
    const uint32_t index = id >= kFirstDegree && id <= kLastDegree ? id - 1 : kFallbackDegreeIndex;
    char key[16];
    std::snprintf(key, sizeof key, "degree_%02u", index);
    return key;
}

std::string GetLeagueClassKey(uint32_t leagueClass) {
    if (leagueClass < kFirstNamedClass || leagueClass >= kFirstNamedClass + kLeagueClassKeys.size()) {
        return kFallbackLeagueClassKey;
    }
    return kLeagueClassKeys[leagueClass - kFirstNamedClass];
}

std::string GetRankKey(int32_t gameKind, int32_t subKind, uint32_t row) {
    const RankColumn column = ColumnOf(gameKind, subKind);
    if (row >= kRankRows || column == RankColumn::kNone) return kFallbackRankKey;
    const char* prefix = column == RankColumn::kBlob ? "rank_Gumo" : column == RankColumn::kMixed ? "rank_GumoKlotan" : "rank_Klotan";
    char key[32];
    std::snprintf(key, sizeof key, "%s%02u", prefix, RankKeyNumber(row));
    return key;
}

}  // namespace app::ui
