#pragma once
#include <cstdint>
#include <string>

// The running numbers of the endless games, each read through one item id and the game kind:
// the number and the text form it is shown in (a record format kind). The endless lists and
// their timer show nothing else. Nothing here writes.
namespace app::ui::tokoton {

inline constexpr uint32_t kItemCount = 27;   // places per player in the lists' tables
inline constexpr uint32_t kEmptyItem = 28;   // an empty row of a list's table
inline constexpr uint32_t kNoValue = 0xFFFFFFFF;

enum Item : uint32_t {
    kItemLevel = 0,
    kItemLevelShort = 1,
    kItemBoards = 2,
    kItemBlobTime = 3,
    kItemErased = 4,
    kItemAllClears = 5,
    kItemBestChain = 6,
    kItemScore = 7,
    kItemBestScore = 8,
    kItemBestLevel = 9,
    kItemTotalScore = 10,
    kItemAllClearBonus = 11,
    kItemChainBonus = 12,
    kItemLines = 13,
    kItemFourBlockLevel = 14,
    kItemFourBlockTime = 15,
    kItemFourBlockScore = 16,
    kItemFourBlockScoreBig = 17,
    kItemFourBlockScoreSmall = 18,
    kItemFourBlockTimeSmall = 19,
    kItemHighScore = 20,
    kItemBestTime = 21,
    // The rows of a story stage played in an endless kind: what is still missing to its goal.
    kItemGoalLevels = 22,
    kItemGoalTotalScore = 23,
    kItemGoalScore = 24,
    kItemGoalTime = 25,
};

// The number of an item of the player (index into the current match), kNoValue without a
// current match or player; the format kind is written through `format` when it is given.
[[nodiscard]] uint32_t GetItemValue(int32_t gameKind, uint32_t item, uint32_t player, uint8_t* format);
// False without a string, a current match or the player; else the item's text.
bool FormatItemValue(std::string* out, int32_t gameKind, uint32_t item, uint32_t player);
bool FormatPlainNumber(std::string* out, uint32_t value);

// The remaining time of a count-down, never below zero.
[[nodiscard]] uint32_t CountDownFrames(uint32_t limitSeconds, uint32_t elapsedFrames);
// The lines still missing to a target, 0 once it is reached.
[[nodiscard]] uint32_t LinesMissing(uint32_t target, uint32_t lines);
// The seconds a fever gain shows, in tenths: 180 frames show 3.0, 130 frames 2.1.
[[nodiscard]] float AddedFeverSeconds(uint32_t frames);
// "+3.0": the gain as the timer pops it up.
[[nodiscard]] std::string FormatAddedTime(float seconds);

// The blob and four-block endless kinds; those whose last seconds tick.
[[nodiscard]] bool IsGumoEndlessKind(int32_t gameKind);
[[nodiscard]] bool HasTimerSound(int32_t gameKind);
// The danger threshold in frames (from the endless parameters; 10 seconds without them).
[[nodiscard]] uint32_t DangerThresholdFrames();
// True while the match runs and its time left is at or below the threshold.
[[nodiscard]] bool IsDangerTime(int32_t gameKind);
// True while the match runs and the fever player's fever time left is above zero and at or
// below the danger threshold.
[[nodiscard]] bool IsPlayerFeverTimeLow(uint32_t player);
// The match's time left in frames: the kind's time limit less the play so far (0 without a
// match in play, without a limit, or once it has run out).
[[nodiscard]] uint32_t GetRemainingTime(int32_t gameKind);
[[nodiscard]] bool HasRemainingTime(int32_t gameKind);
// The match clock as text in the format kind: the blob time limit counted down (the time
// played without a limit); an internet match follows the local player's own clock. False
// without a string or a match.
bool FormatMatchTime(std::string* out, uint8_t format);

// A match runs: there is one, past its ready phase, and its play has not ended.
[[nodiscard]] bool IsMatchInPlay();

// The player has finished or its field is over (false without a match or player).
[[nodiscard]] bool IsPlayerDone(uint32_t player);
// True without a match or for no players; else every player 0 to count - 1 exists and is done.
[[nodiscard]] bool AreAllPlayersDone(uint32_t count);
// At least `count` of players 0 to count - 1 have a field that stopped at time-up, finished or
// stopped (a missing player does not count); true for no players.
[[nodiscard]] bool AreAllPlayersStopped(uint32_t count);

}  // namespace app::ui::tokoton
