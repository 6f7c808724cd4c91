#include "src/ui/teamselect/team_select_context.h"

#include <algorithm>

#include "src/game/param/game_config.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_panel_base.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/skill_battle_entry.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

constexpr uint32_t kFirstTwoPlayers = 2;

template <typename T>
T* Resolve(const rk::game::GameObjectHandle& handle) {
    rk::game::GameObject* object = handle.Get();
    return object != nullptr && !object->IsKilled() ? static_cast<T*>(object) : nullptr;
}

}  // namespace

void TeamSelectContext::Setup(const TeamSelectContextSetup& setup) {
    humanCount = setup.humanCount;
    kind = setup.kind;
    localPlayer = setup.localPlayer;
    firstTeam = setup.firstTeam;
    secondTeam = setup.secondTeam;
    online = setup.online;
    GameState::TeamTable table = *GetTeamDataTable();
    const TeamData adventurePlayer = table.skillBattleTeams[kAdventurePlayerRecord];
    const TeamData adventureOpponent = table.skillBattleTeams[kAdventureOpponentRecord];
    ResetTeamTable(table);
    if (kind == TeamSelectKind::kAdventure) {
        table.skillBattleTeams[kAdventurePlayerRecord] = adventurePlayer;
        table.skillBattleTeams[kAdventureOpponentRecord] = adventureOpponent;
    }
    SetTeamDataTable(&table);
    panels.reserve(humanCount);
    entries.reserve(humanCount);
    users.reserve(humanCount);
    AssignInitialTeams();
}

void TeamSelectContext::AssignInitialTeams() {
    switch (kind) {
        case TeamSelectKind::kNormal:
            TeamSetup::SaveEntry(firstTeam, 0);
            TeamSetup::SaveEntry(secondTeam, 1);
            break;
        case TeamSelectKind::kTournament:
            for (uint32_t p = 0; p < humanCount; ++p) TeamSetup::SaveEntry(0, p);
            break;
        case TeamSelectKind::kAdventure:
            TeamSetup::UseAdventureTeam(0);
            TeamSetup::UseAdventureOpponentTeam();
            TeamSetup::SetAdventureControlTypes(GetSavedControlType());
            break;
        case TeamSelectKind::kOnline:
            for (uint32_t p = 0; p < kFirstTwoPlayers; ++p) TeamSetup::SaveEntry(p == localPlayer ? firstTeam : 0, p);
            break;
        case TeamSelectKind::kOnlineBoss:
            for (uint32_t p = 0; p < humanCount; ++p) TeamSetup::SaveEntry(p == localPlayer ? firstTeam : 0, p);
            break;
    }
    const bool everyHuman = kind == TeamSelectKind::kTournament || kind == TeamSelectKind::kOnlineBoss;
    const uint32_t taking = everyHuman ? humanCount : kFirstTwoPlayers;
    for (uint32_t p = 0; p < taking; ++p) {
        uint8_t controlType = 0;
        if (p < humanCount) controlType = online != 0 ? (p == localPlayer ? GetSavedControlType() : 0) : GetPlayerControlType(p);
        TeamSetup::SetControlType(controlType, p);
        int32_t device = static_cast<int32_t>(p);
        if (p >= humanCount) device = 0;
        else if (online != 0) device = p == localPlayer ? 0 : -1;
        else if (kind == TeamSelectKind::kTournament) device = 0;
        entries.push_back({p, device, online});
    }
}

ObjTeamSelectUser* TeamSelectContext::FindUser(uint32_t player) const {
    for (const rk::game::GameObjectHandle& handle : users) {
        ObjTeamSelectUser* user = Resolve<ObjTeamSelectUser>(handle);
        if (user != nullptr && user->HoldsPlayer(player)) return user;
    }
    return nullptr;
}

ObjTeamSelectPanelBase* TeamSelectContext::FindPanel(uint32_t player) const {
    for (const rk::game::GameObjectHandle& handle : panels) {
        ObjTeamSelectPanelBase* panel = Resolve<ObjTeamSelectPanelBase>(handle);
        if (panel == nullptr) continue;
        if (kind == TeamSelectKind::kOnlineBoss) return panel;
        const uint32_t wanted = kind == TeamSelectKind::kTournament ? 0 : player;
        if (panel->GetPlayerIndex() == wanted) return panel;
    }
    return nullptr;
}

ObjTeamSelectInput* TeamSelectContext::GetInput() const { return Resolve<ObjTeamSelectInput>(input); }

std::vector<ObjTeamSelectUser*> TeamSelectContext::GetUsers() const {
    std::vector<ObjTeamSelectUser*> living;
    for (const rk::game::GameObjectHandle& handle : users) {
        if (ObjTeamSelectUser* user = Resolve<ObjTeamSelectUser>(handle)) living.push_back(user);
    }
    return living;
}

bool TeamSelectContext::AllUsersDone() const {
    const std::vector<ObjTeamSelectUser*> living = GetUsers();
    return std::all_of(living.begin(), living.end(), [](const ObjTeamSelectUser* user) { return user->IsDone(); });
}

bool TeamSelectContext::SomeUserWantsBack() const {
    const std::vector<ObjTeamSelectUser*> living = GetUsers();
    return std::any_of(living.begin(), living.end(), [](const ObjTeamSelectUser* user) { return user->WantsBack(); });
}

bool TeamSelectContext::SomeUserAskedTeamSetting() const {
    const std::vector<ObjTeamSelectUser*> living = GetUsers();
    return std::any_of(living.begin(), living.end(), [](const ObjTeamSelectUser* user) { return user->AskedTeamSetting(); });
}

bool TeamSelectContext::FirstUserDecided() const {
    const std::vector<ObjTeamSelectUser*> living = GetUsers();
    return !living.empty() && !living[0]->Entries().empty() && living[0]->Entries()[0].decided != 0;
}

void TeamSelectContext::PlayCue(const char* cue) const {
    if (GetInput() == nullptr) return;
    MenuSoundCounts counts;
    (void)PlayMenuCue(counts, cue);
}

void TeamSelectContext::ApplyTeamsToPlayers() const {
    const GameState::MatchSettings& match = *GetGameState();
    const uint32_t count =
        match.playContext == Gumo::kContextTournament ? GetGameSetting8P()->playerCount : match.playerCount;
    const bool adventure = kind == TeamSelectKind::kAdventure;
    GameState::TeamTable* table = GetTeamDataTable();
    if (kind == TeamSelectKind::kOnline) {
        for (uint32_t p = 0; p < kFirstTwoPlayers; ++p) ApplyTeamToPlayerSetup(&table->teams[p], p, adventure, false);
        return;
    }
    const game::GameConfig* config = game::GameConfig::GetInstance();
    const bool forcedBoss = match.gameKind == Gumo::kKindSkillBattleBoss && config != nullptr && config->localForcedBossBattle;
    if (kind == TeamSelectKind::kOnlineBoss || forcedBoss) {
        ApplyTeamToPlayerSetup(&table->teams[localPlayer], 0, adventure, true);
        SetupBossBattleTeams();
        return;
    }
    for (uint32_t p = 0; p < count && p < GameState::kTeamCount; ++p) ApplyTeamToPlayerSetup(&table->teams[p], p, adventure, false);
}

}  // namespace app::ui::teamselect
