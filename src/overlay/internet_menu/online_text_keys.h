#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace app::ui {

// The text keys the online screens turn numbers into: a degree (title), a league class and a
// rank row of a rating for one game's column.
[[nodiscard]] std::string GetDegreeKey(uint32_t id);
// The degree a player holds for a spectator count and the matches played without spectators.
[[nodiscard]] uint8_t GetDegreeId(uint32_t popularity, uint32_t matchesWithoutSpectators);
[[nodiscard]] std::string GetLeagueClassKey(uint32_t leagueClass);
// The rank key of a rank row: game kind 1 the blob column, 2 the four-block column; kinds 0
// and 3 by sub kind (0 four-block, 1 mixed, 2 blob). Anything else, or a row past the table,
// the mixed column's first key.
[[nodiscard]] std::string GetRankKey(int32_t gameKind, int32_t subKind, uint32_t row);
// The rank key of the first row holding the rating, by game and sub kind as above.
[[nodiscard]] std::string GetRankIconKey(int32_t gameKind, int32_t subKind, uint16_t rating);
// The rank key of the first row holding the rating: column 0 four-block, 1 mixed, 2 blob.
[[nodiscard]] std::string GetRankKeyByRating(int32_t column, uint16_t rating);

// Whether a key is in the loaded text tables (null: no tables, nothing is).
using TextKeyExists = bool (*)(std::string_view key);
// The key as written when the tables hold it, else the key with "_key" when they hold that;
// false with an empty output otherwise or without a key. The output is assigned only when it
// changes.
bool ResolvePlatformTextKey(const char* key, std::string* out, TextKeyExists exists);
// The message key of an online message id through the lookup above; an id without a key
// empties the output and answers false.
bool GetPopupMessageKey(int32_t id, std::string* out, TextKeyExists exists);
// The key the loaded text project answers for, as the lookups above take it.
[[nodiscard]] bool IsLoadedTextKey(std::string_view key);

// A 16-byte room record whose first two words may have come in big-endian: unless byte 12
// says they were converted, converts them to host order once and marks the record.
void ByteSwapRecordOnce(uint8_t (&record)[16]);

}  // namespace app::ui
