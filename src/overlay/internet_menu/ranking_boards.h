#pragma once
#include <array>
#include <cstdint>

#include "src/network/league/ranking_win.h"
#include "src/overlay/internet_menu/ranking_player_window.h"

namespace app::ui {

class RateListData;
class RateUserData;

// How the local player looks on the own entry: the saved character, its variant and the three
// icon parts (the board's copy of them may be older than the save).
struct RankingOwnLook {
    uint8_t character = 0;
    uint8_t characterVariant = 0;
    std::array<uint8_t, 3> iconBytes{};
};

// The own look from the primary user's save.
[[nodiscard]] RankingOwnLook ReadRankingOwnLook();

// The local player of a league (0 to 3; any other reads the puzzle league) as the save holds
// them: the league record, the region, the spectators (at most 9,999,999) and the matches
// without spectators, and the own look. The name is left empty for the caller.
[[nodiscard]] RankingLocalPlayer ReadRankingLocalPlayer(uint32_t league);
// The degree the local player holds for their spectators.
[[nodiscard]] uint8_t LocalPlayerDegree(const RankingLocalPlayer& local);
// The local player's name: the name the player is signed in with, else `fallback` (when
// that is null or empty too, the name stays empty).
void SetRankingLocalName(RankingLocalPlayer* local, const app::net::Ranking_Win* signedIn, const char16_t* fallback);

// A board entry into a ranked player. `scoreBoard`: a score board, whose value is a score (or
// the complement of a time) and whose rate line shows the entry's rating; on a rating board
// the value is the rating.
void FillRateUserData(const app::net::RankingRow& entry, RateUserData* user, bool own, const RankingOwnLook& ownLook,
                     bool scoreBoard);

// The result of loading one board into the list data.
struct LoadedBoard {
    int32_t count = 0;
    // The result index shown in list index 0.
    int32_t origin = 0;
};

// Loads a downloaded list into list `board` of `data`. Board 0 takes the top entries; board 1
// the entries around the own one, from `aboveOwn` above it, at most `rows`, and nothing when
// the player has no entry. `total` is the registered count the caller keeps from board 0.
LoadedBoard LoadRankingBoard(const app::net::NetworkRankingManager::List& list, int32_t board, int32_t rows,
                             int32_t aboveOwn, RateListData* data, const RankingOwnLook& ownLook, bool scoreBoard,
                             uint32_t* total);

// The score ranking's endless modes, by mode word 4 to 9.
namespace score_modes {
inline constexpr int32_t kFirst = 4;
inline constexpr int32_t kLast = 9;
inline constexpr int32_t kLineRace = 8;
inline constexpr int32_t kDefault = 5;

[[nodiscard]] inline constexpr bool IsScoreMode(int32_t mode) { return mode >= kFirst && mode <= kLast; }
// The note shown over the list ("ranking_MSG_gumo" outside 4 to 9).
[[nodiscard]] const char* NoteKey(int32_t mode);
[[nodiscard]] const char* ColumnTitleKey(int32_t mode);
[[nodiscard]] const char* EmptyBoardKey(int32_t mode);
// The value uploaded for the player's saved best of the mode: 0 when there is none (nothing
// is uploaded); the 40-line time as its bitwise complement, so that a faster time ranks higher.
[[nodiscard]] uint32_t UploadValue(int32_t mode);
// The saved best of the mode: a score, or the 40-line time in frames; 0 when none.
[[nodiscard]] uint32_t SavedBest(int32_t mode);
}  // namespace score_modes

}  // namespace app::ui
