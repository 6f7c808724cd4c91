#include "src/game/game_state.h"

#include <cstring>

namespace {

struct Record {
    GameState::MatchSettings settings;
    GameState::PlayerSetup setups[4];
};

Record MakeDefault() {
    Record r;
    std::memset(&r, 0, sizeof(r));
    r.settings.gameKind = 1;
    r.settings.leagueKind = -1;
    for (int32_t& id : r.settings.bossIds) id = -1;
    for (auto& setup : r.setups) {
        setup.characterId = 0xFF;
        for (auto& member : setup.members) {
            member.characterId = 0xFF;
            member.style = 0xFF;
            member.valueB = -1;
        }
    }
    return r;
}

Record g_record = MakeDefault();

}  // namespace

void GameState::Reset() { g_record = MakeDefault(); }

GameState::MatchSettings* GetGameState() { return &g_record.settings; }

GameState::PlayerSetup* GetPlayerSetup(const uint32_t* index) {
    const uint32_t i = index && *index < 4 ? *index : 0;
    return &g_record.setups[i];
}

void SetPlayerSetup(const uint32_t* index, const GameState::PlayerSetup* setup) {
    if (!setup) return;
    *GetPlayerSetup(index) = *setup;
}
