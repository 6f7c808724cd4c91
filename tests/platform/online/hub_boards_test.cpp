#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "tests/support/temp_directory.h"

namespace platform::online {
namespace {

constexpr uint64_t kBoardsTestAlice = 76561000000000001ull;
constexpr uint64_t kBoardsTestBob = 76561000000000002ull;

std::vector<uint64_t> BoardsTestUsers(const std::vector<BoardEntry>& entries) {
    std::vector<uint64_t> users;
    for (const BoardEntry& entry : entries) users.push_back(entry.user);
    return users;
}

TEST(HubBoardsTest, ReplayAttachedToAScoreReachesAnotherUserAndOutlivesTheHub) {
    test_support::TempDirectory folder;
    const std::string path = folder / "hub.db";
    std::vector<uint8_t> replay(144949);
    for (size_t i = 0; i < replay.size(); ++i) replay[i] = static_cast<uint8_t>(i * 31 + 7);
    {
        HubBoards boards;
        ASSERT_TRUE(boards.Open(path, nullptr));
        ASSERT_TRUE(boards.DefineBoard("Replay"));
        const BoardId board = boards.FindBoard("Replay");
        ASSERT_NE(board, 0u);
        const std::vector<int32_t> details = {1, -2, 0x7FFFFFFF, INT32_MIN};
        ASSERT_TRUE(boards.UploadScore(board, kBoardsTestAlice, 1500, details));
        ASSERT_TRUE(boards.WriteFile(kBoardsTestAlice, "76561000000000001_replay.dat", replay));
        const SharedFileId file = boards.ShareFile(kBoardsTestAlice, "76561000000000001_replay.dat");
        ASSERT_NE(file, kNoSharedFile);
        ASSERT_TRUE(boards.AttachFile(board, kBoardsTestAlice, file));
        EXPECT_TRUE(boards.DeleteFile(kBoardsTestAlice, "76561000000000001_replay.dat"))
            << "the shared copy stays once the remote file is gone";
        EXPECT_FALSE(boards.DeleteFile(kBoardsTestAlice, "76561000000000001_replay.dat"));
    }
    HubBoards reopened;
    ASSERT_TRUE(reopened.Open(path, nullptr));
    const BoardId board = reopened.FindBoard("Replay");
    const std::vector<BoardEntry> entries = reopened.DownloadRange(board, 1, 50);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].user, kBoardsTestAlice);
    EXPECT_EQ(entries[0].globalRank, 1);
    EXPECT_EQ(entries[0].score, 1500);
    EXPECT_EQ(entries[0].details, (std::vector<int32_t>{1, -2, 0x7FFFFFFF, INT32_MIN}));
    std::vector<uint8_t> downloaded;
    ASSERT_TRUE(reopened.DownloadSharedFile(entries[0].file, &downloaded));
    EXPECT_EQ(downloaded, replay);
    EXPECT_FALSE(reopened.DownloadSharedFile(entries[0].file + 1, &downloaded));

    ASSERT_TRUE(reopened.UploadScore(board, kBoardsTestAlice, 1400, {}));
    EXPECT_EQ(reopened.DownloadRange(board, 1, 1).at(0).file, kNoSharedFile) << "a new score drops the old file";
}

TEST(HubBoardsTest, EntriesRankByScoreThenByUploadOrder) {
    HubBoards boards;
    ASSERT_TRUE(boards.Open(":memory:", nullptr));
    ASSERT_TRUE(boards.DefineBoard("LeaguePuzzle"));
    const BoardId board = boards.FindBoard("LeaguePuzzle");
    const int32_t scores[] = {1000, 1200, 1000, 900, 1300, 1100};
    for (uint64_t user = 1; user <= 6; ++user) ASSERT_TRUE(boards.UploadScore(board, user, scores[user - 1], {}));
    EXPECT_EQ(boards.GetEntryCount(board), 6);
    EXPECT_EQ(BoardsTestUsers(boards.DownloadRange(board, 1, 100)), (std::vector<uint64_t>{5, 2, 6, 1, 3, 4}));
    EXPECT_EQ(BoardsTestUsers(boards.DownloadRange(board, 2, 3)), (std::vector<uint64_t>{2, 6}));
    EXPECT_EQ(BoardsTestUsers(boards.DownloadAroundUser(board, 1, -1, 1)), (std::vector<uint64_t>{6, 1, 3}));
    EXPECT_EQ(BoardsTestUsers(boards.DownloadAroundUser(board, 5, -4, 1)), (std::vector<uint64_t>{5, 2}));
    EXPECT_TRUE(boards.DownloadAroundUser(board, 99, -4, 5).empty());
    const uint64_t asked[] = {4, 99, 2};
    const std::vector<BoardEntry> own = boards.DownloadUsers(board, asked);
    EXPECT_EQ(BoardsTestUsers(own), (std::vector<uint64_t>{2, 4}));
    EXPECT_EQ(own[1].globalRank, 6);
}

TEST(HubBoardsTest, RefusesUnknownBoardsOversizedDataAndOtherUsersFiles) {
    HubBoards boards;
    ASSERT_TRUE(boards.Open(":memory:", nullptr));
    // Names are bound values, never part of the statement.
    const std::string odd = "x'); DROP TABLE boards; --";
    ASSERT_TRUE(boards.DefineBoard(odd));
    const BoardId board = boards.FindBoard(odd);
    ASSERT_NE(board, 0u);
    EXPECT_EQ(boards.FindBoard("Missing"), 0u);
    EXPECT_FALSE(boards.DefineBoard(""));

    EXPECT_FALSE(boards.UploadScore(board + 1, kBoardsTestAlice, 1, {}));
    const std::vector<int32_t> tooMany(kMaxBoardDetails + 1);
    EXPECT_FALSE(boards.UploadScore(board, kBoardsTestAlice, 1, tooMany));
    const std::vector<int32_t> enough(kMaxBoardDetails, 3);
    ASSERT_TRUE(boards.UploadScore(board, kBoardsTestAlice, 1, enough));
    ASSERT_TRUE(boards.UploadScore(board, kBoardsTestBob, 2, {}));

    const std::vector<uint8_t> huge(kMaxSharedFileSize + 1);
    EXPECT_FALSE(boards.WriteFile(kBoardsTestBob, "big.dat", huge));
    EXPECT_EQ(boards.ShareFile(kBoardsTestBob, "big.dat"), kNoSharedFile);
    const std::vector<uint8_t> small = {1, 2, 3};
    ASSERT_TRUE(boards.WriteFile(kBoardsTestBob, "bob.dat", small));
    const SharedFileId bobs = boards.ShareFile(kBoardsTestBob, "bob.dat");
    ASSERT_NE(bobs, kNoSharedFile);
    EXPECT_FALSE(boards.AttachFile(board, kBoardsTestAlice, bobs)) << "another user's file";
    EXPECT_FALSE(boards.AttachFile(board, kBoardsTestAlice, kNoSharedFile));
    EXPECT_TRUE(boards.AttachFile(board, kBoardsTestBob, bobs));

    const std::vector<uint8_t> empty;
    ASSERT_TRUE(boards.WriteFile(kBoardsTestAlice, "empty.dat", empty));
    std::vector<uint8_t> downloaded = {9};
    EXPECT_TRUE(boards.DownloadSharedFile(boards.ShareFile(kBoardsTestAlice, "empty.dat"), &downloaded));
    EXPECT_TRUE(downloaded.empty());

    std::string error;
    HubBoards broken;
    EXPECT_FALSE(broken.Open("/nonexistent-folder/hub.db", &error));
    EXPECT_NE(error.find("/nonexistent-folder/hub.db"), std::string::npos);
    EXPECT_FALSE(broken.UploadScore(1, 1, 1, {}));
}

}  // namespace
}  // namespace platform::online
