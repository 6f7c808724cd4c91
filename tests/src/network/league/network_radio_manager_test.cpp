#include "src/network/league/network_radio_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/wire.h"
#include "src/system/app_time.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

ReplayListEntry RadioEntry(uint64_t owner, char16_t initial, uint8_t priority = 0) {
    ReplayListEntry entry{};
    entry.owner = owner;
    entry.ownerAgain = owner;
    entry.header[4] = 12;
    entry.header[18] = priority;
    entry.header[320] = static_cast<uint8_t>(initial);
    // Uploaded 2026-12-01 00:00.
    wire::PutU16(entry.header + 356, 26);
    entry.header[358] = 12;
    entry.header[359] = 1;
    return entry;
}

TEST(RadioProgramTest, PicksComeFromTheProgramPositionsAndOneDrawPerFilledBand) {
    std::vector<StoredTopRecord> top;
    std::vector<ReplayListEntry> best;
    for (uint32_t i = 0; i < 8; ++i) {
        top.push_back({100 + i, i + 1});
        best.push_back(RadioEntry(100 + i, u'A'));
    }
    const std::vector<ReplayListEntry> picks = BuildProgramList(0, top, best, 0x12345678);
    ASSERT_EQ(picks.size(), 4u) << "positions 1, 3, 5 and one of 7 to 8; bands 11 to 50 are empty";
    EXPECT_EQ(picks[0].owner, 100u);
    EXPECT_EQ(picks[1].owner, 102u);
    EXPECT_EQ(picks[2].owner, 104u);
    EXPECT_TRUE(picks[3].owner == 106u || picks[3].owner == 107u);
    EXPECT_EQ(wire::GetU32(picks[1].header + kRadioRankWordOffset), 3u) << "the record's rank";
    const std::vector<ReplayListEntry> again = BuildProgramList(0, top, best, 0x12345678);
    EXPECT_EQ(again[3].owner, picks[3].owner) << "the same refresh date draws the same";

    best.erase(best.begin() + 2);  // user 102 has no replay: no pick for position 3
    EXPECT_EQ(BuildProgramList(0, top, best, 1).size(), 3u);
}

TEST(RadioProgramTest, TheMergedListKeepsEachUploaderOnceFlagsAndOrdersByPriority) {
    const std::vector<ReplayListEntry> program{RadioEntry(1, u'P', 3)};
    ReplayListEntry old = RadioEntry(2, u'O');
    old.header[4] = 7;  // before the current version
    ReplayListEntry dropped = RadioEntry(3, u'D', 11);
    const std::vector<ReplayListEntry> newest{RadioEntry(4, u'N', 1), old, dropped};
    const std::vector<ReplayListEntry> friends{RadioEntry(1, u'P'), RadioEntry(5, u'F')};
    // 12 hours 29 minutes after the upload is still new; 12 hours 30 minutes is not.
    const uint32_t recent = PackDateTime({2026, 12, 1, 12, 29, 0});
    std::vector<ReplayListEntry> merged = BuildMergedList(program, newest, friends, recent, false);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].owner, 4u) << "priority 1 first";
    EXPECT_EQ(merged[1].owner, 1u) << "then priority 3, listed once as the program's entry";
    EXPECT_EQ(merged[2].owner, 5u) << "then the entries without priority";
    EXPECT_EQ(wire::GetU32(merged[1].header + 12), kRadioEntryNew);
    EXPECT_EQ(wire::GetU32(merged[2].header + 12), kRadioEntryNew | kRadioEntryFriend);
    merged = BuildMergedList(program, newest, friends, PackDateTime({2026, 12, 1, 12, 30, 0}), false);
    EXPECT_EQ(wire::GetU32(merged[2].header + 12), kRadioEntryFriend);
}

class RadioChannelTest : public league_test::LeagueHubFixture {};

TEST_F(RadioChannelTest, TheProgramListsAnotherPlayersReplayWhichIsThenViewed) {
    // User 8 tops league board 0 and shares a replay.
    const int32_t detail = 0;
    ASSERT_TRUE(boards.UploadScore(boards.FindBoard("LeaguePuzzle"), 8, 2000, std::span(&detail, 1)));
    std::vector<uint8_t> file(kReplayFileSize);
    for (size_t i = 0; i < kReplayDataSize; ++i) file[i] = static_cast<uint8_t>(i * 3);
    file[kReplayDataSize] = 1;  // already in this machine's order
    ReplayItem item{};
    item.header[4] = 12;
    item.header[7] = 2;
    DataStore_Win uploader(&otherBoards);
    ASSERT_TRUE(uploader.UploadReplay(file.data(), static_cast<uint32_t>(file.size()), item));
    for (int i = 0; i < 12; ++i) {
        otherBoards.Update();
        uploader.Update();
    }

    uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    wire::PutU32(save + 248, 7);  // the next program is program 0, on league board 0
    wire::PutU32(save + 252, 0);
    Ranking_Win ranking(&ownBoards);
    DataStore_Win store(&ownBoards);
    NetworkRadioManager radio(&ranking, &store, nullptr);
    auto run = [&] {
        for (int i = 0; i < 40 && radio.IsBusy(); ++i) {
            ownBoards.Update();
            ranking.Update();
            store.Update();
            radio.Update();
        }
    };
    ASSERT_TRUE(radio.BuildProgram());
    run();
    EXPECT_TRUE(radio.GetDone());
    EXPECT_EQ(radio.GetProgram(), 0u);
    ASSERT_EQ(radio.GetListByKind(NetworkRadioManager::kProgramKind).size(), 1u);
    const std::vector<ReplayListEntry>& merged = radio.GetListByKind(NetworkRadioManager::kMergedKind);
    ASSERT_EQ(merged.size(), 1u) << "the newest list's copy is the same uploader";
    EXPECT_EQ(merged[0].owner, 8u);
    EXPECT_TRUE(radio.IsEntryNew(0, NetworkRadioManager::kMergedKind));
    EXPECT_EQ(wire::GetU32(save + 256), 1u) << "the day's top list is stored";

    std::vector<uint8_t> destination(kReplayDataSize);
    ASSERT_TRUE(radio.ViewReplay(0, NetworkRadioManager::kMergedKind, destination.data()));
    EXPECT_FALSE(radio.BuildProgram()) << "one request at a time";
    run();
    EXPECT_TRUE(radio.GetDone());
    EXPECT_EQ(std::memcmp(destination.data(), file.data(), kReplayDataSize), 0);
    EXPECT_FALSE(radio.ViewReplay(5, NetworkRadioManager::kMergedKind, destination.data())) << "past the list";
}

}  // namespace
}  // namespace app::net
