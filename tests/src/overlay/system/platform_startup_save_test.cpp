#include "src/overlay/system/platform_startup_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"
#include "tests/support/temp_directory.h"

namespace {

constexpr uint64_t kUser = 1;

struct Player {
    bool answer = true;
    std::vector<std::string> asked;
};

bool Ask(const char* textKey, uint32_t, void* context) {
    auto* player = static_cast<Player*>(context);
    player->asked.emplace_back(textKey);
    return player->answer;
}

class SaveStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        Storage::SetSaveFolder(folder_.Path());
        Storage::SetError(Storage::kErrorNone);
        SaveData::ClearUsers();
    }
    void TearDown() override {
        DataBin::ResetOpenResult();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        Storage::SetSaveFolder("");
    }

    SaveStartup::Result Run() {
        SaveData::ClearUsers();
        return SaveStartup::Run(kUser, Ask, &player_);
    }

    test_support::TempDirectory folder_;
    Player player_;
};

TEST_F(SaveStartupTest, FirstStartCreatesTheSaveSilentlyAndTheNextStartLoadsIt) {
    const SaveStartup::Result first = Run();
    EXPECT_EQ(first.finish, SaveStartup::Finish::kCreated);
    EXPECT_TRUE(player_.asked.empty());
    EXPECT_EQ(folder_.Read("data.bin").size(), SaveData::kImageSize);
    EXPECT_EQ(GetPrimarySaveSecond()->leagues[0].rating, 1000);

    GetPrimarySaveMain()->profile[0] = 0x42;
    ASSERT_EQ(SaveData::WriteBlock(0, GetPrimarySaveMain(), SaveData::kBlocks[0].size, true), SaveData::kOk);
    GetPrimarySaveMain()->profile[0] = 0;

    const SaveStartup::Result second = Run();
    EXPECT_EQ(second.finish, SaveStartup::Finish::kAccepted);
    EXPECT_TRUE(player_.asked.empty());
    for (const SaveStartup::BlockStatus status : second.load.status) EXPECT_EQ(status, SaveStartup::BlockStatus::kIntact);
    EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42);
}

// A bad block takes its defaults once the player agrees; the intact blocks keep their data.
TEST_F(SaveStartupTest, ABadBlockFallsBackToItsDefaultsWhileTheOthersLoad) {
    const struct {
        const char* what;
        uint32_t offset;
        SaveStartup::BlockStatus status;
    } cases[] = {
        {"checksum", SaveData::kBlocks[1].offset + 300, SaveStartup::BlockStatus::kDamaged},
        {"tag", SaveData::kBlocks[1].offset + 1, SaveStartup::BlockStatus::kMissing},
        {"version", SaveData::kBlocks[1].offset + 4, SaveStartup::BlockStatus::kMissing},
    };
    for (const auto& c : cases) {
        std::remove((folder_ / "data.bin").c_str());
        player_.asked.clear();
        ASSERT_EQ(Run().finish, SaveStartup::Finish::kCreated);
        GetPrimarySaveMain()->profile[0] = 0x42;
        GetPrimarySaveSecond()->leagues[0].rating = 1500;
        ASSERT_EQ(SaveData::WriteBlock(0, GetPrimarySaveMain(), SaveData::kBlocks[0].size, false), SaveData::kOk);
        ASSERT_EQ(SaveData::WriteBlock(1, GetPrimarySaveSecond(), SaveData::kBlocks[1].size, true), SaveData::kOk);
        std::string file = folder_.Read("data.bin");
        file[c.offset] ^= 0x40;
        folder_.Write("data.bin", file);

        const SaveStartup::Result result = Run();
        EXPECT_EQ(result.finish, SaveStartup::Finish::kAccepted) << c.what;
        EXPECT_EQ(result.load.status[1], c.status) << c.what;
        ASSERT_EQ(player_.asked.size(), 1u) << c.what;
        EXPECT_EQ(player_.asked[0], SaveStartup::kBrokenDataText);
        ASSERT_FALSE(result.messages.empty());
        EXPECT_NE(result.messages[0].find("network"), std::string::npos) << result.messages[0];
        EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42) << c.what;
        EXPECT_EQ(GetPrimarySaveSecond()->leagues[0].rating, 1000) << c.what;

        // The repair was written: the next start finds every block intact.
        player_.asked.clear();
        const SaveStartup::Result again = Run();
        EXPECT_EQ(again.finish, SaveStartup::Finish::kAccepted) << c.what;
        EXPECT_TRUE(player_.asked.empty()) << c.what;
        EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42) << c.what;
    }
}

TEST_F(SaveStartupTest, DecliningTheRepairQuitsAndKeepsTheFile) {
    ASSERT_EQ(Run().finish, SaveStartup::Finish::kCreated);
    std::string file = folder_.Read("data.bin");
    file[SaveData::kBlocks[0].offset + 100] ^= 1;
    folder_.Write("data.bin", file);
    player_.answer = false;
    EXPECT_EQ(Run().finish, SaveStartup::Finish::kQuit);
    EXPECT_EQ(folder_.Read("data.bin"), file);
}

// A file cut short or grown keeps the blocks it holds whole; the file itself is kept aside
// and a whole new one is written, so that the repair can be written and the next start is clean.
TEST_F(SaveStartupTest, AFileOfTheWrongSizeKeepsItsWholeBlocksAndIsKeptAside) {
    const struct {
        const char* what;
        int64_t sizeChange;
        SaveStartup::BlockStatus network;
    } cases[] = {
        {"cut inside the network block",
         static_cast<int64_t>(SaveData::kBlocks[1].offset) + 100 - static_cast<int64_t>(SaveData::kImageSize),
         SaveStartup::BlockStatus::kDamaged},
        {"a few bytes short", -3, SaveStartup::BlockStatus::kIntact},
        {"a few bytes long", 5, SaveStartup::BlockStatus::kIntact},
    };
    for (const auto& c : cases) {
        std::remove((folder_ / "data.bin").c_str());
        std::remove((folder_ / "data.bin.damaged").c_str());
        player_.asked.clear();
        ASSERT_EQ(Run().finish, SaveStartup::Finish::kCreated);
        GetPrimarySaveMain()->profile[0] = 0x42;
        ASSERT_EQ(SaveData::WriteBlock(0, GetPrimarySaveMain(), SaveData::kBlocks[0].size, true), SaveData::kOk);
        std::string file = folder_.Read("data.bin");
        file.resize(static_cast<size_t>(static_cast<int64_t>(file.size()) + c.sizeChange), 'z');
        folder_.Write("data.bin", file);

        const SaveStartup::Result result = Run();
        EXPECT_EQ(result.finish, SaveStartup::Finish::kAccepted) << c.what;
        EXPECT_EQ(result.load.status[0], SaveStartup::BlockStatus::kIntact) << c.what;
        EXPECT_EQ(result.load.status[1], c.network) << c.what;
        EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42) << c.what;
        EXPECT_EQ(folder_.Read("data.bin.damaged"), file) << c.what << ": the damaged file is kept as it was";
        EXPECT_EQ(folder_.Read("data.bin").size(), SaveData::kImageSize) << c.what;

        player_.asked.clear();
        const SaveStartup::Result again = Run();
        EXPECT_EQ(again.finish, SaveStartup::Finish::kAccepted) << c.what;
        EXPECT_TRUE(player_.asked.empty()) << c.what;
        for (const SaveStartup::BlockStatus status : again.load.status) EXPECT_EQ(status, SaveStartup::BlockStatus::kIntact);
        EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42) << c.what;
    }
}

TEST_F(SaveStartupTest, ASaveThatCannotBeMadeEndsWithTheCreateWindow) {
    folder_.MakeDirectory("data.bin");  // neither readable as a file nor replaceable
    const SaveStartup::Result result = Run();
    EXPECT_EQ(result.finish, SaveStartup::Finish::kQuit);
    ASSERT_EQ(player_.asked.size(), 1u);
    EXPECT_EQ(player_.asked[0], SaveStartup::kCreateFailedText);
    EXPECT_FALSE(result.messages.empty());
}

}  // namespace
