#include "src/overlay/tournament/tournament_match_launch.h"

#include "src/game/match_setup_presets.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/tournament/tournament_header.h"

namespace app::ui {
namespace {

constexpr uint32_t kLaunchBlobScene = 7;
constexpr uint32_t kLaunchVersusScene = 16;
constexpr uint32_t kLaunchMixedScene = 34;
constexpr uint8_t kLaunchFirstInputPlayer = 1;
constexpr uint8_t kLaunchLastInputPlayer = 3;
constexpr uint8_t kLaunchPadCount = 4;

bool LaunchControllerTaken(const uint8_t controllers[2], uint8_t player) {
    return controllers[0] == player || controllers[1] == player;
}

}  // namespace

uint32_t TournamentMatchScene(int32_t gameKind) {
    if (gameKind == 0 || (gameKind >= 10 && gameKind <= 14)) return kLaunchBlobScene;
    if (gameKind >= 1 && gameKind <= 5) return kLaunchVersusScene;
    if (gameKind == 9) return kLaunchMixedScene;
    return SceneSequence::kNoScene;
}

void AssignKeyboardPlayers(const bool person[2], uint8_t controllers[2], TournamentLaunch* launch) {
    launch->keyboardPlayerCount = 0;
    launch->padsInOrder = !person[0] && !person[1];
    if (launch->padsInOrder) return;
    for (uint8_t side = 0; side < 2; ++side) {
        if (!person[side] || controllers[side] < kLaunchPadCount) continue;
        for (uint8_t player = kLaunchFirstInputPlayer; player <= kLaunchLastInputPlayer; ++player) {
            if (LaunchControllerTaken(controllers, player)) continue;
            controllers[side] = player;
            launch->keyboardPlayers[launch->keyboardPlayerCount++] = player;
            break;
        }
    }
}

TournamentLaunch StartTournamentMatch(TournamentBracket* bracket, int32_t gameKind) {
    TournamentLaunch launch{TournamentMatchScene(gameKind), true, {0, 0}, 0};
    MatchSetupPresets::SetMatchSetupKind1(gameKind, 2, 0, nullptr);
    GameState& state = GameState::Get();
    bool person[2];
    uint8_t controllers[2] = {bracket->sideController[0], bracket->sideController[1]};
    for (uint8_t side = 0; side < 2; ++side) {
        const uint8_t slot = bracket->sideSlots[side];
        person[side] = slot < kTournamentSlotCount && bracket->entrants[bracket->slots[slot].entrant].comNumber == 0;
    }
    AssignKeyboardPlayers(person, controllers, &launch);
    for (uint32_t side = 0; side < 2; ++side) {
        GameState::PlayerSetup setup =
            MakeTournamentMatchSetup(*bracket, state.gameSetting8P, *GetPlayerSetup(&side), static_cast<uint8_t>(side));
        setup.padIndex = controllers[side];
        SetPlayerSetup(&side, &setup);
    }
    GameState::MatchSettings settings = state.matchSettings;
    settings.playContext = kTournamentPlayContext;
    settings.link = 0;
    settings.playerCount = 2;
    SetMatchSettings(&settings);
    SaveTournamentBlock(*bracket, &state.gameSetting8P);
    return launch;
}

}  // namespace app::ui
