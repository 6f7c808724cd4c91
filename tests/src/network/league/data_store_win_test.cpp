#include "src/network/league/data_store_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/league/league_save.h"
#include "src/system/app_time.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

// A two-player replay header with every packed field set.
std::vector<uint8_t> MakePackingTestHeader() {
    std::vector<uint8_t> h(kReplayHeaderSize, 0);
    h[4] = 12;   // version
    h[5] = 1;
    h[6] = 3;    // game kind
    h[7] = 2;    // players
    h[8] = 0x44;
    h[9] = 1;    // local player
    h[10] = 0x55;
    h[18] = 2;
    h[19] = 5;
    h[22] = 0x22; h[23] = 0x01;
    h[24] = 1; h[25] = 2; h[26] = 3; h[27] = 4;
    h[28] = 0x28;
    h[32] = 24; h[34] = 11; h[35] = 30; h[36] = 23; h[37] = 59;  // 2024-11-30 23:59
    for (int p = 0; p < 2; ++p) {
        uint8_t* s = h.data() + 40 + 64 * p;
        s[0] = static_cast<uint8_t>('A' + p);
        s[32] = 'z';
        s[36] = 9;
        s[38] = 1;
        s[40] = 0x34; s[41] = 0x12;
        s[46] = 6;
        s[47] = static_cast<uint8_t>(p);  // player 1 is computer 1
        s[56] = 7;
        s[57] = 1;
        s[59] = p == 0 ? 5 : 60;  // a country code in the region range, and one outside it
        s[60] = 1; s[61] = 2; s[62] = 3;
        s[63] = 0x1A;
    }
    h[296] = 0x96; h[298] = 0x98; h[300] = 1; h[301] = 2; h[302] = 9; h[303] = 3; h[307] = 4;
    h[312] = 0x12; h[316] = 0x16;
    return h;
}

TEST(ReplayHeaderPackingTest, PackingThenUnpackingKeepsTheSentFieldsAndClearsTheRest) {
    const std::vector<uint8_t> h = MakePackingTestHeader();
    uint8_t packed[kPackedReplayHeaderSize];
    const uint32_t upload = PackDateTime({2026, 12, 14, 10, 5, 0});
    PackReplayHeader(h.data(), upload, packed);
    for (int i = 18 + 90; i < 198; ++i) EXPECT_EQ(packed[i], 0) << "player blocks 2 and 3, byte " << i;
    EXPECT_EQ(packed[221], 0);
    EXPECT_EQ(packed[222], 0);
    EXPECT_EQ(packed[18 + 41], 5) << "country code 5 is sent as is";

    uint8_t back[kReplayHeaderSize];
    UnpackReplayHeader(packed, back);
    const int same[] = {4, 5, 6, 7, 8, 9, 18, 19, 22, 23, 24, 25, 26, 27, 28, 32, 34, 35, 36, 37,
                        296, 298, 300, 301, 303, 307, 312, 316};
    for (int offset : same) EXPECT_EQ(back[offset], h[offset]) << "header byte " << offset;
    EXPECT_EQ(back[10], 0x55);
    EXPECT_EQ(back[302], 1) << "a flag";
    EXPECT_EQ(back[16], 1);
    for (int p = 0; p < 2; ++p) {
        const uint8_t* s = back + 40 + 64 * p;
        const uint8_t* o = h.data() + 40 + 64 * p;
        EXPECT_EQ(std::memcmp(s, o, 34), 0);
        EXPECT_EQ(s[40], 0x34);
        EXPECT_EQ(s[41], 0x12);
        EXPECT_EQ(s[46], 6);
        EXPECT_EQ(s[56], 7);
        EXPECT_EQ(s[57], 1);
        EXPECT_EQ(s[38], 1);
        EXPECT_EQ(s[63], 0x1A);
    }
    EXPECT_EQ(back[40 + 45], 5) << "codes 1 to 47 come back as regions";
    EXPECT_EQ(back[40 + 59], 0);
    EXPECT_EQ(back[104 + 59], 60);
    EXPECT_EQ(back[104 + 45], 0);
    EXPECT_EQ(back[356], 26);
    EXPECT_EQ(back[358], 12);
    EXPECT_EQ(back[359], 14);
    EXPECT_EQ(back[360], 10);
    EXPECT_EQ(back[361], 5);
    EXPECT_EQ(std::memcmp(back + 320, back + 104, 36), 0) << "the local player's name as uploader";
    EXPECT_EQ(back[40 + 128], 0) << "no third player";
}

TEST(ReplayHeaderPackingTest, EmptyDatesUnpackToTheDefaultsAndPlayerCountsPastFourStayInBounds) {
    uint8_t packed[kPackedReplayHeaderSize] = {};
    packed[1] = 0xFF;  // fifteen players, local player fifteen
    uint8_t back[kReplayHeaderSize];
    UnpackReplayHeader(packed, back);
    EXPECT_EQ(back[32], 17);
    EXPECT_EQ(back[34], 1);
    EXPECT_EQ(back[35], 1);
    EXPECT_EQ(back[36], 3);
    EXPECT_EQ(back[37], 3);
    EXPECT_EQ(back[361], 33);
    EXPECT_EQ(back[7], 15);
    std::vector<uint8_t> h(kReplayHeaderSize, 0xEE);
    h[5] = 1;
    h[7] = 15;
    PackReplayHeader(h.data(), 0, packed);  // reads four summaries at most
    EXPECT_EQ(packed[223], 0);
}

class DataStoreTest : public league_test::LeagueHubFixture {};

TEST_F(DataStoreTest, LeagueScoresRegisterTheProfileAndTheOwnRanksComeBack) {
    LeagueBlock block{};
    InitLeagueBlock(block);
    block.records[2].SetRating(1750);
    StoreLeagueBlock(block);
    DataStore_Win store(&ownBoards);
    ASSERT_TRUE(store.CheckRegistration());
    for (int i = 0; i < 4 && store.IsBusy(); ++i) {
        ownBoards.Update();
        store.Update();
    }
    EXPECT_FALSE(store.IsRegistered());
    EXPECT_EQ(store.GetOwnRank(2), -1);

    EXPECT_EQ(store.UploadLeagueScores(0b0100), 0b0100u);
    for (int i = 0; i < 6 && store.IsBusy(); ++i) {
        ownBoards.Update();
        store.Update();
    }
    EXPECT_TRUE(store.IsRegistered());
    EXPECT_EQ(store.GetStatusFlag(), 1);
    EXPECT_EQ(store.GetOwnRank(2), 1);
    EXPECT_EQ(GetNetworkSettingValue(2), 1u);
    const auto entries = boards.DownloadRange(boards.FindBoard("LeagueKlot"), 1, 5);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 1750);
    EXPECT_EQ(entries[0].details.size(), kProfileRecordSize / 4);

    // A busy board counts as handled without an upload.
    ASSERT_TRUE(ownBoards.GetScoreBoard(0)->DownloadTop(5));
    GameState::Get().matchSettings.leagueKind = -1;
    EXPECT_TRUE(store.UploadCurrentLeagueScore());
    GameState::Get().matchSettings.leagueKind = 0;
}

TEST_F(DataStoreTest, AReplayUploadedByOneUserIsListedAndDownloadedByAnother) {
    ReplayItem item{};
    item.marker = -237;
    const std::vector<uint8_t> h = MakePackingTestHeader();
    std::memcpy(item.header, h.data(), h.size());
    std::vector<uint8_t> file(kReplayFileSize);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 13);
    DataStore_Win uploader(&ownBoards);
    ASSERT_TRUE(uploader.UploadReplay(file.data(), static_cast<uint32_t>(file.size()), item));
    for (int i = 0; i < 12 && (uploader.IsBusy() || ownBoards.IsAnyBoardBusy()); ++i) {
        ownBoards.Update();
        uploader.Update();
    }
    EXPECT_EQ(uploader.GetStatusFlag(), 1);

    DataStore_Win viewer(&otherBoards);
    ReplayList best, friends;
    ASSERT_TRUE(viewer.DownloadBestReplays(&best));
    for (int i = 0; i < 3; ++i) {
        otherBoards.Update();
        viewer.Update();
    }
    ASSERT_EQ(best.entries.size(), 1u);
    EXPECT_EQ(best.entries[0].owner, 7u);
    EXPECT_EQ(best.entries[0].header[6], 3) << "the unpacked header";
    std::vector<uint8_t> destination(kReplayFileSize);
    ASSERT_TRUE(viewer.DownloadReplay(destination.data(), best.entries[0]));
    for (int i = 0; i < 3; ++i) {
        otherBoards.Update();
        viewer.Update();
    }
    EXPECT_EQ(viewer.GetStatusFlag(), 1);
    EXPECT_EQ(destination, file);

    // The uploader's friends list leaves out its own entry.
    DataStore_Win own(&ownBoards);
    ASSERT_TRUE(own.DownloadFriendReplays(&friends));
    for (int i = 0; i < 3; ++i) {
        ownBoards.Update();
        own.Update();
    }
    EXPECT_EQ(own.GetStatusFlag(), 1);
    EXPECT_TRUE(friends.entries.empty());
    ReplayListEntry far = best.entries[0];
    far.boardIndex = 50;
    EXPECT_FALSE(viewer.DownloadReplay(destination.data(), far));
}

TEST_F(DataStoreTest, ADownloadedReplayOfTheWrongSizeIsRefused) {
    const platform::online::BoardId board = boards.FindBoard("Replay");
    const std::vector<uint8_t> shortFile(1000, 1);
    ASSERT_TRUE(boards.WriteFile(8, "8_replay.dat", shortFile));
    const int32_t detail = 0;
    ASSERT_TRUE(boards.UploadScore(board, 8, 1, std::span(&detail, 1)));
    ASSERT_TRUE(boards.AttachFile(board, 8, boards.ShareFile(8, "8_replay.dat")));
    DataStore_Win store(&ownBoards);
    ReplayList list;
    ASSERT_TRUE(store.DownloadBestReplays(&list));
    for (int i = 0; i < 3; ++i) {
        ownBoards.Update();
        store.Update();
    }
    ASSERT_EQ(list.entries.size(), 1u);
    std::vector<uint8_t> destination(kReplayFileSize, 0x77);
    ASSERT_TRUE(store.DownloadReplay(destination.data(), list.entries[0]));
    for (int i = 0; i < 3; ++i) {
        ownBoards.Update();
        store.Update();
    }
    EXPECT_EQ(store.GetStatusFlag(), 0);
    EXPECT_EQ(destination, std::vector<uint8_t>(kReplayFileSize, 0x77)) << "nothing copied";
}

}  // namespace
}  // namespace app::net
