#pragma once
#include <cstdint>

#include "src/overlay/tournament/tournament_bracket.h"

// The launch of one tournament match: the two setups of the match in play, the saved
// tournament, the keyboard sides' input players and the match scene of the game kind.
namespace app::ui {

constexpr uint8_t kTournamentKeyboardController = 99;
constexpr int32_t kTournamentPlayContext = 4;

struct TournamentLaunch {
    // The match scene; SceneSequence::kNoScene for the kinds that set no scene of their own.
    uint32_t nextScene;
    // No side is a person: the input players follow the pads in order.
    bool padsInOrder;
    // Input players mapped to the keyboard for the sides that chose it (one per such side).
    uint8_t keyboardPlayers[2];
    uint8_t keyboardPlayerCount;
};

// Scene 7 for the blob kinds, 16 for kinds 1 to 5, 34 for kind 9; kNoScene otherwise.
[[nodiscard]] uint32_t TournamentMatchScene(int32_t gameKind);

// The input players the sides that chose the keyboard play as: for each such person side the
// lowest of 1 to 3 that no side uses as its controller; the side takes it as its controller.
void AssignKeyboardPlayers(const bool person[2], uint8_t controllers[2], TournamentLaunch* launch);

// Writes the match settings (play context 4, two players), the two setups of the match in play
// and the tournament block to the game state in use, and answers where the match is played.
TournamentLaunch StartTournamentMatch(TournamentBracket* bracket, int32_t gameKind);

}  // namespace app::ui
