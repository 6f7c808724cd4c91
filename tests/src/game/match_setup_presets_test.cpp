#include "src/game/match_setup_presets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "src/game/set_counter.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/game/unlock_data_manager.h"
#include "src/system/task_manager.h"

namespace {

uint32_t g_state = 1;
uint32_t Lcg(uint32_t n) {
    g_state = g_state * 1'103'515'245u + 12'345u;
    return (g_state >> 16) % n;
}

TEST(MatchSetupPresets, DemoShuffleMovesEveryCharacter) {
    for (uint32_t seed = 1; seed < 50; ++seed) {
        g_state = seed;
        const auto seats = MatchSetupPresets::ShuffleDemoCharacters(&Lcg);
        std::set<uint8_t> distinct(seats.begin(), seats.end());
        EXPECT_EQ(distinct.size(), 4u);
        for (uint8_t seat = 0; seat < 4; ++seat) EXPECT_NE(seats[seat], seat) << "seed " << seed;
    }
}

TEST(MatchSetupPresets, DemoMatchSeatsAreComputers) {
    g_state = 7;
    MatchSetupPresets::SetupDemoMatch(2, &Lcg);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 3);
    EXPECT_EQ(state.matchSettings.gameKind, 9);
    EXPECT_EQ(state.matchSettings.playerCount, 2);
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const GameState::PlayerSetup& setup = state.playerSetups[seat];
        EXPECT_EQ((setup.control >> 3) & 0xF, seat + 1);
        EXPECT_TRUE(setup.control & 2);
        const uint32_t level = (setup.gumoLevel >> 2) & 0xF;
        EXPECT_GE(level, 5u);
        EXPECT_LE(level, 7u);
        EXPECT_GE(setup.klotLevel & 0x3FFF, 5);
        EXPECT_LE(setup.klotLevel & 0x3FFF, 7);
    }
}

constexpr uint16_t kComputerBits = 0xF << 3;

uint32_t ComputerOf(uint32_t seat) { return (GameState::Get().playerSetups[seat].control & kComputerBits) >> 3; }

TEST(MatchSetupPresets, LocalMatchMakesEverySeatAfterTheUserAComputerOfItsNumber) {
    GameState::Reset();
    GetPrimarySaveMain()->options[0] = 12;  // the primary user's favourite character
    MatchSetupPresets::SetLocalMatchSetup(11, 4, nullptr);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 0);
    EXPECT_EQ(state.matchSettings.gameKind, 11);
    EXPECT_EQ(state.matchSettings.playerCount, 4);
    EXPECT_EQ(state.playerSetups[0].characterId, 12);
    EXPECT_EQ(ComputerOf(0), 0u);
    const uint8_t table[4] = {0, 17, 6, 16};
    for (uint32_t seat = 1; seat < 4; ++seat) {
        EXPECT_EQ(ComputerOf(seat), seat);
        EXPECT_EQ(state.playerSetups[seat].characterId, table[seat]);
    }
    GameState::Reset();
}

struct SoloCase {
    uint32_t count;
    uint32_t computers;
    std::array<uint32_t, 4> computerOfSeat;
};
class SoloSetupTest : public ::testing::TestWithParam<SoloCase> {};

TEST_P(SoloSetupTest, OnlyTheLastSeatsAreComputers) {
    GameState::Reset();
    MatchSetupPresets::SeatOptionFlags flags{0, 1, 0, 0};
    MatchSetupPresets::SetMatchSetupKind1(1, GetParam().count, GetParam().computers, &flags);
    EXPECT_EQ(GameState::Get().matchSettings.playContext, 1);
    for (uint32_t seat = 0; seat < 4; ++seat) EXPECT_EQ(ComputerOf(seat), GetParam().computerOfSeat[seat]) << seat;
    EXPECT_NE(GameState::Get().playerSetups[1].klotLevel & 0x4000, 0) << "seat 1's option flag";
    GameState::Reset();
}

INSTANTIATE_TEST_SUITE_P(Table, SoloSetupTest,
                         ::testing::Values(SoloCase{2, 1, {0, 1, 0, 0}}, SoloCase{2, 0, {0, 0, 0, 0}},
                                           SoloCase{4, 2, {0, 0, 2, 3}}, SoloCase{3, 9, {0, 1, 2, 0}}));

TEST(MatchSetupPresets, PresetsClearTheSetCountersMirror) {
    TaskManager::Init();
    GameState::Reset();
    SetCounter::ClearMirrors();
    {
        SetCounter counter(nullptr, 2);
        counter.SetWins(1, 2);
        counter.StoreToMirror();
    }
    MatchSetupPresets::SetMatchSetupKind2(0);
    SetCounter counter(nullptr, 2);
    counter.LoadFromMirror();
    EXPECT_EQ(counter.GetWins(1), 0);
    EXPECT_EQ(GameState::Get().matchSettings.playContext, 2);
    EXPECT_EQ(ComputerOf(1), 1u);
    EXPECT_EQ(GameState::Get().playerSetups[1].characterId, 1);
    EXPECT_NE(GameState::Get().playerSetups[1].control & 0x200, 0) << "the second-seat marker";
    GameState::Reset();
}

// The presets that write the seats and header without levels or from their own tables.
struct TableSetupCase {
    const char* name;
    void (*write)();
    int32_t playContext;
    int32_t gameKind;
    uint32_t playerCount;
    std::array<uint8_t, 4> characters;
    std::array<uint32_t, 4> computerOfSeat;
    bool levels;
};
class TableSetupTest : public ::testing::TestWithParam<TableSetupCase> {};

TEST_P(TableSetupTest, WritesItsHeaderAndSeats) {
    GameState::Reset();
    GetPrimarySaveMain()->options[0] = 12;
    GetParam().write();
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, GetParam().playContext);
    EXPECT_EQ(state.matchSettings.gameKind, GetParam().gameKind);
    EXPECT_EQ(state.matchSettings.playerCount, GetParam().playerCount);
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const GameState::PlayerSetup& setup = state.playerSetups[seat];
        EXPECT_EQ(setup.characterId, GetParam().characters[seat]) << seat;
        EXPECT_EQ(ComputerOf(seat), GetParam().computerOfSeat[seat]) << seat;
        if (!GetParam().levels) {
            EXPECT_EQ(setup.gumoLevel, 0) << seat;
        }
    }
    GameState::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Presets, TableSetupTest,
    ::testing::Values(
        TableSetupCase{"Kind5", [] { MatchSetupPresets::SetMatchSetupKind5(3, 4, 1); }, 5, 3, 4, {12, 17, 6, 16},
                       {0, 0, 0, 3}, false},
        TableSetupCase{"Kind6", [] { MatchSetupPresets::SetMatchSetupKind6(1, 2, 3, 1, 2); }, 6, 2, 3,
                       {12, 17, 6, 0}, {0, 1, 2, 0}, false},
        TableSetupCase{"OnlineRoom", [] { MatchSetupPresets::SetMatchSetupKind1Online(1, 4, 2); }, 1, 1, 4,
                       {6, 17, 0, 1}, {0, 0, 0, 0}, true},
        TableSetupCase{"OnlinePair", [] { MatchSetupPresets::SetOnlinePairSetup(1, 1); }, 1, 6, 2, {6, 17, 6, 6},
                       {0, 0, 0, 0}, true}),
    [](const ::testing::TestParamInfo<TableSetupCase>& info) { return std::string(info.param.name); });

TEST(MatchSetupPresets, LinkedPresetsNameTheLocalPlayer) {
    GameState::Reset();
    MatchSetupPresets::SetMatchSetupKind6(1, 2, 2, 1, 1);
    EXPECT_EQ(GameState::Get().matchSettings.link, 1);
    EXPECT_EQ(GameState::Get().matchSettings.localPlayerIndex, 1);
    EXPECT_EQ(GameState::Get().matchSettings.localNetworkSlot, 1);
    EXPECT_EQ(std::u16string(GameState::Get().playerSetups[0].name), std::u16string(GetPrimaryUserSaveName(nullptr)));
    EXPECT_NE(GameState::Get().playerSetups[0].name[0], 0);
    MatchSetupPresets::SetMatchSetupKind1Online(0, 2, 1);
    EXPECT_EQ(GameState::Get().matchSettings.link, 0);
    EXPECT_EQ(GameState::Get().matchSettings.localPlayerIndex, 0) << "off a link the local index is 0";
    EXPECT_EQ(GameState::Get().playerSetups[0].control, 0) << "online seats carry no flags";
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    for (int32_t& word : settings.bossIds) word = 5;
    settings.gameIndex = 3;
    MatchSetupPresets::SetOnlinePairSetup(1, 1);
    for (uint32_t word = 0; word < 8; ++word) EXPECT_EQ(settings.bossIds[word], -1) << word;
    EXPECT_EQ(settings.bossIds[8], 5) << "the words after the pair's are kept";
    EXPECT_EQ(settings.gameIndex, 0u);
    GameState::Reset();
}

TEST(MatchSetupPresets, EightPlayersLiveInTheirOwnBlock) {
    GameState::Reset();
    MatchSetupPresets::SetEightPlayerSetup(1, 6, 2);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 4);
    EXPECT_EQ(state.matchSettings.playerCount, 2);
    const GameState::GameSetting8P& block = state.gameSetting8P;
    EXPECT_EQ(block.playerCount, 6);
    EXPECT_EQ(block.computerCount, 2);
    const uint8_t characters[8] = {0, 17, 6, 16, 3, 14, 2, 13};
    for (uint32_t seat = 0; seat < 8; ++seat) {
        const GameState::PlayerSetup& setup = block.setups[seat];
        EXPECT_EQ(setup.characterId, characters[seat]) << seat;
        const uint32_t computer = (setup.control & kComputerBits) >> 3;
        EXPECT_EQ(computer, seat == 4 || seat == 5 ? seat : 0u) << seat;
        EXPECT_EQ((setup.control & 2) != 0, seat < 6) << seat;
    }
    GameState::Reset();
}

struct LessonCase {
    uint8_t lessonKind;
    uint8_t skillBattleFlag;
    int32_t gameKind;
    uint16_t optionWord;
};
class LessonSetupTest : public ::testing::TestWithParam<LessonCase> {};

TEST_P(LessonSetupTest, TheLessonKindPicksTheGameAndOption) {
    GameState::Reset();
    SetCounter::ClearMirrors();
    GameState::SessionValue session{};
    std::memcpy(&session, &GetParam().lessonKind, 1);
    SetSessionLessonState(session);
    GetSkillBattleSession()->teamFlag = GetParam().skillBattleFlag;
    MatchSetupPresets::SetLessonMatchSetup();
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 7);
    EXPECT_EQ(state.matchSettings.gameKind, GetParam().gameKind);
    EXPECT_EQ(state.matchSettings.playerCount, 1);
    EXPECT_EQ(state.playerSetups[0].characterId, 0xFF);
    EXPECT_EQ(state.playerSetups[0].klotLevel, GetParam().optionWord);
    GameState::Reset();
}

INSTANTIATE_TEST_SUITE_P(Table, LessonSetupTest,
                         ::testing::Values(LessonCase{0, 1, 0, 0}, LessonCase{1, 0, 9, 0}, LessonCase{2, 0, 12, 0x4000},
                                           LessonCase{3, 0, 5, 0}, LessonCase{3, 1, 5, 0x4000},
                                           LessonCase{9, 0, 0, 0}));

TEST(MatchSetupPresets, NamesComeFromThePadsUsersAndComputersAreCounted) {
    GameState::Reset();
    GameState::PlayerSetup* seats = GameState::Get().playerSetups;
    seats[0].padIndex = 2;
    seats[1].control = 1u << 3;
    seats[1].name[0] = u'x';
    seats[3].padIndex = 1;
    MatchSetupPresets::AssignPlayerNames();
    const std::u16string padTwo = GetUserSaveName(2, nullptr);
    ASSERT_FALSE(padTwo.empty());
    EXPECT_EQ(std::u16string(seats[0].name), padTwo);
    EXPECT_EQ(std::u16string(seats[0].secondName), std::u16string(GetUserSaveSecondName(2)));
    EXPECT_EQ(std::u16string(seats[3].name), std::u16string(GetUserSaveName(1, nullptr)));
    // A computer's name is its "com_numNN" text, none without the texts loaded.
    EXPECT_EQ(seats[1].name[0], 0);
    GameState::Reset();
}

// The primary user's league records, as the network block keeps them: rating, league
// byte, games played and the profile byte.
void StoreLeague(SaveNetworkBlock* network, uint32_t rule, uint16_t rating, uint8_t leagueByte, uint16_t games,
                 uint8_t profile) {
    LeagueRecord& record = network->leagues[rule];
    record.rating = rating;
    record.grade = leagueByte;
    record.value4 = games;
    record.value6 = profile;
}

struct ProfileCase {
    const char* name;
    int32_t leagueKind;
    uint16_t rating;        // of the record taken
    uint16_t games;
    uint8_t profile;
    uint16_t ruleBits;      // bits 3 and 4 of the league word
    uint32_t settingKind;   // the network settings' kind
};

// Seat 0 carries the league record of the match's league kind, or without one the best rated
// of the first three (the fourth is never the default), with its rule and region and the
// network settings of the rule's kind.
TEST(MatchSetupPresets, TheLocalProfileTakesTheLeagueRecordOfTheMatch) {
    const ProfileCase cases[] = {
        {"league kind 2", 2, 1300, 22, 7, 2u << 3, 2},
        {"league kind 0", 0, 1100, 11, 5, 0, 0},
        {"no league kind: the best of the first three", -1, 1300, 22, 7, 2u << 3, 2},
    };
    for (const ProfileCase& test : cases) {
        SCOPED_TRACE(test.name);
        GameState::Reset();
        SaveNetworkBlock* network = GetPrimarySaveSecond();
        ASSERT_NE(network, nullptr);
        StoreLeague(network, 0, 1100, 0, 11, 5);
        StoreLeague(network, 1, 900, 0, 9, 3);
        StoreLeague(network, 2, 1300, 0, 22, 7);
        StoreLeague(network, 3, 2000, 0, 99, 9);
        network->region[0] = 0;
        network->region[1] = 42;
        for (uint32_t kind = 0; kind < 3; ++kind) {
            SetNetworkSettingValue(100 + kind, kind);
            SetNetworkSettingValue2(200 + kind, kind);
        }
        GameState::Get().matchSettings.leagueKind = test.leagueKind;
        MatchSetupPresets::ApplyPrimaryOnlineProfile();
        const GameState::PlayerSetup& seat = GameState::Get().playerSetups[0];
        EXPECT_EQ(seat.rating, test.rating);
        EXPECT_EQ(seat.leagueValue, test.games);
        EXPECT_EQ(seat.leagueByte, test.profile);
        EXPECT_EQ(seat.leagueBits & (3u << 3), test.ruleBits);
        EXPECT_EQ(seat.regionCode, 42);
        EXPECT_EQ(seat.networkValueA, 100 + test.settingKind);
        EXPECT_EQ(seat.networkValueB, 200 + test.settingKind);
    }
    GameState::Reset();
}

}  // namespace
