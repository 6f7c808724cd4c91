#include "src/game/state/game_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "src/game/state/game_state_links.h"
#include "src/system/random.h"

namespace {

std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"<null>"; }

// Every test starts from a reset record with no links and leaves none behind.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetGameStateLinks(GameStateLinks{});
        GameState::Reset();
    }
    void TearDown() override {
        SetGameStateLinks(GameStateLinks{});
        GameState::Reset();
    }
};

TEST_F(GameStateTest, ResetGivesTheStartingHeaderAndFreeSlots) {
    GameState::MatchSettings* settings = GetGameState();
    settings->gameKind = 9;
    settings->leagueKind = 2;
    settings->bossIds[4] = 17;
    settings->playerCount = 3;
    const uint64_t user = 77;
    AddUserSaveSlot(&user, 1);

    GameState::Reset();

    EXPECT_EQ(settings->gameKind, 1);
    EXPECT_EQ(settings->leagueKind, -1);
    for (int32_t id : settings->bossIds) EXPECT_EQ(id, -1);
    EXPECT_EQ(settings->playerCount, 0);
    EXPECT_EQ(settings->playContext, 0);
    EXPECT_EQ(settings->gameIndex, 0u);
    EXPECT_EQ(GameState::Get().slotCount, 0u);
    for (const GameState::UserSaveSlot& slot : GameState::Get().slots) EXPECT_EQ(slot.userId, 0u);
    EXPECT_EQ(Text(GameState::Get().slots[0].name), u"1P");
    EXPECT_EQ(Text(GameState::Get().slots[3].secondName), u"4P");
    for (uint8_t byte : GameState::Get().spareSetup) EXPECT_EQ(byte, 0xFF);
}

TEST_F(GameStateTest, ResetClearsTheSetupsButKeepsTheSpecialSetupAndSaveBlocks) {
    const uint32_t index = 2;
    GetPlayerSetup(&index)->control = 0x1234;
    GetSpecialPlayerSetup()->characterId = 9;
    GetPrimarySaveMain()->initialised = 1;
    GetGameSetting8P()->playerCount = 8;
    *GetMatchExtraFlags() = 1;

    GameState::Reset();

    EXPECT_EQ(GetPlayerSetup(&index)->control, 0);
    EXPECT_EQ(GetPlayerSetup(&index)->characterId, 0);
    EXPECT_EQ(GetSpecialPlayerSetup()->characterId, 9);
    EXPECT_EQ(GetPrimarySaveMain()->initialised, 1);
    EXPECT_EQ(GetGameSetting8P()->playerCount, 0);
    EXPECT_EQ(*GetMatchExtraFlags(), 1u);
    GetSpecialPlayerSetup()->Construct();
    GetPrimarySaveMain()->initialised = 0;
    *GetMatchExtraFlags() = 0;
}

struct NameCase {
    int32_t dataLanguage;
    const char16_t* first;
    const char16_t* fourth;
};
class DefaultNameTest : public GameStateTest, public ::testing::WithParamInterface<NameCase> {};

int32_t g_language = 1;
int32_t Language() { return g_language; }

TEST_P(DefaultNameTest, FollowsTheDataLanguage) {
    g_language = GetParam().dataLanguage;
    GameStateLinks links;
    links.dataLanguage = &Language;
    SetGameStateLinks(links);
    GameState::Reset();
    EXPECT_EQ(Text(GameState::Get().slots[0].name), GetParam().first);
    EXPECT_EQ(Text(GameState::Get().slots[3].name), GetParam().fourth);
    EXPECT_EQ(Text(GameState::Get().slots[3].secondName), GetParam().fourth);
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultNameTest,
                         ::testing::Values(NameCase{0, u"1P", u"4P"}, NameCase{1, u"1P", u"4P"},
                                           NameCase{4, u"J1", u"J4"}, NameCase{5, u"G1", u"G4"},
                                           NameCase{6, u"S1", u"S4"}, NameCase{7, u"J1", u"J4"},
                                           NameCase{8, u"1P", u"4P"}));

TEST(GameStateRecordTest, ConstructionGivesTheSetupTeamAndSessionDefaults) {
    auto state = std::make_unique<GameState>();
    for (int32_t id : state->matchSettings.bossIds) EXPECT_EQ(id, -1);
    const GameState::PlayerSetup& setup = state->gameSetting8P.setups[7];
    EXPECT_EQ(setup.characterId, 0xFF);
    EXPECT_EQ(setup.members[2].characterId, 0xFF);
    EXPECT_EQ(setup.members[2].style, 0xFF);
    EXPECT_EQ(setup.members[2].valueB, -1);
    EXPECT_EQ(setup.teamData, nullptr);
    EXPECT_EQ(state->specialSetup.characterId, 0xFF);

    const TeamData& team = state->teamTable.skillBattleTeams[2];
    const auto* bytes = reinterpret_cast<const uint8_t*>(&team);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(bytes[i], i % 3 == 0 ? 0xFF : 0x00) << "byte " << i;
    EXPECT_EQ(team.itemCards[3].cardId, ItemCardData::kNoCard);
    EXPECT_EQ(team.byte672, 0xFF);

    // The story session holds two empty teams at fixed places.
    const uint8_t* session = state->adventureSession.bytes;
    EXPECT_EQ(session[1240], 0xFF);
    EXPECT_EQ(session[1928 + 9], 0xFF);
    EXPECT_EQ(session[1928 + 672], 0xFF);
}

TEST_F(GameStateTest, SetupLeagueBitsAboveThirteenSurviveConstruction) {
    GameState::PlayerSetup setup{};
    setup.leagueBits = 0xFFFF;
    setup.Construct();
    EXPECT_EQ(setup.leagueBits, 0xC000);
}

struct PlayerNameCase {
    int32_t length;
    size_t copied;
};
class PlayerNameTest : public GameStateTest, public ::testing::WithParamInterface<PlayerNameCase> {};

TEST_P(PlayerNameTest, CopiesAtMostSeventeenUnitsAndKeepsTheTerminator) {
    const char16_t* longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const uint32_t index = 1;
    SetPlayerName(&index, u"zzzzzzzzzzzzzzzzz", 17);
    SetPlayerName(&index, longName, GetParam().length);
    SetPlayerSecondName(&index, longName, GetParam().length);
    const GameState::PlayerSetup* setup = GetPlayerSetup(&index);
    EXPECT_EQ(Text(setup->name), std::u16string(longName, GetParam().copied));
    EXPECT_EQ(Text(setup->secondName), std::u16string(longName, GetParam().copied));
    EXPECT_EQ(setup->name[17], 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PlayerNameTest,
                         ::testing::Values(PlayerNameCase{0, 17}, PlayerNameCase{-3, 17},
                                           PlayerNameCase{30, 17}, PlayerNameCase{17, 17},
                                           PlayerNameCase{3, 3}));

TEST_F(GameStateTest, PlayerNameStopsAtTheEndOfAShortText) {
    const uint32_t index = 0;
    SetPlayerName(&index, u"Ann", 17);
    EXPECT_EQ(Text(GetPlayerSetup(&index)->name), u"Ann");
    const uint32_t seat8 = 6;
    SetPlayer8PSecondName(&seat8, u"Bo", 0);
    EXPECT_EQ(Text(GetPlayerSetup8P(&seat8)->secondName), u"Bo");
}

bool DisplayName(uint64_t user, char16_t* name, uint32_t capacity) {
    if (user != 42) return false;
    const char16_t* text = u"AVeryLongDisplayNameIndeed";
    uint32_t i = 0;
    for (; i + 1 < capacity && text[i] != 0; ++i) name[i] = text[i];
    name[i] = 0;
    return true;
}

TEST_F(GameStateTest, AddUserSaveSlotTakesOneSlotPerUserAndAtMostFour) {
    GameStateLinks links;
    links.getUserDisplayName = &DisplayName;
    SetGameStateLinks(links);

    const uint64_t user = 42;
    AddUserSaveSlot(&user, 1);
    AddUserSaveSlot(&user, 0);
    EXPECT_EQ(GameState::Get().slotCount, 1u);
    EXPECT_EQ(GameState::Get().slots[0].flag, 1);
    EXPECT_EQ(Text(GameState::Get().slots[0].name), u"AVeryLongDisplayN");
    EXPECT_EQ(Text(GameState::Get().slots[0].secondName), u"AVeryLongDisplayN");

    for (uint64_t other = 100; other < 105; ++other) AddUserSaveSlot(&other, 0);
    EXPECT_EQ(GameState::Get().slotCount, 4u);
    EXPECT_EQ(GameState::Get().slots[3].userId, 102u);
    // Users unknown to the user list keep the default names.
    EXPECT_EQ(Text(GameState::Get().slots[1].name), u"2P");
}

uint64_t UserOnPad(uint32_t pad) { return pad == 1 ? 500 : 0; }

TEST_F(GameStateTest, SaveNamesAreFoundThroughThePadsUser) {
    GameStateLinks links;
    links.findUserByPad = &UserOnPad;
    SetGameStateLinks(links);
    for (uint64_t user : {uint64_t{300}, uint64_t{400}, uint64_t{500}}) AddUserSaveSlot(&user, 0);
    GameState::Get().slots[2].stateByte = 7;
    GameState::Get().slots[3].stateByte = 3;

    uint8_t state = 0;
    EXPECT_EQ(Text(GetUserSaveName(1, &state)), u"3P");
    EXPECT_EQ(state, 7);
    // No user on the pad: the first free slot answers.
    EXPECT_EQ(Text(GetUserSaveName(2, &state)), u"4P");
    EXPECT_EQ(state, 3);
    EXPECT_EQ(Text(GetUserSaveSecondName(0)), u"4P");
}

TEST_F(GameStateTest, PadsWithoutASlotFallBackToTheirOwnSlotOrNothing) {
    for (uint64_t user = 1; user <= 4; ++user) AddUserSaveSlot(&user, 0);
    uint8_t state = 99;
    EXPECT_EQ(Text(GetUserSaveName(2, &state)), u"3P");
    EXPECT_EQ(state, 99);
    EXPECT_EQ(Text(GetUserSaveName(5, &state)), u"");
    EXPECT_EQ(Text(GetUserSaveSecondName(9)), u"");
    EXPECT_EQ(Text(GetPrimaryUserSaveName(nullptr)), u"1P");
}

TEST_F(GameStateTest, SpectatorTotalsSaturate) {
    SetSpectatorCount(12000000);
    EXPECT_EQ(GetSpectatorCount(), 9999999u);
    SetSpectatorCount(12);
    EXPECT_EQ(GetSpectatorCount(), 12u);
    SetZeroSpectatorMatches(11);
    EXPECT_EQ(GetZeroSpectatorMatches(), 10u);
    SetZeroSpectatorMatches(3);
    EXPECT_EQ(GetZeroSpectatorMatches(), 3u);
    SetSpectatorCount(0);
    SetZeroSpectatorMatches(0);
}

TEST_F(GameStateTest, SpectatorsInSessionChangeOnlyThatWord) {
    GetGameState()->gameKind = 5;
    SetSpectatorsInSession(31);
    EXPECT_EQ(GetSpectatorsInSession(), 31u);
    EXPECT_EQ(GetGameState()->gameKind, 5);
}

uint32_t WordAt(const void* block, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(block) + offset, sizeof(value));
    return value;
}

TEST_F(GameStateTest, NetworkSettingKindFourIsStoredAfterKindsFiveAndSix) {
    for (uint32_t kind = 0; kind < 10; ++kind) {
        SetNetworkSettingValue(100 + kind, kind);
        SetNetworkSettingValue2(200 + kind, kind);
    }
    const SaveNetworkBlock* block = GetPrimarySaveSecond();
    EXPECT_EQ(WordAt(block, 32), 104u);
    EXPECT_EQ(WordAt(block, 24), 105u);
    EXPECT_EQ(WordAt(block, 28), 106u);
    EXPECT_EQ(WordAt(block, 48 + 24), 204u);
    EXPECT_EQ(GetNetworkSettingValue(4), 104u);
    EXPECT_EQ(GetNetworkSettingValue2(5), 205u);
    // Other kinds read kind 0 and write nothing.
    EXPECT_EQ(GetNetworkSettingValue(10), 100u);
    SetNetworkSettingValue(999, 10);
    SetNetworkSettingValue2(999, 77);
    for (uint32_t kind = 0; kind < 10; ++kind) {
        EXPECT_EQ(GetNetworkSettingValue(kind), 100 + kind);
        EXPECT_EQ(GetNetworkSettingValue2(kind), 200 + kind);
    }
    InitSaveSecondBlock(GetPrimarySaveSecond());
}

TEST_F(GameStateTest, GameKindSelectionFollowsTheCurrentKind) {
    SaveMainBlock* main = GetPrimarySaveMain();
    GetGameState()->gameKind = 8;
    EXPECT_EQ(GetGameKindSelection(), &main->selections[2]);
    GetGameState()->gameKind = 6;
    EXPECT_EQ(GetGameKindSelection(), &main->selections[12]);
    GetGameState()->gameKind = 14;
    EXPECT_EQ(GetGameKindSelection(), &main->selections[11]);
}

TEST_F(GameStateTest, TeamTableCopiesTeamsWithTheirValues) {
    auto source = std::make_unique<GameState::TeamTable>();
    source->teams[3].heads[1].characterId = 12;
    source->teams[3].itemCards[2].cardId = 205;
    source->teams[3].teamLevel = 99;
    source->teams[3].values[4] = 0x1234;
    source->skillBattleTeams[1].voice = 5;
    source->word = 9;
    source->words[3] = 0x1122334455667788ull;

    SetTeamDataTable(source.get());

    EXPECT_EQ(GetTeamData(3)->heads[1].characterId, 12);
    EXPECT_EQ(GetTeamData(3)->itemCards[2].cardId, 205);
    EXPECT_EQ(GetTeamData(3)->teamLevel, 99);
    EXPECT_EQ(GetTeamData(3)->values[4], 0x1234);
    EXPECT_EQ(GetTeamData(9)->voice, 5);
    EXPECT_EQ(GetTeamDataTable()->word, 9u);
    EXPECT_EQ(GetTeamDataTable()->words[3], 0x1122334455667788ull);
    EXPECT_EQ(GetSkillBattleSession(), GetTeamData(8));

    const auto empty = std::make_unique<GameState::TeamTable>();
    SetTeamDataTable(empty.get());
    GetTeamDataTable()->word = 0;
}

TEST(TeamDataTest, PlainCopyLeavesTheTeamValuesAlone) {
    TeamData source;
    source.heads[0].characterId = 4;
    source.teamFlag = 1;
    source.values[0] = 77;
    source.voice = 3;
    TeamData target;
    target.CopyFrom(source);
    EXPECT_EQ(target.heads[0].characterId, 4);
    EXPECT_EQ(target.teamFlag, 1);
    EXPECT_EQ(target.values[0], 0);
    EXPECT_EQ(target.voice, 0);
    target.CopyFromFull(source);
    EXPECT_EQ(target.values[0], 77);
    EXPECT_EQ(target.voice, 3);
}

TEST_F(GameStateTest, ProfileBackupsCopyThePrimaryProfile) {
    std::memset(GetPrimarySaveProfile(), 0x5A, 64);
    BackupPrimaryProfile();
    for (const auto& backup : GameState::Get().profileBackups) {
        for (uint8_t byte : backup) EXPECT_EQ(byte, 0x5A);
    }
    std::memset(GetPrimarySaveProfile(), 0, 64);
    BackupPrimaryProfile();
}

TEST_F(GameStateTest, LocalTwoPlayerVersusNeedsContextZeroAndTwoPlayers) {
    GetGameState()->playContext = 0;
    SetPlayerCount(2);
    EXPECT_TRUE(IsLocalTwoPlayerVersus());
    SetPlayerCount(3);
    EXPECT_FALSE(IsLocalTwoPlayerVersus());
    SetPlayerCount(2);
    GetGameState()->playContext = 1;
    EXPECT_FALSE(IsLocalTwoPlayerVersus());
}

uint8_t g_versusSettings[64] = {};
const uint8_t* VersusSettings() { return g_versusSettings; }

TEST_F(GameStateTest, GameKindOneFlagReadsTheVersusRules) {
    EXPECT_FALSE(IsGameKindOneFlag());
    GameStateLinks links;
    links.versusRuleSettings = &VersusSettings;
    SetGameStateLinks(links);
    g_versusSettings[34] = 1;
    EXPECT_TRUE(IsGameKindOneFlag());
    GetGameState()->gameKind = 2;
    EXPECT_FALSE(IsGameKindOneFlag());
    g_versusSettings[34] = 0;
}

}  // namespace
