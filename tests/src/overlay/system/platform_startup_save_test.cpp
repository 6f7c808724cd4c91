#include "src/overlay/system/platform_startup_save.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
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
        // What the bad block held is kept in a copy of the file as it was before the repair.
        const std::string kept = SaveData::GetKeptCopyPath();
        ASSERT_FALSE(kept.empty()) << c.what;
        EXPECT_TRUE(folder_.Read(std::filesystem::path(kept).filename().string()) == file) << c.what;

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

// The start-up run in a process of its own whose files cannot grow past a few blocks, as on
// a full disk. The player says Yes once, then No.
struct FullDiskRun {
    bool quit = false;
    bool askedCreateFailed = false;
    bool repairUnwritten = false;
};
constexpr rlim_t kFullDiskFileLimit = 1 << 20;
constexpr auto kFullDiskDeadline = std::chrono::seconds(60);

bool AskYesOnce(const char* textKey, uint32_t, void* context) {
    auto* player = static_cast<Player*>(context);
    player->asked.emplace_back(textKey);
    const bool yes = player->answer;
    player->answer = false;
    return yes;
}

FullDiskRun RunOnAFullDisk() {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{kFullDiskFileLimit, kFullDiskFileLimit};
        // A write past the limit fails with EFBIG instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
        SaveData::ClearUsers();
        Player player;
        const SaveStartup::Result result = SaveStartup::Run(kUser, AskYesOnce, &player);
        const bool askedCreateFailed = !player.asked.empty() && player.asked.back() == SaveStartup::kCreateFailedText;
        ::_exit((result.finish == SaveStartup::Finish::kQuit ? 1 : 0) | (askedCreateFailed ? 2 : 0) |
                (result.load.repairUnwritten ? 4 : 0));
    }
    FullDiskRun run;
    if (child < 0) return run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kFullDiskDeadline;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            (void)::waitpid(child, &status, 0);
            ADD_FAILURE() << "the start-up on a full disk did not end";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 8) << "status " << status;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    run.quit = (code & 1) != 0;
    run.askedCreateFailed = (code & 2) != 0;
    run.repairUnwritten = (code & 4) != 0;
    return run;
}

// A file cut short whose rebuilt whole file cannot be written (a full disk) ends the start-up
// with the create window, the file left as it was with its copy kept aside; the next start
// finds it kept, says so, and repairs it: nothing the file held whole is lost.
TEST_F(SaveStartupTest, ARebuiltFileThatCannotBeWrittenEndsTheStartAndTheNextStartRepairsIt) {
    ASSERT_EQ(Run().finish, SaveStartup::Finish::kCreated);
    GetPrimarySaveMain()->profile[0] = 0x42;
    ASSERT_EQ(SaveData::WriteBlock(0, GetPrimarySaveMain(), SaveData::kBlocks[0].size, true), SaveData::kOk);
    std::string file = folder_.Read("data.bin");
    file.resize(SaveData::kBlocks[1].offset + 100);  // the network block cut in two
    folder_.Write("data.bin", file);

    const FullDiskRun full = RunOnAFullDisk();
    EXPECT_TRUE(full.quit);
    EXPECT_TRUE(full.askedCreateFailed);
    EXPECT_TRUE(full.repairUnwritten);
    EXPECT_TRUE(folder_.Read("data.bin") == file) << "the damaged file is left as it was";
    EXPECT_TRUE(folder_.Read("data.bin.damaged") == file) << "and kept aside";

    GetPrimarySaveMain()->profile[0] = 0;
    testing::internal::CaptureStderr();
    const SaveStartup::Result next = Run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept as " + (folder_ / "data.bin.damaged") + " (there since an earlier start could not repair it)"),
              std::string::npos)
        << said;
    EXPECT_EQ(next.finish, SaveStartup::Finish::kAccepted);
    EXPECT_EQ(next.load.status[0], SaveStartup::BlockStatus::kIntact);
    EXPECT_EQ(next.load.status[1], SaveStartup::BlockStatus::kDamaged);
    EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42);
    EXPECT_EQ(folder_.Read("data.bin").size(), SaveData::kImageSize);
    EXPECT_TRUE(folder_.Read("data.bin.damaged") == file) << "the kept copy stays";
    EXPECT_FALSE(folder_.Exists("data.bin.damaged.2")) << "the copy already kept is not kept again";
}

// A damaged block is reset only once a copy of the file is kept: where the copy cannot be
// written, nothing is, and the file stays as it was.
TEST_F(SaveStartupTest, ADamagedBlockIsNotResetWhenNoCopyCanBeKept) {
    ASSERT_EQ(Run().finish, SaveStartup::Finish::kCreated);
    std::string file = folder_.Read("data.bin");
    file[SaveData::kBlocks[0].offset + 100] ^= 1;
    folder_.Write("data.bin", file);

    const FullDiskRun full = RunOnAFullDisk();
    EXPECT_TRUE(full.quit);
    EXPECT_FALSE(full.repairUnwritten);
    EXPECT_TRUE(folder_.Read("data.bin") == file);
    EXPECT_FALSE(folder_.Exists("data.bin.damaged"));
}

}  // namespace
