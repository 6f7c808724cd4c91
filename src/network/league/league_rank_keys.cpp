#include "src/network/league/league_rank_keys.h"

#include <algorithm>
#include <cstdio>

namespace app::net {
namespace {

constexpr uint32_t kLastRankKey = 50;
constexpr const char* kFallbackRankKey = "rank_GumoKlotan00";
constexpr uint16_t kNoRating = 65535;
constexpr uint16_t kFirstFiftyStepRating = 1000;
constexpr uint16_t kTopRowRating = 3000;
constexpr uint16_t kFiftyStep = 50;
constexpr uint16_t kHundredStep = 100;
constexpr uint32_t kFirstFiftyStepRow = 11;
constexpr uint32_t kTopRow = 51;

// Row 0 (no rating) and row 1 (0 to 99) share the first key; from there one key a row.
uint32_t RankKeyNumber(uint32_t row) { return row <= 1 ? 0 : std::min(row - 1, kLastRankKey); }

const char* ColumnPrefix(int32_t column) {
    switch (static_cast<RankColumn>(column)) {
        case RankColumn::kFourBlock: return "rank_Klotan";
        case RankColumn::kMixed: return "rank_GumoKlotan";
        case RankColumn::kBlob: return "rank_Gumo";
    }
    return nullptr;
}

}  // namespace

uint32_t RankRowOfRating(uint16_t rating) {
    if (rating == kNoRating) return 0;
    if (rating >= kTopRowRating) return kTopRow;
    if (rating >= kFirstFiftyStepRating) return kFirstFiftyStepRow + (rating - kFirstFiftyStepRating) / kFiftyStep;
    return 1 + rating / kHundredStep;
}

std::string GetRankRowKey(int32_t column, uint32_t row) {
    const char* prefix = ColumnPrefix(column);
    if (row >= kRankRows || prefix == nullptr) return kFallbackRankKey;
    char key[32];
    std::snprintf(key, sizeof key, "%s%02u", prefix, RankKeyNumber(row));
    return key;
}

std::string GetRankEntry(int32_t column, uint16_t rating) { return GetRankRowKey(column, RankRowOfRating(rating)); }

}  // namespace app::net
