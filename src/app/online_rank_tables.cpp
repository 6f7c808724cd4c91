#include "src/app/online_rank_tables.h"

#include <array>

#include "src/network/league/data_store_win.h"
#include "src/network/league/ranking_win.h"
#include "src/overlay/internet_menu/online_text_keys.h"

namespace app {
namespace {

struct RankTableRow {
    uint16_t lowest;
    uint16_t highest;
};

constexpr uint32_t kRankRowCount = 52;
constexpr uint16_t kRankTableNoRating = 65535;

// Row 0 is "no rating"; then 0-99, nine rows of 100 up to 999, forty rows of 50 up to 2999,
// and one row from 3000 up.
constexpr std::array<RankTableRow, kRankRowCount> kRankRows = [] {
    std::array<RankTableRow, kRankRowCount> rows{};
    rows[0] = {kRankTableNoRating, kRankTableNoRating};
    rows[1] = {0, 99};
    for (uint32_t r = 2; r <= 10; ++r) rows[r] = {static_cast<uint16_t>(100 * (r - 1)), static_cast<uint16_t>(100 * (r - 1) + 99)};
    for (uint32_t r = 11; r <= 50; ++r) {
        rows[r] = {static_cast<uint16_t>(1000 + 50 * (r - 11)), static_cast<uint16_t>(1000 + 50 * (r - 11) + 49)};
    }
    rows[51] = {3000, kRankTableNoRating};
    return rows;
}();

uint8_t RegisteredDegreeId(uint32_t popularity, uint32_t matches) { return ui::GetDegreeId(popularity, matches); }

}  // namespace

uint8_t GetRankIndex(uint16_t rating) {
    for (uint32_t row = 0; row < kRankRowCount; ++row) {
        if (rating >= kRankRows[row].lowest && rating <= kRankRows[row].highest) return static_cast<uint8_t>(row);
    }
    return 0;
}

uint8_t GetDegreeId(uint32_t popularity, uint32_t matchesWithoutSpectators) {
    return ui::GetDegreeId(popularity, matchesWithoutSpectators);
}

void RegisterOnlineRankTables() {
    net::RegisterRankIndexFunction(&GetRankIndex);
    net::RegisterLeagueClassIndexFunction(&RegisteredDegreeId);
}

void UnregisterOnlineRankTables() {
    net::RegisterRankIndexFunction(nullptr);
    net::RegisterLeagueClassIndexFunction(nullptr);
}

}  // namespace app
