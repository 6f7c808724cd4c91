#pragma once
#include <cstdint>
#include <string>

namespace app::ui {

// The text keys the online screens turn numbers into: a degree (title), a league class and a
// rank row of a rating for one game's column.
[[nodiscard]] std::string GetDegreeKey(uint32_t id);
[[nodiscard]] std::string GetLeagueClassKey(uint32_t leagueClass);
// The rank key of a rank row: game kind 1 the blob column, 2 the four-block column; kinds 0
// and 3 by sub kind (0 four-block, 1 mixed, 2 blob). Anything else, or a row past the table,
// the mixed column's first key.
[[nodiscard]] std::string GetRankKey(int32_t gameKind, int32_t subKind, uint32_t row);

}  // namespace app::ui
