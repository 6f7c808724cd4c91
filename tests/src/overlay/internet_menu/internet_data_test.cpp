#include "src/overlay/internet_menu/internet_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "src/system/app_time.h"
#include "src/ui/gumo2pwindialogue/replay_list_item.h"

namespace app::ui {
namespace {

using InternetHeader = std::array<uint8_t, internet_data::kReplayHeaderSize>;

void PutInternetU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint8_t* InternetSummaryOf(InternetHeader& header, uint32_t slot) { return header.data() + 40 + 64 * slot; }

void PutInternetSummary(InternetHeader& header, uint32_t slot, const char16_t* name, uint8_t team, uint16_t character, uint8_t computer,
                uint8_t numberAndSetup) {
    uint8_t* summary = InternetSummaryOf(header, slot);
    for (uint32_t i = 0; name[i] != u'\0'; ++i) PutInternetU16(summary + 2 * i, name[i]);
    PutInternetU16(summary + 36, character);
    PutInternetU16(summary + 38, 1);
    summary[47] = computer;
    summary[56] = team;
    summary[63] = numberAndSetup;
}

uint32_t InternetStamp(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute) {
    return PackDateTime({year, month, day, hour, minute, 0});
}

TEST(InternetDataTest, ASummaryOutsideItsRangesKeepsTheTeamAndCharacter) {
    InternetHeader header{};
    PutInternetSummary(header, 0, u"Ann", 5, 45, 0, 0x31);
    PlayerData player;
    player.LoadFromNetRecord(InternetSummaryOf(header, 0));
    EXPECT_EQ(player.IsValid(), 1);
    EXPECT_EQ(player.GetTeam(), UINT32_MAX);
    EXPECT_EQ(player.GetCharacter(), PlayerData::kNoCharacter);
    EXPECT_EQ(std::u16string(player.GetName()), u"Ann");
    EXPECT_EQ(player.GetPlayerNumber(), 1);
    EXPECT_EQ(player.GetSetupFlag(), 1) << "from bit 4 of the number byte";
    EXPECT_EQ(player.GetComputerDisplayNumber(), 1) << "the alternative number in bits 5 to 7";

    PutInternetSummary(header, 1, u"Bo", 0, 12, 3, 0x02);
    player.LoadFromNetRecord(InternetSummaryOf(header, 1));
    EXPECT_EQ(player.GetTeam(), PlayerData::kNoTeam);
    EXPECT_EQ(player.GetCharacter(), 12);
    EXPECT_EQ(player.GetFlag(), 1);
    EXPECT_EQ(player.GetComputerDisplayNumber(), 3);
}

TEST(InternetDataTest, AHeaderFillsTheReplayRecord) {
    InternetHeader header{};
    header[4] = 7;    // format version
    header[5] = 1;    // play context
    header[6] = 2;    // game kind: swap
    header[7] = 2;    // players
    header[8] = 0;    // offline
    header[18] = 2;
    header[19] = 3;
    PutInternetU16(header.data() + 32, 19);
    header[34] = 5;
    header[35] = 6;
    PutInternetU16(header.data() + 356, 2019);
    header[358] = 5;
    header[359] = 6;
    header[360] = 10;
    header[308] = 1;
    PutInternetSummary(header, 0, u"Ann", 1, 3, 0, 0x00);
    PutInternetSummary(header, 1, u"Cpu", 2, 4, 2, 0x01);
    InternetSummaryOf(header, 2)[63] = 0x06;
    ReplayToukouData replay;
    replay.LoadFromHeader(header.data(), InternetStamp(2019, 5, 6, 20, 0));
    EXPECT_EQ(replay.GetRuleIndex(), 3u);
    EXPECT_EQ(replay.GetModeIcon(), 1u);
    EXPECT_EQ(replay.GetTag0(), 1);
    EXPECT_EQ(replay.GetTag1(), 3);
    EXPECT_EQ(replay.GetPlayerLayout(), ReplayToukouData::kTwoWithComputer);
    EXPECT_EQ(replay.GetPlayerCount(), 2u);
    EXPECT_EQ(replay.GetRecordedDate().year, 2019) << "a two-digit year is of this century";
    EXPECT_EQ(replay.GetPostedDate().year, 2019);
    EXPECT_EQ(replay.IsPostedRecently(), 1) << "ten hours ago";
    EXPECT_EQ(replay.IsUnseen(), 1);
    EXPECT_EQ(replay.GetSidesSwapped(), 1);
    EXPECT_EQ(replay.GetFormatVersion(), 7);
    EXPECT_EQ(replay.GetPlayer(0)->GetOptionFlag(), -1) << "the swap game has no option";
    EXPECT_EQ(replay.GetPlayer(1)->GetTeam(), 1u);
    EXPECT_EQ(replay.GetPlayer(2)->IsValid(), 0);
    EXPECT_EQ(replay.GetPlayerNumberAt(2), 6) << "read even for an absent player";
    EXPECT_EQ(replay.GetPlayer(4), nullptr);

    replay.LoadFromHeader(header.data(), InternetStamp(2019, 5, 7, 12, 0));
    EXPECT_EQ(replay.IsPostedRecently(), 0) << "26 hours ago";
}

TEST(InternetDataTest, TheRuleIconAndTagTables) {
    struct RuleCase {
        uint8_t context;
        uint8_t kind;
        uint32_t rule;
    };
    const RuleCase rules[] = {{1, 0, 11}, {8, 0, 17}, {8, 10, 18}, {1, 11, 10}, {8, 14, 15}, {1, 9, 2}, {1, 6, 0}, {1, 16, 0}};
    for (const RuleCase& c : rules) EXPECT_EQ(internet_data::GetReplayRuleIndex(c.context, c.kind), c.rule);
    EXPECT_EQ(internet_data::GetModeIconIndex(1, 0), 2u);
    EXPECT_EQ(internet_data::GetModeIconIndex(2, 8), 3u);
    EXPECT_EQ(internet_data::GetModeIconIndex(0, 4), 5u);
    EXPECT_EQ(internet_data::GetModeIconIndex(0, 3), 0u);
    EXPECT_EQ(internet_data::GetModeIconIndex(3, 1), 0u);
    EXPECT_EQ(internet_data::MapHeaderTag(0, 5), internet_data::kNoTag);
    EXPECT_EQ(internet_data::MapHeaderTag(2, 5), 1);
    EXPECT_EQ(internet_data::MapHeaderTag(3, 5), 3);
    EXPECT_EQ(internet_data::MapHeaderTag(11, 5), 5) << "past 10 the tag stays";
}

TEST(InternetDataTest, TextsAreCutToTheirFieldAndAlwaysEnded) {
    PlayerData player;
    player.SetName(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 100);
    EXPECT_EQ(std::u16string(player.GetName()), u"ABCDEFGHIJKLMNOPQ");
    player.SetName(u"ABCDEF", 2);
    EXPECT_EQ(std::u16string(player.GetName()), u"AB");
    RankingData row;
    row.SetText(3, u"ignored", 7);
    EXPECT_EQ(std::u16string(row.GetText(0)), u"");
}

TEST(InternetDataTest, TheListRemovesOnlyEntriesInUse) {
    ReplayToukouList list(3);
    EXPECT_FALSE(list.RemoveAt(0)) << "an empty list";
    EXPECT_NE(list.GetEntry(2), nullptr);
    list.SetCount(2);
    ReplayToukouData* second = list.GetEntry(1);
    second->SetRuleIndex(9);
    EXPECT_FALSE(list.RemoveAt(2));
    EXPECT_FALSE(list.RemoveAt(-1));
    ASSERT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEntry(0), second) << "the later entries move down";
    EXPECT_EQ(list.GetEntry(2), nullptr) << "the last place is left empty";
    EXPECT_EQ(list.GetEntry(3), nullptr);
}

TEST(InternetDataTest, TheBroadcastRowsAreSeenThroughTheOffset) {
    BroadcasStationData station;
    EXPECT_NE(station.GetRow(8), nullptr);
    EXPECT_EQ(station.GetRow(9), nullptr);
    EXPECT_EQ(station.GetRow(-1), nullptr);
    station.SetRowOffset(3);
    EXPECT_EQ(station.GetRow(5)->GetByte(1), 0);
    EXPECT_EQ(station.GetRow(6), nullptr);
    EXPECT_NE(station.GetRow(-3), nullptr);
}

TEST(InternetDataTest, TheOwnersCategoryFollowsTheOnlineKindThenThePlayContext) {
    struct Case {
        uint8_t context;
        uint8_t online;
        uint32_t category;
    };
    const Case cases[] = {{1, 0, 1}, {4, 0, 1}, {6, 0, 1}, {2, 0, 0}, {8, 0, 0}, {2, 1, 2}, {1, 2, 3}, {1, 3, 0}};
    for (const Case& c : cases) {
        OwnerData owner;
        owner.SetMatchCategory(9);
        owner.SetCategoryFromKinds(c.context, c.online);
        EXPECT_EQ(owner.GetMatchCategory(), c.category) << int(c.context) << "/" << int(c.online);
        EXPECT_EQ(owner.GetCategoryCopy(), c.category);
    }
    OwnerData owner;
    owner.SetMatchKinds(1, 0, 4);
    owner.SetFeverFromGameKind();
    EXPECT_EQ(owner.GetFeverFlag(), 1u);
    owner.SetMatchKinds(1, 3, 4);
    owner.SetFeverFromGameKind();
    EXPECT_EQ(owner.GetFeverFlag(), 0u);
    owner.SetTagFromHeader(1, 0);
    owner.SetTagFromHeader(12, 1);
    EXPECT_EQ(owner.GetTag(0), 0);
    EXPECT_EQ(owner.GetTag(1), 0) << "a value past 10 keeps the tag";
    owner.SetContributorName(u"AVeryLongContributorNameIndeed");
    EXPECT_EQ(std::u16string(owner.GetContributorName()), u"AVeryLongContributo");
    BroadcasStationData station;
    ASSERT_NE(station.GetReplayData(), nullptr);
    EXPECT_NE(station.GetReplayData()->GetOwner(), nullptr);
    EXPECT_EQ(station.GetReplayData()->GetPlayer(4), nullptr);
}

// The panels' item read from the records the posting and broadcast lists fill.
TEST(InternetDataTest, TheReplayListItemTakesItsCountFromTheLayoutWord) {
    struct Case {
        uint32_t layout;
        uint32_t players;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 1}, Case{UINT32_MAX, 1}}) {
        ReplayToukouData replay;
        replay.SetPlayerLayout(c.layout);
        ReplayListItem item;
        EXPECT_EQ(ReplayListItem::Init(item, replay).GetPlayerCount(), c.players) << c.layout;
    }
}

TEST(InternetDataTest, TheReplayListItemCopiesAHeadersFields) {
    InternetHeader header{};
    header[4] = 7;  // league class
    header[5] = 1;  // play context
    header[6] = 2;  // game kind: swap
    header[7] = 2;  // players
    header[308] = 1;  // sides swapped
    PutInternetSummary(header, 0, u"Ann", 1, 3, 0, 0x00);
    PutInternetSummary(header, 1, u"Cpu", 2, 4, 2, 0x01);
    ReplayToukouData replay;
    replay.LoadFromHeader(header.data(), InternetStamp(2019, 5, 6, 20, 0));
    ReplayListItem item;
    // A filled item is cleared by the next fill: a stale third player does not stay.
    replay.SetPlayerLayout(ReplayToukouData::kFourPlayers);
    (void)ReplayListItem::Init(item, replay);
    replay.SetPlayerLayout(ReplayToukouData::kTwoWithComputer);
    ReplayListItem::Init(item, replay);
    EXPECT_EQ(item.GetPlayerCount(), 2u);
    EXPECT_TRUE(item.IsSwapped());
    EXPECT_EQ(item.GetMode(), replay.GetModeIcon());
    EXPECT_EQ(item.GetLeagueClass(), 7);
    // Swapped: the first slot shows the second entry.
    EXPECT_EQ(item.SlotPlayer(0).name, u"Cpu");
    EXPECT_TRUE(item.SlotPlayer(0).computer);
    EXPECT_EQ(item.SlotPlayer(0).computerLevel, 2u);
    EXPECT_EQ(item.SlotPlayer(1).name, u"Ann");
    EXPECT_EQ(item.SlotPlayer(1).character, 3u);
    EXPECT_EQ(item.SlotPlayer(1).team, replay.GetPlayer(0)->GetTeam());
    EXPECT_EQ(item.SlotPlayer(2).name, u"") << "past the count nothing is kept";
}

TEST(InternetDataTest, TheReplayListItemFromABroadcastRecord) {
    BroadcasStationData station;
    ReplayData* replay = station.GetReplayData();
    OwnerData* owner = replay->GetOwner();
    owner->SetMatchKinds(2, 0, 1);
    owner->SetPlayerCount(3);
    owner->SetFormatVersion(9);
    replay->SetSidesSwapped(1);
    replay->GetPlayer(0)->SetName(u"Ann", 3);
    replay->GetPlayer(1)->SetName(u"Bo", 2);
    replay->GetPlayer(2)->SetName(u"Cy", 2);
    replay->GetPlayer(2)->SetPlayerNumber(4);
    replay->GetPlayer(3)->SetName(u"Dee", 3);
    ReplayListItem item;
    ReplayListItem::InitFromBroadcast(item, station);
    EXPECT_EQ(item.GetPlayerCount(), 3u);
    EXPECT_EQ(item.GetMode(), internet_data::GetModeIconIndex(2, 1));
    EXPECT_EQ(item.GetLeagueClass(), 9);
    EXPECT_EQ(item.SlotPlayer(0).name, u"Bo");
    EXPECT_EQ(item.SlotPlayer(1).name, u"Ann");
    EXPECT_EQ(item.SlotPlayer(2).name, u"Cy") << "the third slot is not swapped";
    EXPECT_EQ(item.SlotPlayer(3).name, u"") << "the fourth entry is past the count";
    // A count the record cannot hold shows one player rather than reading past the list.
    for (const uint8_t count : {uint8_t{0}, uint8_t{5}, uint8_t{255}}) {
        owner->SetPlayerCount(count);
        EXPECT_EQ(ReplayListItem::InitFromBroadcast(item, station).GetPlayerCount(), 1u) << int(count);
    }
}

}  // namespace
}  // namespace app::ui
