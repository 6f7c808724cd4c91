#pragma once
#include <cstdint>

// What the online screens keep across their screen changes (in the current out-game context).
// Of it only the rating mode is held here: the league whose boards the player last chose, which
// also fixes the play style of a rated match (1 blob, 2 four-block).
class OnlineMenuState {
public:
    static constexpr int32_t kNoRatingMode = -1;
    // The normal endless mode's board, until the score ranking menu chooses another.
    static constexpr int32_t kDefaultScoreRankingWord = 5;

    static void SetRatingMode(int32_t mode);
    [[nodiscard]] static int32_t GetRatingMode();

    // The endless mode the score ranking shows, as the score ranking menu chose it.
    static void SetScoreRankingWord(int32_t word);
    [[nodiscard]] static int32_t GetScoreRankingWord();

    // A fresh state: no rating mode.
    static void Reset();
};
