#include "src/network/platform/platform_leaderboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"

namespace Platform {
namespace {

namespace online = platform::online;

// A hub with every board of the game defined and two signed-in users.
class LeaderboardHub {
public:
    LeaderboardHub() {
        std::string error;
        EXPECT_TRUE(boards_.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                 "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40",
                                 "TokotonUltra", "Replay", "NewReplay"}) {
            EXPECT_TRUE(boards_.DefineBoard(name));
        }
        hub_.AttachBoards(&boards_);
        EXPECT_TRUE(hub_.SignIn(7, "seven"));
        EXPECT_TRUE(hub_.SignIn(8, "eight"));
    }
    online::OnlineHub& Hub() { return hub_; }
    online::HubBoards& Boards() { return boards_; }

private:
    online::HubBoards boards_;
    online::OnlineHub hub_;
};

void SettleLeaderboards(PlatformBoards& boards) {
    for (int i = 0; i < 10; ++i) boards.Update();
}

TEST(PlatformLeaderboardTest, AReplayIsAttachedToBothReplayBoardsAndItsRemoteFileDeletedAfterTheSecond) {
    LeaderboardHub hub;
    online::OnlineClient uploaderClient(&hub.Hub(), 7), viewerClient(&hub.Hub(), 8);
    PlatformBoards uploader(&uploaderClient, ""), viewer(&viewerClient, "");
    uploader.FindAll();
    viewer.FindAll();
    SettleLeaderboards(uploader);
    SettleLeaderboards(viewer);
    ASSERT_TRUE(uploader.NoBoardFailed());

    std::vector<uint8_t> file(144952);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i % 251);
    uint8_t details[225] = {};
    details[0] = 0x21;
    details[224] = 1;
    PlatformLeaderboard* replay = uploader.GetReplayBoard(0);
    ASSERT_TRUE(replay->UploadReplay(file.data(), static_cast<uint32_t>(file.size()), details, sizeof details,
                                     5, 9000));
    EXPECT_EQ(uploader.GetReplayUploadSteps(), 2);
    EXPECT_TRUE(uploader.IsAnyBoardBusy());
    int frames = 0;
    while (uploader.IsAnyBoardBusy() && frames < 20) {
        uploader.Update();
        ++frames;
    }
    uploader.Update();
    EXPECT_TRUE(uploader.NoBoardFailed());
    EXPECT_EQ(uploader.GetReplayUploadSteps(), 0);
    EXPECT_FALSE(uploader.IsReplayFileDeletePending());
    EXPECT_EQ(hub.Hub().ShareUserFile(7, "7_replay.dat"), online::kNoSharedFile) << "the remote file is gone";

    // The viewer finds the replay on both boards; the new-replay board sorts by the second score.
    for (uint32_t board : {0u, 1u}) {
        PlatformLeaderboard* list = viewer.GetReplayBoard(board);
        ASSERT_TRUE(list->DownloadList(online::BoardRequest::kGlobal));
        SettleLeaderboards(viewer);
        ASSERT_EQ(list->GetEntryCount(), 1);
        EXPECT_EQ(list->GetEntry(0).user, 7u);
        EXPECT_EQ(list->GetEntry(0).score, board == 0 ? 5 : 9000);
        EXPECT_EQ(list->GetEntry(0).detailsCount, 57) << "225 bytes raised to whole words";
        EXPECT_EQ(list->GetEntryDetails(0)[56] & 0xFF, 1);
        ASSERT_TRUE(list->DownloadEntryFile(0));
        SettleLeaderboards(viewer);
        EXPECT_EQ(list->GetState(), PlatformLeaderboard::kIdle);
        EXPECT_EQ(list->GetDownloadedFile(), file);
    }
}

TEST(PlatformLeaderboardTest, DownloadsKeepTheFirstHundredEntriesAndRefuseWhatCannotStart) {
    LeaderboardHub hub;
    const online::BoardId board = hub.Boards().FindBoard("TokotonSmall");
    for (uint64_t user = 100; user < 220; ++user) {
        const int32_t detail = static_cast<int32_t>(user);
        ASSERT_TRUE(hub.Boards().UploadScore(board, user, static_cast<int32_t>(user), std::span(&detail, 1)));
    }
    online::OnlineClient client(&hub.Hub(), 7);
    PlatformBoards boards(&client, "");
    boards.FindAll();
    SettleLeaderboards(boards);
    PlatformLeaderboard* small = boards.GetScoreBoard(4);
    ASSERT_TRUE(small->DownloadTop(120));
    EXPECT_FALSE(small->UploadScore(1, nullptr, 0)) << "busy";
    EXPECT_EQ(small->GetState(), PlatformLeaderboard::kDownloadingEntries);
    SettleLeaderboards(boards);
    EXPECT_EQ(small->GetEntryCount(), 100);
    EXPECT_EQ(small->GetTotalEntries(), 120);
    EXPECT_EQ(small->GetEntry(0).score, 219);
    EXPECT_EQ(small->GetEntryDetails(99)[0], 120);

    EXPECT_FALSE(small->DownloadEntryFile(0)) << "no attached file";
    EXPECT_EQ(small->GetState(), PlatformLeaderboard::kFailed);
    EXPECT_FALSE(boards.NoBoardFailed());
    EXPECT_FALSE(small->DownloadEntryFile(100)) << "past the entries";
    boards.ResetFailedBoards();
    EXPECT_TRUE(boards.NoBoardFailed());

    ASSERT_TRUE(small->DownloadOwnEntry());
    SettleLeaderboards(boards);
    EXPECT_EQ(small->GetEntryCount(), 0) << "the user has no entry";
    EXPECT_EQ(small->GetTotalEntries(), 120);
}

TEST(PlatformLeaderboardTest, DevelopmentBranchesPrefixEveryBoardName) {
    const struct {
        const char* branch;
        const char* prefix;
    } cases[] = {{"", ""}, {"public", ""}, {"develop-x", "Dev_"}, {"beta", "Dev_"}, {"alpha2", "Dev_"},
                 {"reldbg", "Dev_"}, {"xbeta", ""}};
    for (const auto& c : cases) EXPECT_EQ(PlatformBoards::GetBoardPrefix(c.branch), c.prefix) << c.branch;
    PlatformBoards boards(nullptr, "develop-x");
    EXPECT_EQ(boards.GetScoreBoard(0)->GetName(), "Dev_LeaguePuzzle");
    EXPECT_EQ(boards.GetReplayBoard(2)->GetName(), "Dev_Replay");
    EXPECT_FALSE(boards.GetScoreBoard(1)->Find()) << "no platform";
    EXPECT_EQ(boards.GetScoreBoard(10), nullptr);
}

}  // namespace
}  // namespace Platform
