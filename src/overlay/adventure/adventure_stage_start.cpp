#include "src/overlay/adventure/adventure_stage_start.h"

#include <cstring>

#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/adventure/adventure_stage_teams.h"

namespace app::adventure {
namespace {

constexpr int32_t kStoryContext = 8;
constexpr int32_t kSkillBattleKind = 5;
constexpr uint32_t kSceneTeamSelect = 9;
constexpr uint32_t kSceneMatchSetup = 12;
constexpr uint16_t kHandicapNormal = 2;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kFourBlockBit = 1u << 14;
constexpr uint16_t kDarkFormBit = 1u << 15;
constexpr uint8_t kDarkFormCharacter = 25;
constexpr uint8_t kDarkFormGuest = 26;
constexpr uint16_t kBlobLevelShift = 2;

// Game kinds whose player plays the four-block game always, never, or by the stage's choice.
bool StagePlayerPlaysFourBlock(int32_t gameKind, uint8_t battleMode) {
    switch (gameKind) {
        case 12: case 13: case 14: return true;
        case 1: case 3: case 4: case 5: case 6: return (battleMode & 1u) != 0;
        default: return false;
    }
}

GameState::PlayerSetup StagePlayer(uint16_t computerId, uint8_t character) {
    GameState::PlayerSetup setup;
    std::memset(&setup, 0, sizeof(setup));
    setup.control = static_cast<uint16_t>(kHandicapNormal | (computerId << kComputerIdShift));
    setup.characterId = character;
    return setup;
}

}  // namespace

bool IsOnePlayerChallenge(int32_t gameKind) { return gameKind == 0 || (gameKind >= 10 && gameKind <= 14); }

uint32_t SetupStageMatch(AdventureBook& book, const AdventureStage* stage) {
    const AdventureStage& s = stage != nullptr ? *stage : GetCurrentStage(book);
    GameState::MatchSettings settings = *GetGameState();
    settings.playContext = kStoryContext;
    settings.link = 0;
    settings.gameKind = s.gameKind;
    settings.localPlayerIndex = 0;
    settings.playerCount = IsOnePlayerChallenge(s.gameKind) ? 1 : 2;
    SetMatchSettings(&settings);

    GameState::PlayerSetup player = StagePlayer(0, s.playerChara);
    if (StagePlayerPlaysFourBlock(s.gameKind, s.playerBattleMode)) player.klotLevel |= kFourBlockBit;
    if (s.playerChara == kDarkFormCharacter && s.isPlayerDarkForm) player.klotLevel |= kDarkFormBit;
    uint32_t index = 0;
    SetPlayerSetup(&index, &player);

    if (settings.playerCount == 2) {
        GameState::PlayerSetup com = StagePlayer(1, s.comChara);
        com.gumoLevel = static_cast<uint16_t>(s.comGumoThink << kBlobLevelShift);
        com.klotLevel = s.comKlotThink;
        const bool mixedKind = s.gameKind == 2 || s.gameKind == 7 || s.gameKind == 8 || s.gameKind == 9;
        if ((s.comBattleMode & 1u) != 0 && !mixedKind) com.klotLevel |= kFourBlockBit;
        const StageNumbers numbers = GetCurrentStageNumbers(book);
        const bool guestInDarkForm =
            s.comChara == kDarkFormGuest && numbers.chapter == 9 && numbers.stageNo == 5 && numbers.stageType == 3;
        if ((s.comChara == kDarkFormCharacter && s.isComDarkForm) || guestInDarkForm) com.klotLevel |= kDarkFormBit;
        index = 1;
        SetPlayerSetup(&index, &com);
    }

    // The match takes the stage it plays from the rules' context (the skill battle looks its
    // drops up by it); a match copies the process's context as it starts.
    const StageNumbers played = GetCurrentStageNumbers(book);
    // Its goal too: the fields test it against the rules' goal target as they play.
    Gumo::ModeContext::Process().storyStage = {played.chapter, played.stageNo, played.stageType, s.rankType,
                                               s.gameKind, static_cast<uint32_t>(s.clearNorma[0])};

    Gumo::GameMode::NormalMode::ResetRuleSettings();
    Gumo::GameMode::FeverMode::ResetRuleSettings();
    Gumo::GameMode::SmallMode::ResetRuleSettings();
    Gumo::GameMode::Swap::ResetRuleSettings();
    Gumo::GameMode::BigBang::ResetRuleSettings();
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
    SceneSequence::SetParam(0, 0);
    const GameState::UserSaveSlot& primary = GameState::Get().slots[0];
    index = 0;
    SetPlayerName(&index, primary.name, 0);
    SetPlayerSecondName(&index, primary.secondName, 0);
    if (s.gameKind != kSkillBattleKind) return kSceneMatchSetup;
    // The story's team select shows the stage's two teams.
    SetupSkillBattleTeams(book);
    return kSceneTeamSelect;
}

void StartStage(AdventureBook& book, const AdventureStage* stage) {
    (void)SceneSequence::ChangeSceneUnwind(SetupStageMatch(book, stage));
}

}  // namespace app::adventure
