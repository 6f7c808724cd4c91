#include "src/network/league/score_check_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/network/league/ranking_win.h"
#include "tests/src/network/league/league_hub_fixture.h"
#include "tests/support/temp_directory.h"

namespace app::net {
namespace {

ScoreCheckKey ScoreCheckTestKey(const char* hex) {
    ScoreCheckKey key;
    EXPECT_TRUE(ParseScoreCheckKey(hex, &key)) << hex;
    return key;
}

std::vector<uint8_t> ReadScoreCheckBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ScoreCheckFileTest, KeysAreSixteenHexDigitsAndARecordReadsBackOnlyWithItsKey) {
    ScoreCheckKey key;
    for (const char* bad : {"", "0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", " 123456789abcdef"}) {
        EXPECT_FALSE(ParseScoreCheckKey(bad, &key)) << bad;
    }
    EXPECT_FALSE(key.set);
    key = ScoreCheckTestKey("00112233445566Ff");
    EXPECT_EQ(key.bytes[0], 0x00);
    EXPECT_EQ(key.bytes[7], 0xFF);

    const ScoreCheckRecord record = EncipherScoreCheck(123456, 7, key);
    uint32_t score = 0;
    uint32_t board = 0;
    DecipherScoreCheck(record, key, &score, &board);
    EXPECT_EQ(score, 123456u);
    EXPECT_EQ(board, 7u);
    DecipherScoreCheck(record, ScoreCheckTestKey("00112233445566Fe"), &score, &board);
    EXPECT_NE(board, 7u) << "another key reads something else";
    EXPECT_NE(EncipherScoreCheck(123457, 7, key), record);
}

class ScoreCheckUploadTest : public league_test::LeagueHubFixture {};

// Each upload replaces the file with the record of its score; without a key nothing is
// written.
TEST_F(ScoreCheckUploadTest, AnUploadWritesTheRecordOfItsScoreIntoTheSaveFolder) {
    test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    Ranking_Win unkeyed(&ownBoards);
    unkeyed.SetScoreCheck(folder.Path(), ScoreCheckKey{});
    ASSERT_TRUE(unkeyed.UploadScore(50, 6));
    EXPECT_FALSE(folder.Exists(kScoreCheckFileName));

    const ScoreCheckKey key = ScoreCheckTestKey("a1b2c3d4e5f60718");
    Ranking_Win ranking(&ownBoards);
    ranking.SetScoreCheck(folder.Path(), key);
    ASSERT_TRUE(ranking.UploadScore(900, 6));
    ASSERT_TRUE(ranking.UploadScore(901, 5));
    const std::vector<uint8_t> bytes = ReadScoreCheckBytes(folder / kScoreCheckFileName);
    ASSERT_EQ(bytes.size(), kScoreCheckRecordSize);
    ScoreCheckRecord record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    uint32_t score = 0;
    uint32_t board = 0;
    DecipherScoreCheck(record, key, &score, &board);
    EXPECT_EQ(score, 901u);
    EXPECT_EQ(board, 5u);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(std::string(kScoreCheckFileName) + ".", 0), std::string::npos)
            << "no temporary is left beside the file: " << entry.path();
    }
    EXPECT_FALSE(WriteScoreCheckFile(folder / "missing-folder", 1, 1, key));
}

}  // namespace
}  // namespace app::net
