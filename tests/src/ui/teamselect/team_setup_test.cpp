#include "src/ui/teamselect/team_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/network/wire.h"

namespace app::ui::teamselect {
namespace {

namespace online = platform::online;

// A team whose every field the record carries holds a value of its own.
TeamData MakeDistinctTeam() {
    TeamData team;
    for (uint8_t m = 0; m < TeamData::kMemberCount; ++m) {
        team.heads[m] = {static_cast<uint8_t>(3 + m * 7), static_cast<uint8_t>(10 + m), static_cast<uint8_t>(m & 1)};
        team.extras[m] = {static_cast<uint8_t>(20 + m), static_cast<uint8_t>(m), static_cast<uint8_t>(2 - m)};
    }
    for (uint32_t c = 0; c < TeamData::kItemCardCount; ++c) {
        ItemCardData& card = team.itemCards[c];
        card.level = static_cast<uint8_t>(c + 1);
        card.categoryType = static_cast<uint8_t>(c + 2);
        card.baseValue = static_cast<uint8_t>(40 + c);
        card.bonusFlag = static_cast<uint8_t>(c & 1);
        card.isValid = 1;
        card.index = static_cast<uint8_t>(90 + c);
        for (uint32_t k = 0; k < ItemCardData::kSkillCount; ++k) {
            card.skills[k].skillType = static_cast<uint8_t>(7 + c + k);
            card.skills[k].value = 1.5f * static_cast<float>(c * 10 + k);
        }
    }
    StyleOf(team) = 1;
    team.teamLevel = 57;
    for (uint16_t i = 0; i < 5; ++i) team.values[i] = static_cast<uint16_t>(1000 + 111 * i);
    SetSavedTeamIndex(team, 4);
    ControlTypeOf(team) = 6;
    return team;
}

void ExpectSameCarriedFields(const TeamData& got, const TeamData& sent) {
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        EXPECT_EQ(got.heads[m].characterId, sent.heads[m].characterId) << "member " << m;
        EXPECT_EQ(got.heads[m].level, sent.heads[m].level) << "member " << m;
        EXPECT_EQ(got.heads[m].flags, sent.heads[m].flags) << "member " << m;
        EXPECT_EQ(got.extras[m].style, sent.extras[m].style) << "skill " << m;
        EXPECT_EQ(got.extras[m].valueA, sent.extras[m].valueA) << "skill " << m;
        EXPECT_EQ(got.extras[m].valueD, sent.extras[m].valueD) << "skill " << m;
    }
    for (uint32_t c = 0; c < TeamData::kItemCardCount; ++c) {
        const ItemCardData& a = got.itemCards[c];
        const ItemCardData& b = sent.itemCards[c];
        EXPECT_EQ(std::memcmp(&a.level, &b.level, 6), 0) << "card " << c << " head";
        for (uint32_t k = 0; k < ItemCardData::kSkillCount; ++k) {
            EXPECT_EQ(a.skills[k].skillType, b.skills[k].skillType) << "card " << c << " skill " << k;
            EXPECT_EQ(a.skills[k].value, b.skills[k].value) << "card " << c << " skill " << k;
        }
    }
    EXPECT_EQ(StyleOf(got), StyleOf(sent));
    EXPECT_EQ(got.teamLevel, sent.teamLevel);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(got.values[i], sent.values[i]) << "status " << i;
}

class TeamSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        GameState::TeamTable table = *GetTeamDataTable();
        ResetTeamTable(table);
        SetTeamDataTable(&table);
    }
};

TEST_F(TeamSetupTest, TheTeamRecordHasItsSizeAndOffsetsAndComesBackWhole) {
    const TeamData sent = MakeDistinctTeam();
    const TeamRecordMessage message = BuildTeamRecordMessage(sent);
    ASSERT_EQ(message.size(), 200u);
    EXPECT_EQ(net::wire::GetU16(message.data()), 8u);
    EXPECT_EQ(net::wire::GetU16(message.data() + 2), 196u);
    const uint8_t* payload = message.data() + 4;
    EXPECT_EQ(payload[0], sent.heads[0].characterId);
    EXPECT_EQ(payload[9], sent.extras[0].style);
    EXPECT_EQ(payload[18], sent.itemCards[0].level) << "card heads start at 18, level first";
    EXPECT_EQ(payload[19], sent.itemCards[0].categoryType);
    EXPECT_EQ(payload[42], sent.itemCards[0].skills[0].skillType);
    EXPECT_EQ(payload[70], 0);
    EXPECT_EQ(payload[71], 0);
    float value = 0;
    const uint32_t word = net::wire::GetU32(payload + 72 + 4 * 8);  // card 1, skill 1
    std::memcpy(&value, &word, sizeof value);
    EXPECT_EQ(value, sent.itemCards[1].skills[1].value);
    EXPECT_EQ(payload[184], 1);
    EXPECT_EQ(payload[185], 57);
    EXPECT_EQ(net::wire::GetU16(payload + 186), 1000u);

    TeamData got;
    ASSERT_TRUE(ReadTeamRecordMessage(message.data(), kTeamRecordMessageSize, &got));
    ExpectSameCarriedFields(got, sent);
    EXPECT_EQ(SavedTeamIndexOf(got), -1) << "a received team is no saved team of this machine";
    EXPECT_EQ(ControlTypeOf(got), 0);
    EXPECT_EQ(ReceivedOf(got), 1);
}

TEST_F(TeamSetupTest, AMalformedTeamRecordIsRefusedAndStoresNothing) {
    const TeamRecordMessage good = BuildTeamRecordMessage(MakeDistinctTeam());
    struct Case {
        const char* what;
        uint32_t length;
        uint32_t patchOffset;
        uint8_t patchValue;
    };
    const Case cases[] = {
        {"short", 199, 0, 8},
        {"long", 200, 0, 8},  // sent with one more byte below
        {"another type", 200, 0, 9},
        {"a length word that disagrees", 200, 2, 195},
        {"a character past the last", 200, 4 + 3, kCharacterIdCount},
        {"a character far past the last", 200, 4 + 6, 200},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.end());
        bytes[c.patchOffset] = c.patchValue;
        uint32_t length = c.length;
        if (std::string_view(c.what) == "long") {
            bytes.push_back(0);
            length = 201;
        }
        EXPECT_FALSE(StoreReceivedTeam(1, bytes.data(), length)) << c.what;
        EXPECT_EQ(ReceivedOf(GetTeamDataTable()->teams[1]), 0) << c.what;
        EXPECT_EQ(GetTeamDataTable()->teams[1].heads[0].characterId, kNoCharacterId) << c.what;
    }
}

TEST_F(TeamSetupTest, AReceivedTeamGoesToTheSendersSlotOnly) {
    const TeamRecordMessage message = BuildTeamRecordMessage(MakeDistinctTeam());
    ASSERT_TRUE(StoreReceivedTeam(2, message.data(), kTeamRecordMessageSize));
    for (uint32_t p = 0; p < GameState::kTeamCount; ++p) {
        EXPECT_EQ(ReceivedOf(GetTeamDataTable()->teams[p]), p == 2 ? 1 : 0) << "player " << p;
    }
    for (const int32_t slot : {-1, 8, 1000}) {
        EXPECT_FALSE(StoreReceivedTeam(slot, message.data(), kTeamRecordMessageSize)) << "slot " << slot;
    }
}

TEST_F(TeamSetupTest, OnlyTheTenSavedSlotsMakeATeam) {
    TeamData team;
    EXPECT_TRUE(ConvertSavedTeam(9, &team));
    EXPECT_EQ(SavedTeamIndexOf(team), 9);
    EXPECT_EQ(team.heads[0].characterId, GetSkillBattleProgress()[9].members[0].characterId);
    EXPECT_EQ(StyleOf(team), GetSkillBattleProgress()[9].byte56);
    for (const uint32_t slot : {10u, 11u, 255u}) {
        EXPECT_FALSE(ConvertSavedTeam(slot, &team)) << slot;
        EXPECT_EQ(team.heads[0].characterId, kNoCharacterId) << slot;
        TeamSetup::SaveEntry(slot, 0);
        EXPECT_EQ(GetTeamDataTable()->teams[0].heads[0].characterId, kNoCharacterId) << "slot " << slot << " was read";
    }
    TeamSetup::SaveEntry(3, 1);
    EXPECT_EQ(SavedTeamIndexOf(GetTeamDataTable()->teams[1]), 3);
    EXPECT_EQ(TeamSetup::GetFirstCharacter(1), GetSkillBattleProgress()[3].members[0].characterId);
    EXPECT_TRUE(TeamSetup::IsFourBlockStyle(1)) << "odd saved teams play four-block";
}

TEST_F(TeamSetupTest, ASharedSelectionGivesTheRemotePlayerTheTeamAndThisMachinesControlType) {
    SaveMainBlock* save = GetPrimarySaveMain();
    const uint32_t options = 5u << 13;
    std::memcpy(save->options, &options, sizeof options);
    ASSERT_EQ(GetSavedControlType(), 5);
    uint8_t slot[kSharedSlotSize] = {};
    FillSharedSelection(slot, 7);
    EXPECT_EQ(slot[0], 0x32);
    EXPECT_EQ(slot[9] >> 4, 7) << "the team index is in the high nibble";
    StoreSharedSelection(slot, 3);
    TeamData expected;
    ASSERT_TRUE(ConvertSavedTeam(7, &expected));
    const TeamData& got = GetTeamDataTable()->teams[3];
    for (uint32_t m = 0; m < 3; ++m) {
        EXPECT_EQ(got.heads[m].characterId, expected.heads[m].characterId);
        EXPECT_EQ(got.extras[m].style, expected.extras[m].style);
    }
    EXPECT_EQ(StyleOf(got), StyleOf(expected));
    EXPECT_EQ(SavedTeamIndexOf(got), 7);
    EXPECT_EQ(ControlTypeOf(const_cast<TeamData&>(got)), 5);
    EXPECT_EQ(ReceivedOf(got), 1);
    EXPECT_EQ(GetTeamDataTable()->words[3] & 0xFFFF, expected.values[0]);

    // A six-bit id past the characters names no character.
    slot[2] = 0x3F;
    StoreSharedSelection(slot, 2);
    EXPECT_EQ(GetTeamDataTable()->teams[2].heads[0].characterId, kNoCharacterId);

    // A team index past the ten saved teams names no saved team; the style nibble stays.
    for (const uint8_t team : {10, 15}) {
        slot[9] = static_cast<uint8_t>((team << 4) | 1);
        StoreSharedSelection(slot, 2);
        EXPECT_EQ(SavedTeamIndexOf(GetTeamDataTable()->teams[2]), -1) << int(team);
        EXPECT_EQ(StyleOf(GetTeamDataTable()->teams[2]), 1) << int(team);
    }
}

TEST_F(TeamSetupTest, ATeamWrittenIntoASetupCarriesItsMembersStyleAndControlType) {
    TeamData* entry = &GetTeamDataTable()->teams[1];
    *entry = MakeDistinctTeam();
    entry->heads[0].flags = 1;
    struct Case {
        const char* what;
        uint16_t control;
        bool adventure;
        bool levelsTaken;
    };
    const Case cases[] = {
        {"a person", 0x0000, false, true},
        {"a computer in a plain match", 0x0008, false, true},
        {"a computer in the story", 0x0008, true, false},
    };
    for (const Case& c : cases) {
        GameState::PlayerSetup setup{};
        setup.control = static_cast<uint16_t>(c.control | 0x5);
        setup.klotLevel = 0x3FFF;
        setup.gumoLevel = 0xFFFF;
        setup.teamVoice = 0x80;
        WriteTeamIntoSetup(setup, entry, c.adventure, false);
        EXPECT_EQ(setup.characterId, entry->heads[0].characterId) << c.what;
        EXPECT_EQ(setup.teamData, entry) << c.what;
        for (uint32_t m = 0; m < 3; ++m) {
            EXPECT_EQ(setup.members[m].characterId, entry->heads[m].characterId) << c.what;
            EXPECT_EQ(setup.members[m].style, entry->extras[m].style) << c.what;
            EXPECT_EQ(setup.members[m].valueA, entry->extras[m].valueA) << c.what;
        }
        EXPECT_EQ(setup.klotLevel & 0xC000, 0xC000) << c.what << ": alternate look and four-block style";
        EXPECT_EQ(setup.control & 0x7, 0x2) << c.what;
        EXPECT_EQ(setup.teamVoice, 0x86) << c.what << ": the brain bit stays, the control type goes in";
        EXPECT_EQ((setup.klotLevel & 0x3FFF) != 0x3FFF, c.levelsTaken) << c.what;
    }
}

TEST(TeamEffectIconTest, EffectBitsEightToTwentyFiveAreIcons) {
    struct Case {
        uint32_t bit;
        uint32_t icon;
    };
    for (const Case c : {Case{7, 0}, Case{8, 1}, Case{17, 10}, Case{25, 18}, Case{26, 0}, Case{0, 0}}) {
        EXPECT_EQ(TeamEffectToIconIndex(c.bit), c.icon) << c.bit;
    }
}

// Two machines of one room, each with its own game state: the host's team reaches the guest's
// table in the entry of the host's player number.
struct HubMachine {
    HubMachine(online::OnlineHub* hub, online::UserId id) : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, "player" + std::to_string(id)));
        matching.SetResult(&result);
        GameState::SetThreadRecord(&state);
        GameState::Reset();
        GameState::SetThreadRecord(nullptr);
    }
    void Step() {
        GameState::SetThreadRecord(&state);
        client.RunCallbacks();
        matching.Update();
        GameState::SetThreadRecord(nullptr);
    }
    online::OnlineClient client;
    net::NetworkResult result;
    net::MatchingInet_Win matching;
    GameState state;
};

TEST(TeamRecordOverHubTest, AHostsTeamArrivesInTheGuestsEntryOfTheHost) {
    online::OnlineHub hub;
    auto host = std::make_unique<HubMachine>(&hub, 1);
    auto guest = std::make_unique<HubMachine>(&hub, 2);
    const auto settle = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            host->Step();
            guest->Step();
        }
    };
    net::RoomRecord room{};
    room.bytes[net::room::kRule] = 5;
    room.bytes[net::room::kMaxPlayers] = 2;
    host->matching.CreateRoom(room);
    settle(6);
    guest->matching.SearchClubRooms(5, 0, false, false);
    settle(1);
    ASSERT_EQ(guest->matching.GetFoundRoomCount(), 1u);
    ASSERT_TRUE(guest->matching.JoinFoundRoom(0));
    settle(6);
    ListenForTeamRecords(&guest->matching);

    const TeamData sent = MakeDistinctTeam();
    GameState::SetThreadRecord(&host->state);
    ASSERT_TRUE(SendTeamRecord(&host->matching, guest->matching.GetOwnPlayerNo(), sent));
    GameState::SetThreadRecord(nullptr);
    settle(6);

    GameState::SetThreadRecord(&guest->state);
    const int32_t hostNumber = host->matching.GetOwnPlayerNo();
    ASSERT_GE(hostNumber, 0);
    const TeamData got = GetTeamDataTable()->teams[hostNumber];
    const bool guestsOwnUntouched = ReceivedOf(GetTeamDataTable()->teams[guest->matching.GetOwnPlayerNo()]) == 0;
    GameState::SetThreadRecord(nullptr);
    EXPECT_EQ(ReceivedOf(got), 1);
    ExpectSameCarriedFields(got, sent);
    EXPECT_TRUE(guestsOwnUntouched);
    EXPECT_FALSE(SendTeamRecord(nullptr, 0, sent)) << "no matching object, nothing sent";
}

}  // namespace
}  // namespace app::ui::teamselect

namespace app::ui::teamselect {
namespace {

// Only a character whose second voice has a look of its own changes its picture with the
// voice; the others keep their own portrait whatever their flags say.
TEST(MemberPortraitCropTest, TheSecondVoicesOwnLookIsShownOnlyWhereThereIsOne) {
    constexpr int32_t kSecondVoiceLook = 42;
    struct Case {
        uint8_t character;
        uint8_t flags;
        int32_t crop;
    };
    constexpr Case kCases[] = {
        {25, kMemberSecondVoiceFlag, kSecondVoiceLook}, {25, 0, 25}, {25, 0xFE, 25},
        {3, kMemberSecondVoiceFlag, 3},                 {0, kMemberSecondVoiceFlag, 0}, {41, 0xFF, 41},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(MemberPortraitCrop(c.character, c.flags), c.crop) << int{c.character} << " flags " << int{c.flags};
    }
}

}  // namespace
}  // namespace app::ui::teamselect
