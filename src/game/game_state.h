#pragma once
#include <cstddef>
#include <cstdint>

// The process-wide record of what is being played and by whom.
namespace GameState {

#pragma pack(push, 1)
struct MatchSettings {
    int32_t playContext;        // where the match was started from (-1..8)
    int32_t link;               // 0 offline, 1 online room, 2 online league, 3 replay viewing
    int32_t gameKind;           // rule variant 0..14
    int32_t leagueKind;
    uint8_t localPlayerIndex;
    uint8_t localNetworkSlot;
    uint8_t playerCount;
    uint8_t reserved19;
    uint8_t sessionValue[8];
    uint32_t spectatorCount;
    uint8_t onlineSessionFlag;
    uint8_t replayFromList;
    uint8_t replayListOption;
    uint8_t replayOnlineKind;
    uint8_t stageId;
    uint8_t fromTitle;
    uint8_t reserved38;
    uint8_t titleFlag;
    int32_t bossIds[10];
    uint32_t gameIndex;
};
#pragma pack(pop)
static_assert(sizeof(MatchSettings) == 84);
static_assert(offsetof(MatchSettings, gameKind) == 8);
static_assert(offsetof(MatchSettings, playerCount) == 18);
static_assert(offsetof(MatchSettings, bossIds) == 40);

struct PlayerSetupMember {
    uint8_t characterId;
    uint8_t style;
    int32_t valueA;
    int32_t valueB;
    uint32_t valueC;
    uint8_t valueD;
};
static_assert(sizeof(PlayerSetupMember) == 20);

struct PlayerSetup {
    char16_t name[18];
    char16_t secondName[18];
    uint64_t spareWord;
    uint16_t control;      // bits 0-2 handicap, 3-6 computer identity, 10-13 team, 15 level-up
    uint16_t gamesWon;
    uint16_t setsWon;
    uint16_t rating;
    uint16_t replayValue;
    uint16_t gumoLevel;    // bit 1: the player's own settings flag
    uint16_t klotLevel;
    uint16_t leagueBits;   // bits 0-2: a three-bit tally
    uint8_t characterId;   // 0xFF = none
    uint32_t networkValueA;
    uint32_t networkValueB;
    uint8_t iconChara;
    uint8_t iconFrame;
    uint8_t iconBg;
    uint8_t padIndex;
    uint8_t regionCode;
    PlayerSetupMember members[3];
    void* teamData;
    uint16_t leagueValue;
    uint8_t leagueByte;
    uint8_t teamVoice;     // bit 7: a seat played by a computer brain
};
static_assert(sizeof(PlayerSetup) == 192);
static_assert(offsetof(PlayerSetup, control) == 80);
static_assert(offsetof(PlayerSetup, characterId) == 96);
static_assert(offsetof(PlayerSetup, teamVoice) == 187);

void Reset();

}  // namespace GameState

GameState::MatchSettings* GetGameState();
// Player setups of the four-player table by index 0..3 (other indexes read setup 0).
GameState::PlayerSetup* GetPlayerSetup(const uint32_t* index);
void SetPlayerSetup(const uint32_t* index, const GameState::PlayerSetup* setup);
