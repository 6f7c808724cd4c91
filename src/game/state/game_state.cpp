#include "src/game/state/game_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src/game/state/game_state_links.h"

namespace {

constexpr uint32_t kPlayer8PCount = 8;
constexpr uint32_t kMaxNameUnits = GameState::PlayerSetup::kNameLength - 1;
constexpr uint32_t kSpectatorCountLimit = 9999999;
constexpr uint32_t kZeroSpectatorMatchLimit = 10;
constexpr char16_t kEmptyName[1] = {0};

GameState g_processRecord;

// The record of the match running on this thread, or the process's.
GameState& Record() { return GameState::Get(); }

GameStateLinks g_links;

// Copies at most `limit` units of a terminated text (stopping at its end) into a cleared
// name field, which keeps its terminator.
void CopyName(char16_t* field, const char16_t* text, uint32_t limit) {
    std::memset(field, 0, GameState::PlayerSetup::kNameLength * sizeof(char16_t));
    if (text == nullptr) return;
    limit = std::min(limit, kMaxNameUnits);
    for (uint32_t i = 0; i < limit && text[i] != 0; ++i) field[i] = text[i];
}

uint32_t NameLimit(int32_t length) {
    return length <= 0 ? kMaxNameUnits : static_cast<uint32_t>(length);
}

GameState::PlayerSetup* SetupAt(GameState::PlayerSetup* setups, uint32_t count,
                                const uint32_t* index) {
    const uint32_t i = index != nullptr && *index < count ? *index : 0;
    return &setups[i];
}

// The default slot name of a data language: French and Spanish "J1", Italian "G1", German
// "S1", every other language "1P".
void FormatDefaultName(char16_t* out, int32_t dataLanguage, uint32_t number) {
    const char* format = "%uP";
    switch (dataLanguage) {
        case 4:
        case 7: format = "J%u"; break;
        case 5: format = "G%u"; break;
        case 6: format = "S%u"; break;
        default: break;
    }
    char text[GameState::PlayerSetup::kNameLength] = {};
    std::snprintf(text, sizeof(text), format, number);
    for (uint32_t i = 0; i < GameState::PlayerSetup::kNameLength; ++i) out[i] = static_cast<char16_t>(text[i]);
}

int32_t DataLanguage() { return g_links.dataLanguage != nullptr ? g_links.dataLanguage() : 1; }

// Network-setting values are stored with kind 4 after kinds 5 and 6; saves rely on it.
uint32_t SettingSlot(uint32_t kind) {
    constexpr uint32_t kSlots[SaveNetworkBlock::kSettingKinds] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9};
    return kSlots[kind];
}

GameState::UserSaveSlot& PrimarySlot() { return Record().slots[0]; }

GameState::UserSaveSlot* FindSlotOfPad(uint32_t pad) {
    const uint64_t user = g_links.findUserByPad != nullptr ? g_links.findUserByPad(pad) : 0;
    for (GameState::UserSaveSlot& slot : Record().slots) {
        if (slot.userId == user) return &slot;
    }
    return nullptr;
}

}  // namespace

void SetGameStateLinks(const GameStateLinks& links) { g_links = links; }

const GameStateLinks& GetGameStateLinks() { return g_links; }

// --- Records --------------------------------------------------------------------------------

void GameState::PlayerSetup::Construct() {
    const uint16_t keptLeagueBits = leagueBits & 0xC000;
    std::memset(this, 0, sizeof(*this));
    leagueBits = keptLeagueBits;
    characterId = 0xFF;
    for (PlayerSetupMember& member : members) {
        member.characterId = 0xFF;
        member.style = 0xFF;
        member.valueB = -1;
    }
}

void GameState::AdventureSession::Construct() {
    std::memset(bytes, 0, sizeof(bytes));
    const TeamData empty;
    std::memcpy(bytes + 1240, &empty, sizeof(empty));
    std::memcpy(bytes + 1928, &empty, sizeof(empty));
}

GameState::GameState() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    for (int32_t& id : matchSettings.bossIds) id = -1;
    for (PlayerSetup& setup : playerSetups) setup.Construct();
    specialSetup.Construct();
    for (PlayerSetup& setup : gameSetting8P.setups) setup.Construct();
    adventureSession.Construct();
    for (TeamData& team : teamTable.teams) team = TeamData();
    for (TeamData& team : teamTable.skillBattleTeams) team = TeamData();
}

constinit thread_local GameState* GameState::current_ = &g_processRecord;

void GameState::SetThreadRecord(GameState* record) { current_ = record != nullptr ? record : &g_processRecord; }

const GameState& GameState::Process() { return g_processRecord; }

GameState& GameState::MutableProcess() { return g_processRecord; }

void GameState::CopyFrom(const GameState& source) {
    if (&source != this) std::memcpy(static_cast<void*>(this), &source, sizeof(*this));
}

void GameState::Reset() {
    GameState& s = Record();
    s.slotCount = 0;
    for (UserSaveSlot& slot : s.slots) slot.userId = 0;
    ResetUserNames();

    std::memset(&s.matchSettings, 0, sizeof(s.matchSettings));
    s.matchSettings.gameKind = 1;
    s.matchSettings.leagueKind = -1;
    for (int32_t& id : s.matchSettings.bossIds) id = -1;
    s.matchSettings.gameIndex = 0;

    std::memset(s.playerSetups, 0, sizeof(s.playerSetups));
    std::memset(s.spareSetup, 0xFF, sizeof(s.spareSetup));
    std::memset(s.spareBlock, 0, sizeof(s.spareBlock));
    s.spareWord = 0;
    s.spareWord2 = 0;
    s.titleSession = {};
    s.networkSessionFlags = 0;
    s.networkSessionByte = 0;
    s.spareByte = 0;
    std::memset(&s.gameSetting8P, 0, sizeof(s.gameSetting8P));
}

void GameState::ResetUserNames() {
    const int32_t language = DataLanguage();
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        UserSaveSlot& slot = Record().slots[i];
        char16_t name[PlayerSetup::kNameLength] = {};
        FormatDefaultName(name, language, i + 1);
        CopyName(slot.name, name, kMaxNameUnits);
        CopyName(slot.secondName, name, kMaxNameUnits);
        slot.stateByte = 0;
    }
}

// --- Header ---------------------------------------------------------------------------------


void SetMatchSettings(const GameState::MatchSettings* settings) {
    if (settings != nullptr) Record().matchSettings = *settings;
}

uint8_t GetPlayerCount() { return Record().matchSettings.playerCount; }

void SetPlayerCount(uint8_t count) { Record().matchSettings.playerCount = count; }

uint8_t GetLocalPlayerIndex() { return Record().matchSettings.localPlayerIndex; }

uint32_t GetSpectatorsInSession() { return Record().matchSettings.spectatorCount; }

void SetSpectatorsInSession(uint32_t count) {
    GameState::MatchSettings settings = Record().matchSettings;
    settings.spectatorCount = count;
    SetMatchSettings(&settings);
}

bool IsLocalTwoPlayerVersus() {
    const GameState::MatchSettings& s = Record().matchSettings;
    return s.playContext == 0 && s.playerCount == 2;
}

bool IsGameKindOneFlag() {
    if (Record().matchSettings.gameKind != 1 || g_links.versusRuleSettings == nullptr) return false;
    const uint8_t* settings = g_links.versusRuleSettings();
    return settings != nullptr && settings[34] != 0;
}

// --- Setups ---------------------------------------------------------------------------------

GameState::PlayerSetup* GetPlayerSetup(const uint32_t* index) {
    return SetupAt(Record().playerSetups, GameState::kPlayerCount, index);
}

void SetPlayerSetup(const uint32_t* index, const GameState::PlayerSetup* setup) {
    if (setup != nullptr) *GetPlayerSetup(index) = *setup;
}

void SetPlayerName(const uint32_t* index, const char16_t* name, int32_t length) {
    CopyName(GetPlayerSetup(index)->name, name, NameLimit(length));
}

void SetPlayerSecondName(const uint32_t* index, const char16_t* name, int32_t length) {
    CopyName(GetPlayerSetup(index)->secondName, name, NameLimit(length));
}

GameState::PlayerSetup* GetSpecialPlayerSetup() { return &Record().specialSetup; }

void SetSpecialPlayerSetup(const GameState::PlayerSetup* setup) {
    if (setup != nullptr) Record().specialSetup = *setup;
}

GameState::GameSetting8P* GetGameSetting8P() { return &Record().gameSetting8P; }

void SetGameSetting8P(const GameState::GameSetting8P* setting) {
    if (setting != nullptr) Record().gameSetting8P = *setting;
}

GameState::PlayerSetup* GetPlayerSetup8P(const uint32_t* index) {
    return SetupAt(Record().gameSetting8P.setups, kPlayer8PCount, index);
}

void SetPlayerSetup8P(const uint32_t* index, const GameState::PlayerSetup* setup) {
    if (setup != nullptr) *GetPlayerSetup8P(index) = *setup;
}

void SetPlayer8PName(const uint32_t* index, const char16_t* name, int32_t length) {
    CopyName(GetPlayerSetup8P(index)->name, name, NameLimit(length));
}

void SetPlayer8PSecondName(const uint32_t* index, const char16_t* name, int32_t length) {
    CopyName(GetPlayerSetup8P(index)->secondName, name, NameLimit(length));
}

// --- Teams and sessions ---------------------------------------------------------------------

TeamData* GetTeamData(int32_t index) {
    GameState::TeamTable& table = Record().teamTable;
    if (index >= 0 && index < static_cast<int32_t>(GameState::kTeamCount)) return &table.teams[index];
    const int32_t skillIndex = index - static_cast<int32_t>(GameState::kTeamCount);
    if (skillIndex >= 0 && skillIndex < static_cast<int32_t>(GameState::kSkillBattleTeamCount)) {
        return &table.skillBattleTeams[skillIndex];
    }
    return &table.teams[0];
}

GameState::TeamTable* GetTeamDataTable() { return &Record().teamTable; }

void SetTeamDataTable(const GameState::TeamTable* source) {
    if (source == nullptr) return;
    GameState::TeamTable& table = Record().teamTable;
    for (uint32_t i = 0; i < GameState::kTeamCount; ++i) table.teams[i].CopyFromFull(source->teams[i]);
    for (uint32_t i = 0; i < GameState::kSkillBattleTeamCount; ++i) {
        table.skillBattleTeams[i].CopyFromFull(source->skillBattleTeams[i]);
    }
    table.word = source->word;
    std::memcpy(table.words, source->words, sizeof(table.words));
}

TeamData* GetSkillBattleSession() { return &Record().teamTable.skillBattleTeams[0]; }

GameState::AdventureSession* GetAdventureSession() { return &Record().adventureSession; }

GameState::SessionValue* GetSessionLessonState() { return &Record().lessonSession; }

void SetSessionLessonState(GameState::SessionValue value) { Record().lessonSession = value; }

GameState::SessionValue* GetSessionTitleState() { return &Record().titleSession; }

void SetSessionTitleState(GameState::SessionValue value) { Record().titleSession = value; }

uint16_t* GetNetworkSessionFlags() { return &Record().networkSessionFlags; }

uint32_t* GetMatchExtraFlags() { return &Record().matchExtraFlags; }

// --- Save blocks of the primary user --------------------------------------------------------

SaveMainBlock* GetPrimarySaveMain() { return &PrimarySlot().main; }

uint8_t* GetPrimarySaveProfile() { return PrimarySlot().main.profile; }

SaveNetworkBlock* GetPrimarySaveSecond() { return &PrimarySlot().network; }

SaveSystemBlock* GetPrimarySaveThird() { return &PrimarySlot().system; }

uint8_t* GetSaveOptionsBlock() { return PrimarySlot().main.options; }

GameKindSelection* GetGameKindSelection() {
    return &PrimarySlot().main.selections[GameKindSelectionIndex(Record().matchSettings.gameKind)];
}

AdventureStageProgress* GetAdventureProgress() { return PrimarySlot().main.stages; }

uint8_t* GetEndlessRecords() { return PrimarySlot().main.endlessRecords; }

uint8_t* GetUnlockFlags() { return PrimarySlot().main.unlockFlags; }

uint8_t* GetPlayStatistics() { return PrimarySlot().main.playStatistics; }

SavedSkillBattleTeam* GetSkillBattleProgress() { return PrimarySlot().main.savedTeams; }

uint8_t* GetSaveLessonBlock() { return PrimarySlot().main.lessonRecord; }

uint8_t* GetSaveLessonFlags() { return PrimarySlot().main.lessonFlags; }

uint32_t GetNetworkSettingValue(uint32_t kind) {
    if (kind >= SaveNetworkBlock::kSettingKinds) kind = 0;
    return PrimarySlot().network.settingA[SettingSlot(kind)];
}

uint32_t GetNetworkSettingValue2(uint32_t kind) {
    if (kind >= SaveNetworkBlock::kSettingKinds) kind = 0;
    return PrimarySlot().network.settingB[SettingSlot(kind)];
}

void SetNetworkSettingValue(uint32_t value, uint32_t kind) {
    if (kind < SaveNetworkBlock::kSettingKinds) PrimarySlot().network.settingA[SettingSlot(kind)] = value;
}

void SetNetworkSettingValue2(uint32_t value, uint32_t kind) {
    if (kind < SaveNetworkBlock::kSettingKinds) PrimarySlot().network.settingB[SettingSlot(kind)] = value;
}

uint32_t GetSpectatorCount() { return PrimarySlot().network.spectatorCount; }

void SetSpectatorCount(uint32_t count) {
    PrimarySlot().network.spectatorCount = std::min(count, kSpectatorCountLimit);
}

uint32_t GetZeroSpectatorMatches() { return PrimarySlot().network.zeroSpectatorMatches; }

void SetZeroSpectatorMatches(uint32_t count) {
    PrimarySlot().network.zeroSpectatorMatches = std::min(count, kZeroSpectatorMatchLimit);
}

// --- User slots -----------------------------------------------------------------------------

const char16_t* GetUserSaveName(uint32_t pad, uint8_t* state) {
    if (GameState::UserSaveSlot* slot = FindSlotOfPad(pad)) {
        if (state != nullptr) *state = slot->stateByte;
        return slot->name;
    }
    return pad < GameState::kSlotCount ? Record().slots[pad].name : kEmptyName;
}

const char16_t* GetPrimaryUserSaveName(uint8_t* state) { return GetUserSaveName(0, state); }

const char16_t* GetUserSaveSecondName(uint32_t pad) {
    if (GameState::UserSaveSlot* slot = FindSlotOfPad(pad)) return slot->secondName;
    return pad < GameState::kSlotCount ? Record().slots[pad].secondName : kEmptyName;
}

const char16_t* GetPrimaryUserSaveSecondName() { return GetUserSaveSecondName(0); }

void AddUserSaveSlot(const uint64_t* userId, uint8_t flag) {
    GameState& s = Record();
    if (s.slotCount >= GameState::kSlotCount) return;
    const uint64_t id = userId != nullptr ? *userId : 0;
    GameState::UserSaveSlot* free = nullptr;
    for (GameState::UserSaveSlot& slot : s.slots) {
        if (id != 0 && slot.userId == id) return;
        if (free == nullptr && slot.userId == 0) free = &slot;
    }
    if (free == nullptr) return;
    free->userId = id;
    free->flag = flag;
    char16_t name[GameState::PlayerSetup::kNameLength] = {};
    if (g_links.getUserDisplayName != nullptr &&
        g_links.getUserDisplayName(id, name, GameState::PlayerSetup::kNameLength)) {
        name[kMaxNameUnits] = 0;
        CopyName(free->name, name, kMaxNameUnits);
        CopyName(free->secondName, name, kMaxNameUnits);
    }
    free->takenByte = 0;
    ++s.slotCount;
}

void BackupPrimaryProfile() {
    for (auto& backup : Record().profileBackups) {
        std::memcpy(backup, PrimarySlot().main.profile, sizeof(backup));
    }
}
