#pragma once
#include <cstdint>
#include <string>

// The rank a league rating stands for, as a text key: the rank table's rows hold rating
// ranges, and each row names its rank once per game (four-block, mixed, blob).
namespace app::net {

inline constexpr uint32_t kRankRows = 52;
enum class RankColumn : int32_t { kFourBlock = 0, kMixed = 1, kBlob = 2 };

// The first rank row holding a rating: row 0 is "no rating" (65535), row 1 0 to 99, then rows
// of 100 up to 999, rows of 50 up to 2999 and the top row.
[[nodiscard]] uint32_t RankRowOfRating(uint16_t rating);
// The key of a row in a column ("rank_Klotan", "rank_GumoKlotan" or "rank_Gumo" and the rank's
// number); a row past the table, or a column past the three, the mixed column's first key.
[[nodiscard]] std::string GetRankRowKey(int32_t column, uint32_t row);
// The key of the first row holding the rating, in the column 0 to 2.
[[nodiscard]] std::string GetRankEntry(int32_t column, uint16_t rating);

}  // namespace app::net
