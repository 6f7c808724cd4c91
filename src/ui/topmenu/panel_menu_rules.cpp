#include "src/ui/topmenu/panel_menu_rules.h"

#include "src/game/match_setup_presets.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/rich_presence.h"
#include "src/ui/gamesetting/setting_exchange.h"

namespace app::ui::panel_menu {
namespace {

constexpr uint32_t kSoloEntryBase = 7;
constexpr uint32_t kTogetherEntryBase = 14;
constexpr uint32_t kSoloMode = 1;
constexpr uint32_t kTogetherMode = 3;
constexpr uint32_t kEndlessSoloMode = 2;
constexpr uint32_t kEndlessTogetherMode = 4;
constexpr int32_t kSkillBattleKind = 5;
constexpr int32_t kEndlessSoloContext = 5;
constexpr int32_t kEndlessTogetherContext = 6;
constexpr uint8_t kMarathonRule = 4;
constexpr uint32_t kMenuScenes = SceneSequence::kSceneMainMenu;
constexpr uint32_t kSceneTeamSelectVersus = 9;
constexpr uint32_t kSceneTeamSelectTournament = 10;
// The seats a match of the menus may have: the player alone (a streak, an endless game),
// two people, or up to four with computers.
constexpr uint32_t kOnePlayer = 1;
constexpr uint32_t kTwoPlayers = 2;
constexpr uint32_t kMostPlayers = 4;
// The second and fourth seats of a local versus match carry the option flag.
constexpr MatchSetupPresets::SeatOptionFlags kVersusSeatOptions = {0, 1, 0, 1};

void Remember(uint32_t entryId, uint32_t mode) {
    MenuSelectionState::SetOptionA(1);
    MenuSelectionState::SetFirstValue(entryId);
    MenuSelectionState::SetMode(mode);
}

void SetPresence(uint32_t activity) { RichPresence::GetInstance().SetActivity(activity); }

// The menu scene comes back once the match is over; `param` tells it where it was left.
void ChangeScene(uint32_t scene, uint32_t param) {
    const uint32_t current = SceneSequence::GetCurrentScene();
    SceneSequence::PushScene(current);
    SceneSequence::SetParam(param, 0);
    (void)SceneSequence::ChangeSceneUnwind(scene);
}

}  // namespace

const std::array<RulePanel, kRulePanelCount> kRulePanels = {{
    {"classics_panel_shadow", "arcade_note03", 3, 1, 2, 14},
    {"ability_panel_shadow", "arcade_note00", 0, 5, 7, 19},
    {"swap_panel_shadow", "arcade_note04", 4, 2, 4, 16},
    {"party_panel_shadow", "arcade_note05", 5, 4, 5, 17},
    {"mix_panel_shadow", "arcade_note01", 1, 9, 3, 15},
    {"big_bang_panel_shadow", "arcade_note02", 2, 3, 6, 18},
    {"tokoton_panel_shadow", "arcade_note06", -1, kNoKind, 0, 0},
}};

const std::array<Neighbours, kRulePanelCount> kRuleNeighbours = {{
    {3, 3, 2, 1},
    {4, 4, 0, 2},
    {6, 6, 1, 0},
    {0, 0, 6, 4},
    {1, 1, 3, 5},
    {1, 1, 4, 6},
    {2, 2, 5, 3},
}};

const std::array<EndlessRule, kEndlessRuleCount> kEndlessRules = {{
    {"fever_panel_shadow", "arcade_note09", "arcade_note09", 8, 0, 8, 20, 8},
    {"gumo_panel_shadow", "arcade_note07", "arcade_note07", 6, 11, 10, 22, 10},
    {"chibi_panel_shadow", "arcade_note08", "arcade_note08", 7, 10, 9, 21, 9},
    {"line_panel_shadow", "arcade_note11", "arcade_note11", 10, 13, 11, 23, 12},
    {"marathon_panel_shadow", "arcade_note10", "arcade_note10_multi", 9, 12, 12, 24, 11},
    {"ultra_panel_shadow", "arcade_note12", "arcade_note12", 11, 14, 13, 25, 13},
}};

uint32_t RuleEntryId(MenuKind kind, uint8_t panel) {
    if (panel == kEndlessPanel) return kEndlessEntryBase;
    return (kind == MenuKind::kSolo ? kSoloEntryBase : kTogetherEntryBase) + panel;
}

uint32_t RuleScene(MenuKind kind, uint8_t panel, uint8_t option) {
    if (panel != kSkillBattlePanel) return SceneSequence::kSceneCharacterSelect;
    if (kind == MenuKind::kTogether && option == kOptionSecond) return kSceneTeamSelectTournament;
    return kSceneTeamSelectVersus;
}

bool IsChoiceReady(const ChoiceScenes& choice) {
    if (!SceneSequence::IsSceneReady(choice.next)) return false;
    for (uint32_t players : {choice.fewestPlayers, choice.mostPlayers}) {
        const uint32_t scene = PreGameSetting::ChooseMatchSceneId(choice.playContext, choice.gameKind, players).scene;
        if (!SceneSequence::IsSceneReady(scene)) return false;
    }
    return true;
}

ChoiceScenes SoloChoice(uint8_t panel, uint8_t option) {
    if (panel >= kEndlessPanel) return {SceneSequence::kNoScene, Gumo::kContextLocalVersus, kNoKind, 0, 0};
    const uint32_t next = RuleScene(MenuKind::kSolo, panel, option);
    if (panel == kSkillBattlePanel) return {next, Gumo::kContextLocalVersus, kSkillBattleKind, kTwoPlayers, kTwoPlayers};
    const int32_t kind = kRulePanels[panel].gameKind;
    if (option == kOptionFirst) return {next, Gumo::kContextLocalVersus, kind, kTwoPlayers, kMostPlayers};
    return {next, Gumo::kContextTeamBattle, kind, kOnePlayer, kOnePlayer};
}

ChoiceScenes TogetherChoice(uint8_t panel) {
    if (panel >= kEndlessPanel) return {SceneSequence::kNoScene, Gumo::kContextVersus, kNoKind, 0, 0};
    return {RuleScene(MenuKind::kTogether, panel, kOptionFirst), Gumo::kContextVersus, kRulePanels[panel].gameKind,
            kTwoPlayers, kMostPlayers};
}

ChoiceScenes TournamentChoice(uint8_t panel) {
    if (panel >= kEndlessPanel) return {SceneSequence::kNoScene, Gumo::kContextTournament, kNoKind, 0, 0};
    return {RuleScene(MenuKind::kTogether, panel, kOptionSecond), Gumo::kContextTournament, kRulePanels[panel].gameKind,
            kTwoPlayers, kTwoPlayers};
}

ChoiceScenes EndlessChoice(EndlessOrigin origin, uint8_t rule) {
    const int32_t kind = rule < kEndlessRuleCount ? kEndlessRules[rule].gameKind : kNoKind;
    if (origin == EndlessOrigin::kSolo) {
        return {SceneSequence::kSceneCharacterSelect, kEndlessSoloContext, kind, kOnePlayer, kOnePlayer};
    }
    return {SceneSequence::kSceneCharacterSelect, kEndlessTogetherContext, kind, kTwoPlayers, kMostPlayers};
}

Range TournamentComputerRange(uint32_t total, uint32_t localPlayers) {
    if (total == 0) return {0, 0};
    if (localPlayers < 2) return {total - 1, total - 1};
    return {0, total >= 2 ? total - 2 : 0};
}

void StartSoloGame(uint8_t panel, uint8_t option, uint32_t computers) {
    if (panel >= kEndlessPanel) return;
    const RulePanel& rule = kRulePanels[panel];
    Remember(RuleEntryId(MenuKind::kSolo, panel), kSoloMode);
    if (panel == kSkillBattlePanel) {
        MatchSetupPresets::SetLocalMatchSetup(kSkillBattleKind, computers + 1, nullptr);
    } else if (option == kOptionFirst) {
        MatchSetupPresets::SetLocalMatchSetup(rule.gameKind, computers + 1, nullptr);
    } else {
        MatchSetupPresets::SetMatchSetupKind2(rule.gameKind);
    }
    SetPresence(rule.soloPresence);
    ChangeScene(RuleScene(MenuKind::kSolo, panel, option), SceneSequence::GetCurrentScene());
}

void StartTogetherVersus(uint8_t panel, uint32_t players, uint32_t computers) {
    if (panel >= kEndlessPanel) return;
    const RulePanel& rule = kRulePanels[panel];
    Remember(RuleEntryId(MenuKind::kTogether, panel), kTogetherMode);
    MatchSetupPresets::SetMatchSetupKind1(rule.gameKind, players, computers, &kVersusSeatOptions);
    GameState::Get().matchSettings.link = 0;
    RichPresence::GetInstance().SetActivity(rule.togetherPresence);
    RichPresence::GetInstance().SetDetails(static_cast<int32_t>(players), RichPresence::kNoDetail, RichPresence::kNoDetail);
    ChangeScene(RuleScene(MenuKind::kTogether, panel, kOptionFirst), SceneSequence::GetCurrentScene());
}

void StartTogetherTournament(uint8_t panel, uint32_t entrants, uint32_t computers) {
    if (panel >= kEndlessPanel) return;
    const RulePanel& rule = kRulePanels[panel];
    Remember(RuleEntryId(MenuKind::kTogether, panel), kTogetherMode);
    MatchSetupPresets::SetEightPlayerSetup(rule.gameKind, entrants, computers);
    GameState::Get().matchSettings.link = 0;
    RichPresence::GetInstance().SetActivity(rule.togetherPresence);
    RichPresence::GetInstance().SetDetails(static_cast<int32_t>(entrants), RichPresence::kNoDetail, RichPresence::kNoDetail);
    ChangeScene(RuleScene(MenuKind::kTogether, panel, kOptionSecond), SceneSequence::GetCurrentScene());
}

void StartEndlessGame(EndlessOrigin origin, uint8_t rule, uint32_t players, uint32_t computers) {
    if (rule >= kEndlessRuleCount || origin == EndlessOrigin::kOnlineRoom) return;
    const EndlessRule& endless = kEndlessRules[rule];
    const bool solo = origin == EndlessOrigin::kSolo;
    MatchSetupPresets::SetMatchSetupKind1(endless.gameKind, solo ? 1 : players, solo ? 0 : computers, nullptr);
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.playContext = solo ? kEndlessSoloContext : kEndlessTogetherContext;
    settings.link = 0;
    SetPresence(solo ? endless.soloPresence : endless.togetherPresence);
    if (!solo && rule == kMarathonRule) {
        Gumo::GameMode::Gumo2KlotanRuleSettings settingsCopy = *Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings();
        settingsCopy.marathonEndless = 0;
        Gumo::GameMode::Gumo2KlotanMode::SetRuleSettings(settingsCopy);
    }
    Remember(kEndlessEntryBase + rule, solo ? kEndlessSoloMode : kEndlessTogetherMode);
    ChangeScene(SceneSequence::kSceneCharacterSelect, kMenuScenes);
}

uint32_t EndlessRoomRule(uint8_t rule) { return rule < kEndlessRuleCount ? kEndlessRules[rule].roomRule : 0; }

}  // namespace app::ui::panel_menu
