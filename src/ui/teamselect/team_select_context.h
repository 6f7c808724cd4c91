#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object_handle.h"

namespace app::ui::teamselect {

class ObjTeamSelectInput;
class ObjTeamSelectPanelBase;
class ObjTeamSelectUser;

// How the team select was entered; fixed when its task is made.
enum class TeamSelectKind : uint32_t { kNormal = 0, kTournament = 1, kAdventure = 2, kOnline = 3, kOnlineBoss = 4 };

// A player taking part and the device that edits its team (-1: a remote player's).
struct TeamSelectEntry {
    uint32_t player = 0;
    int32_t device = -1;
    uint8_t online = 0;
};

struct TeamSelectContextSetup {
    uint32_t humanCount = 1;
    TeamSelectKind kind = TeamSelectKind::kNormal;
    uint8_t localPlayer = 0;
    uint8_t firstTeam = 0;
    uint8_t secondTeam = 0;
    uint8_t online = 0;
};

// The selection every team-select screen keeps and hands to its users, input object and
// panels: who takes part, with which device, and the objects that serve them. The queries
// skip objects that are gone.
class TeamSelectContext {
public:
    // Stores the record, clears the team table (keeping the story's two teams for the
    // adventure kind) and gives every taking-part player its first team and device.
    void Setup(const TeamSelectContextSetup& setup);

    [[nodiscard]] ObjTeamSelectUser* FindUser(uint32_t player) const;
    [[nodiscard]] ObjTeamSelectPanelBase* FindPanel(uint32_t player) const;
    [[nodiscard]] ObjTeamSelectInput* GetInput() const;
    [[nodiscard]] std::vector<ObjTeamSelectUser*> GetUsers() const;
    [[nodiscard]] bool AllUsersDone() const;
    [[nodiscard]] bool SomeUserWantsBack() const;
    [[nodiscard]] bool SomeUserAskedTeamSetting() const;
    [[nodiscard]] bool FirstUserDecided() const;
    [[nodiscard]] bool IsNormalKind() const { return kind == TeamSelectKind::kNormal; }
    [[nodiscard]] bool IsOnlineBoss() const { return online != 0 && kind == TeamSelectKind::kOnlineBoss; }
    // The menus' cues, heard only while the input object lives.
    void PlayCue(const char* cue) const;
    // The chosen teams written into the players' match set-ups (the end of every screen).
    void ApplyTeamsToPlayers() const;

    uint8_t localPlayer = 0;
    uint32_t humanCount = 0;
    uint8_t firstTeam = 0;
    uint8_t secondTeam = 0;
    TeamSelectKind kind = TeamSelectKind::kNormal;
    std::vector<TeamSelectEntry> entries;
    std::vector<rk::game::GameObjectHandle> panels;
    std::vector<rk::game::GameObjectHandle> users;
    rk::game::GameObjectHandle input;
    uint8_t online = 0;

private:
    void AssignInitialTeams();
};

}  // namespace app::ui::teamselect
