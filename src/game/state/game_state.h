#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/state/save_blocks.h"
#include "src/game/state/team_data.h"

// The one process-wide record of what is being played and by whom, and the in-memory home of
// the local users' save data. Menus copy a whole header or setup, change the copy and store
// it back; the match code only reads them.
class GameState {
public:
    // The match header (84 bytes).
#pragma pack(push, 1)
    struct MatchSettings {
        int32_t playContext;  // where the match was started from (-1..8)
        int32_t link;         // 0 offline, 1 online room, 2 online league, 3 replay viewing
        int32_t gameKind;     // rule variant 0..14
        int32_t leagueKind;   // -1 none, 0 puzzle, 1 blob, 2 four-block, 3 skill league
        uint8_t localPlayerIndex;
        uint8_t localNetworkSlot;
        uint8_t playerCount;
        uint8_t reserved19;
        uint64_t sessionValue;
        uint32_t spectatorCount;
        uint8_t onlineSessionFlag;
        uint8_t replayFromList;
        uint8_t replayListOption;
        uint8_t replayOnlineKind;
        uint8_t stageId;
        uint8_t fromTitle;
        uint8_t reserved38;
        uint8_t titleFlag;
        int32_t bossIds[10];  // per game of a skill-battle match; -1 = none
        uint32_t gameIndex;
    };
#pragma pack(pop)

    // A team member of a skill-battle player.
    struct PlayerSetupMember {
        uint8_t characterId;  // 0xFF none
        uint8_t style;        // 0xFF none
        int32_t valueA;
        int32_t valueB;
        uint32_t valueC;
        uint8_t valueD;
    };

    // Who plays one seat (192 bytes).
    struct PlayerSetup {
        // The klotLevel word's bit 14: the seat plays by the four-block rules.
        static constexpr uint16_t kFourBlockRulesBit = 0x4000;
        static constexpr uint32_t kNameLength = 18;  // units, terminator included
        static constexpr uint8_t kVoiceMask = 0x7F;     // in teamVoice
        static constexpr uint8_t kBrainSeatBit = 0x80;  // in teamVoice

        char16_t name[kNameLength];
        char16_t secondName[kNameLength];
        uint64_t spareWord;
        uint16_t control;    // bits 0-2 handicap, 3-6 computer identity, 9 one-user opponent,
                             // 10-13 team, 14 winner, 15 brain seat takes part in the level-up
        uint16_t gamesWon;
        uint16_t setsWon;
        uint16_t rating;
        uint16_t replayValue;
        uint16_t gumoLevel;  // bit 0 built by a mode, bit 1 the player's own flag, 2-15 level
        uint16_t klotLevel;  // bits 0-13 level, 14 team flag, 15 option flag
        uint16_t leagueBits; // 0-2 tally, 3-4 league kind, 5-10 grade, 11-13 computer number
        uint8_t characterId; // 0xFF = none
        uint32_t networkValueA;
        uint32_t networkValueB;
        uint8_t iconChara;
        uint8_t iconFrame;
        uint8_t iconBg;
        uint8_t padIndex;
        uint8_t regionCode;
        PlayerSetupMember members[3];
        TeamData* teamData;
        uint16_t leagueValue;
        uint8_t leagueByte;
        uint8_t teamVoice;   // bits 0-6 voice, 7 a seat played by a computer brain

        // The values every setup holds before a set-up fills it.
        void Construct();
    };

    // One local user's save data and names (29,288 bytes).
    struct UserSaveSlot {
        uint64_t userId;  // 0 = slot free
        SaveMainBlock main;
        SaveNetworkBlock network;
        SaveSystemBlock system;
        char16_t name[PlayerSetup::kNameLength];
        char16_t secondName[PlayerSetup::kNameLength];
        uint8_t stateByte;
        uint8_t byte29281;
        uint8_t takenByte;
        uint8_t flag;
    };

    struct SessionValue {
        double value;
        uint32_t word;
    };

    static constexpr uint32_t kPlayerCount = 4;
    static constexpr uint32_t kSlotCount = 4;
    static constexpr uint32_t kTeamCount = 8;
    static constexpr uint32_t kSkillBattleTeamCount = 3;

    // The eight teams, the three skill-battle teams and the words after them, as the team
    // screens hand them over.
    struct TeamTable {
        TeamData teams[kTeamCount];
        TeamData skillBattleTeams[kSkillBattleTeamCount];
        uint32_t word;
        uint64_t words[4];
    };

    // The set-up of an eight-player match (1,592 bytes).
    struct GameSetting8P {
        uint8_t playerBytes[8];
        uint8_t byte8;
        uint8_t byte9;
        uint8_t playerCount;    // 2..8
        uint8_t computerCount;  // the last ones
        uint8_t tournamentBytes[4];
        uint8_t bytes16[23];
        uint8_t byte39;
        uint8_t bytes40[8];
        PlayerSetup setups[8];
        uint8_t resultBytes[2];
        uint8_t tail[6];
    };

    // The story mode's session (2,653 bytes); its fields are the story mode's business.
    struct AdventureSession {
        uint8_t bytes[2653];
        void Construct();
    };

    // The record as the program starts: built by the static initialisation.
    GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // The record in use: the one of the match running on this thread, or the process's.
    // Read many times a tick: one thread-local load, with no call and no initialisation check.
    [[nodiscard]] static GameState& Get() { return *current_; }
    // Points this thread at a match's own record; null returns it to the process's record.
    static void SetThreadRecord(GameState* record);
    // The process's record, whichever record this thread is pointed at.
    [[nodiscard]] static const GameState& Process();
    // The same record to change: for the program's layers that carry what a match counted in
    // its own record back into the program's.
    [[nodiscard]] static GameState& MutableProcess();
    // Takes every byte of another record (the record is plain bytes, as its construction is).
    void CopyFrom(const GameState& source);

    // Start-up reset of the record in use: free slots with default names, the default header, cleared setups.
    static void Reset();
    // The default name of each slot for the current data language.
    static void ResetUserNames();

    MatchSettings matchSettings;
    PlayerSetup playerSetups[kPlayerCount];
    PlayerSetup specialSetup;  // player 1 of game kind 6
    uint8_t spareSetup[192];
    uint32_t matchExtraFlags;  // bit 0: the chain cut-ins use their second voice set
    uint8_t spareBlock[120];
    SessionValue lessonSession;
    uint64_t spareWord;
    uint32_t spareWord2;
    SessionValue titleSession;
    uint16_t networkSessionFlags;
    uint8_t networkSessionByte;
    AdventureSession adventureSession;
    uint8_t spareByte;
    GameSetting8P gameSetting8P;
    TeamTable teamTable;
    uint8_t profileBackups[2][64];
    UserSaveSlot slots[kSlotCount];
    uint32_t slotCount;

private:
    // Never null: this thread's match record, else the process's.
    static constinit thread_local GameState* current_;
};

static_assert(sizeof(GameState::MatchSettings) == 84);
static_assert(offsetof(GameState::MatchSettings, link) == 4);
static_assert(offsetof(GameState::MatchSettings, gameKind) == 8);
static_assert(offsetof(GameState::MatchSettings, leagueKind) == 12);
static_assert(offsetof(GameState::MatchSettings, localPlayerIndex) == 16);
static_assert(offsetof(GameState::MatchSettings, playerCount) == 18);
static_assert(offsetof(GameState::MatchSettings, sessionValue) == 20);
static_assert(offsetof(GameState::MatchSettings, spectatorCount) == 28);
static_assert(offsetof(GameState::MatchSettings, onlineSessionFlag) == 32);
static_assert(offsetof(GameState::MatchSettings, stageId) == 36);
static_assert(offsetof(GameState::MatchSettings, titleFlag) == 39);
static_assert(offsetof(GameState::MatchSettings, bossIds) == 40);
static_assert(offsetof(GameState::MatchSettings, gameIndex) == 80);

static_assert(sizeof(GameState::PlayerSetupMember) == 20);
static_assert(offsetof(GameState::PlayerSetupMember, valueA) == 4);
static_assert(offsetof(GameState::PlayerSetupMember, valueD) == 16);

static_assert(sizeof(GameState::PlayerSetup) == 192);
static_assert(offsetof(GameState::PlayerSetup, secondName) == 36);
static_assert(offsetof(GameState::PlayerSetup, spareWord) == 72);
static_assert(offsetof(GameState::PlayerSetup, control) == 80);
static_assert(offsetof(GameState::PlayerSetup, gumoLevel) == 90);
static_assert(offsetof(GameState::PlayerSetup, leagueBits) == 94);
static_assert(offsetof(GameState::PlayerSetup, characterId) == 96);
static_assert(offsetof(GameState::PlayerSetup, networkValueA) == 100);
static_assert(offsetof(GameState::PlayerSetup, iconChara) == 108);
static_assert(offsetof(GameState::PlayerSetup, regionCode) == 112);
static_assert(offsetof(GameState::PlayerSetup, members) == 116);
static_assert(offsetof(GameState::PlayerSetup, teamData) == 176);
static_assert(offsetof(GameState::PlayerSetup, leagueValue) == 184);
static_assert(offsetof(GameState::PlayerSetup, teamVoice) == 187);

static_assert(sizeof(GameState::UserSaveSlot) == 29288);
static_assert(offsetof(GameState::UserSaveSlot, main) == 8);
static_assert(offsetof(GameState::UserSaveSlot, network) == 22536);
static_assert(offsetof(GameState::UserSaveSlot, system) == 29176);
static_assert(offsetof(GameState::UserSaveSlot, name) == 29208);
static_assert(offsetof(GameState::UserSaveSlot, secondName) == 29244);
static_assert(offsetof(GameState::UserSaveSlot, stateByte) == 29280);
static_assert(offsetof(GameState::UserSaveSlot, takenByte) == 29282);
static_assert(offsetof(GameState::UserSaveSlot, flag) == 29283);

static_assert(sizeof(GameState::GameSetting8P) == 1592);
static_assert(offsetof(GameState::GameSetting8P, playerCount) == 10);
static_assert(offsetof(GameState::GameSetting8P, byte39) == 39);
static_assert(offsetof(GameState::GameSetting8P, setups) == 48);
static_assert(offsetof(GameState::GameSetting8P, resultBytes) == 1584);

static_assert(sizeof(GameState::AdventureSession) == 2653);
static_assert(offsetof(GameState::TeamTable, skillBattleTeams) == 8 * 688);

// --- Accessors of the one record ------------------------------------------------------------

[[nodiscard]] inline GameState::MatchSettings* GetGameState() { return &GameState::Get().matchSettings; }
void SetMatchSettings(const GameState::MatchSettings* settings);
[[nodiscard]] uint8_t GetPlayerCount();
void SetPlayerCount(uint8_t count);
[[nodiscard]] uint8_t GetLocalPlayerIndex();
[[nodiscard]] uint32_t GetSpectatorsInSession();
void SetSpectatorsInSession(uint32_t count);
// Play context 0 with two players.
[[nodiscard]] bool IsLocalTwoPlayerVersus();
// Game kind 1: byte 34 of the versus rules' settings; any other kind: false.
[[nodiscard]] bool IsGameKindOneFlag();

// The four-player table by index 0..3 (an index outside reads setup 0).
[[nodiscard]] GameState::PlayerSetup* GetPlayerSetup(const uint32_t* index);
void SetPlayerSetup(const uint32_t* index, const GameState::PlayerSetup* setup);
// Clear the 18-unit name, then copy `length` units of `name`, at most 17; a length of 0 or
// less means 17.
void SetPlayerName(const uint32_t* index, const char16_t* name, int32_t length);
void SetPlayerSecondName(const uint32_t* index, const char16_t* name, int32_t length);
[[nodiscard]] GameState::PlayerSetup* GetSpecialPlayerSetup();
void SetSpecialPlayerSetup(const GameState::PlayerSetup* setup);

[[nodiscard]] GameState::GameSetting8P* GetGameSetting8P();
void SetGameSetting8P(const GameState::GameSetting8P* setting);
// The eight setups of the eight-player block by index 0..7 (an index outside reads setup 0).
[[nodiscard]] GameState::PlayerSetup* GetPlayerSetup8P(const uint32_t* index);
void SetPlayerSetup8P(const uint32_t* index, const GameState::PlayerSetup* setup);
void SetPlayer8PName(const uint32_t* index, const char16_t* name, int32_t length);
void SetPlayer8PSecondName(const uint32_t* index, const char16_t* name, int32_t length);

// Teams 0..7, then the three skill-battle teams as 8..10.
[[nodiscard]] TeamData* GetTeamData(int32_t index);
[[nodiscard]] GameState::TeamTable* GetTeamDataTable();
void SetTeamDataTable(const GameState::TeamTable* table);
[[nodiscard]] TeamData* GetSkillBattleSession();
[[nodiscard]] GameState::AdventureSession* GetAdventureSession();
[[nodiscard]] GameState::SessionValue* GetSessionLessonState();
void SetSessionLessonState(GameState::SessionValue value);
[[nodiscard]] GameState::SessionValue* GetSessionTitleState();
void SetSessionTitleState(GameState::SessionValue value);
[[nodiscard]] uint16_t* GetNetworkSessionFlags();
[[nodiscard]] uint32_t* GetMatchExtraFlags();

// Save blocks of slot 0, the primary user.
[[nodiscard]] SaveMainBlock* GetPrimarySaveMain();
[[nodiscard]] uint8_t* GetPrimarySaveProfile();
[[nodiscard]] SaveNetworkBlock* GetPrimarySaveSecond();
[[nodiscard]] SaveSystemBlock* GetPrimarySaveThird();
[[nodiscard]] uint8_t* GetSaveOptionsBlock();
// The selection record of the current game kind.
[[nodiscard]] GameKindSelection* GetGameKindSelection();
[[nodiscard]] AdventureStageProgress* GetAdventureProgress();
[[nodiscard]] uint8_t* GetEndlessRecords();
[[nodiscard]] uint8_t* GetUnlockFlags();
[[nodiscard]] uint8_t* GetPlayStatistics();
[[nodiscard]] SavedSkillBattleTeam* GetSkillBattleProgress();
[[nodiscard]] uint8_t* GetSaveLessonBlock();
[[nodiscard]] uint8_t* GetSaveLessonFlags();

// Network settings of slot 0 by kind 0..9; any other kind reads kind 0 and writes nothing.
[[nodiscard]] uint32_t GetNetworkSettingValue(uint32_t kind);
[[nodiscard]] uint32_t GetNetworkSettingValue2(uint32_t kind);
void SetNetworkSettingValue(uint32_t value, uint32_t kind);
void SetNetworkSettingValue2(uint32_t value, uint32_t kind);
[[nodiscard]] uint32_t GetSpectatorCount();
void SetSpectatorCount(uint32_t count);  // saturates at 9,999,999
[[nodiscard]] uint32_t GetZeroSpectatorMatches();
void SetZeroSpectatorMatches(uint32_t count);  // saturates at 10

// The name of the save slot of the user on a pad, and the slot's state byte when asked.
[[nodiscard]] const char16_t* GetUserSaveName(uint32_t pad, uint8_t* state);
[[nodiscard]] const char16_t* GetPrimaryUserSaveName(uint8_t* state);
[[nodiscard]] const char16_t* GetUserSaveSecondName(uint32_t pad);
[[nodiscard]] const char16_t* GetPrimaryUserSaveSecondName();
// Takes a slot for a user; nothing when the user has one or all four are taken.
void AddUserSaveSlot(const uint64_t* userId, uint8_t flag);
// Copies the primary user's 64-byte profile into both backups.
void BackupPrimaryProfile();

// --- Lookups --------------------------------------------------------------------------------

// A list of values whose last five entries are never picked at random.
struct RandomValueList {
    uint8_t count;
    const uint32_t* entries;
};
static_assert(offsetof(RandomValueList, entries) == 8);

// A list of character indexes as the set-up screens keep it.
struct RandomCharacterList {
    uint8_t head[3];
    uint8_t count;
    uint8_t unused4[28];
    const uint32_t* indexes;
};
static_assert(offsetof(RandomCharacterList, count) == 3);
static_assert(offsetof(RandomCharacterList, indexes) == 32);

inline constexpr uint32_t kCharacterIndexCount = 45;

// The character id of a character index; -1 for index 0 and above 44.
[[nodiscard]] int32_t GetCharacterIdAt(uint32_t index);
// The first index holding the id; 0 when none does.
[[nodiscard]] uint32_t FindCharacterIndex(int32_t id);
[[nodiscard]] uint32_t PickRandomListValue(const RandomValueList* list);
[[nodiscard]] int32_t PickRandomCharacterId(const RandomCharacterList* list);
// Stars and bonuses gained over the played story stages, in percent of those possible.
[[nodiscard]] float GetAdventureDifficultyRatio();
// The story's completion as the map shows it: the same figure over the same stages (a special
// stage's stars count as a bonus, so the figure can pass 100).
[[nodiscard]] float GetAdventureStarPercentage();
[[nodiscard]] const uint8_t* GetCurrentAdventureStage();
[[nodiscard]] bool IsContentUnlocked(uint32_t contentId);
[[nodiscard]] bool IsCharacterUnlockedGlobal(int32_t character);
[[nodiscard]] bool IsCharacterAvailableGlobal(int32_t character);
