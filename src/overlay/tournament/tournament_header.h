#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/overlay/tournament/tournament_bracket.h"

// The tournament's only state that lives through a match scene: the first 48 bytes of the
// eight-player settings block, then the two entrants of the match in play after the setups.
namespace app::ui {

#pragma pack(push, 1)
struct TournamentResultEntry {
    uint8_t winnerSide;
    uint8_t shown[2];
};

struct TournamentHeader {
    static constexpr uint8_t kResultEntries = 7;  // round 1: 0-3, round 2: 4-5, the final: 6

    uint8_t slotEntrants[kTournamentSlotCount];
    uint8_t currentRound;
    uint8_t currentIndex;
    uint8_t entrantCount;
    uint8_t comCount;
    uint8_t remainingMatches;  // written for the record, never read back
    uint8_t thirdPlaceEnabled;
    uint8_t thirdPlaceActive;
    uint8_t thirdPlaceDone;
    uint8_t thirdPlaceSlots[2];
    TournamentResultEntry results[kResultEntries];
    TournamentResultEntry thirdPlaceResult;
    uint8_t unused[6];
};
#pragma pack(pop)
static_assert(sizeof(TournamentResultEntry) == 3);
static_assert(sizeof(TournamentHeader) == 48);
static_assert(offsetof(TournamentHeader, currentRound) == 8);
static_assert(offsetof(TournamentHeader, entrantCount) == 10);
static_assert(offsetof(TournamentHeader, comCount) == 11);
static_assert(offsetof(TournamentHeader, remainingMatches) == 12);
static_assert(offsetof(TournamentHeader, thirdPlaceEnabled) == 13);
static_assert(offsetof(TournamentHeader, thirdPlaceSlots) == 16);
static_assert(offsetof(TournamentHeader, results) == 18);
static_assert(offsetof(TournamentHeader, thirdPlaceResult) == 39);
static_assert(offsetof(GameState::GameSetting8P, setups) == sizeof(TournamentHeader));

// Bits of the setups' four-block level word that the tournament keeps per entrant.
constexpr uint16_t kTournamentStyleBit = 0x4000;    // plays the four-block game
constexpr uint16_t kTournamentVariantBit = 0x8000;  // the costume variant
// Bits of a setup's control word.
constexpr uint16_t kTournamentHandicapMask = 0x0007;
constexpr uint16_t kTournamentComShift = 3;
constexpr uint16_t kTournamentComMask = 0x000F;
constexpr uint16_t kTournamentWinnerBit = 0x4000;

[[nodiscard]] TournamentHeader ReadTournamentHeader(const GameState::GameSetting8P& block);
void WriteTournamentHeaderBytes(const TournamentHeader& header, GameState::GameSetting8P* block);
// The header entry of a match record (kTournamentNone for the leaves and a missing round).
[[nodiscard]] uint8_t TournamentResultEntryOf(const BracketMatch& match);

// A fresh tournament from what the set-up menus wrote: the counts, the third-place option and
// the entrants' characters, styles and variants.
void BeginTournamentFromBlock(const GameState::GameSetting8P& block, TournamentBracket* bracket);

// Writes the header, each entrant's character, style and variant into its setup and the two
// entrants of the match in play.
void SaveTournamentBlock(const TournamentBracket& bracket, GameState::GameSetting8P* block);

// Rebuilds the bracket from a saved header. False, with the bracket untouched, when the header
// does not describe a tournament (counts out of range, an entrant in two slots, a position
// outside the bracket): the caller ends the tournament instead of playing on a broken bracket.
bool RestoreTournamentBlock(const GameState::GameSetting8P& block, TournamentBracket* bracket);

// The two-player setup of side j for the match in play, from the entrant's eight-player setup.
[[nodiscard]] GameState::PlayerSetup MakeTournamentMatchSetup(const TournamentBracket& bracket,
                                                              const GameState::GameSetting8P& block,
                                                              const GameState::PlayerSetup& current, uint8_t side);

// Reads the match just played from the two setups as the match left them; a match between two
// computers that was left unfinished is decided by simulation from the counts read.
void ReadTournamentMatchResult(TournamentBracket* bracket, const GameState::PlayerSetup setups[2],
                               const TournamentSideStrength strengths[2]);

}  // namespace app::ui
