#include "src/app/replay_store_file.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/game/match/replay/replay_header.h"
#include "src/system/checksum.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"
#include "tests/src/app/stored_replay_image.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::StoredReplayImage;

TEST(ReplayStoreFileTest, ReplaysGoToTheNextFreeSlotAndEarlierOnesStay) {
    // A folder of the test's own: two test runs at once must not share one store file.
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    const std::filesystem::path path = folder / "data.bin";
    uint32_t slot = 0;
    std::string error;
    ASSERT_TRUE(app::SaveReplayToStore(StoredReplayImage(1).data(), ExtSaveDataUtility::kReplaySize, path.c_str(), &slot, &error))
        << error;
    EXPECT_EQ(slot, 1u);
    EXPECT_EQ(std::filesystem::file_size(path), ExtSaveDataUtility::kFileOffset + ExtSaveDataUtility::kImageSize);
    ASSERT_TRUE(app::SaveReplayToStore(StoredReplayImage(2).data(), ExtSaveDataUtility::kReplaySize, path.c_str(), &slot, &error))
        << error;
    EXPECT_EQ(slot, 2u);

    // Both read back as saved; an empty slot, a slot past the store and a file without a
    // store are refused.
    std::vector<uint8_t> loaded;
    ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), 1, &loaded, &error)) << error;
    EXPECT_EQ(loaded, StoredReplayImage(1));
    ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), 2, &loaded, &error)) << error;
    EXPECT_EQ(loaded, StoredReplayImage(2));
    EXPECT_FALSE(app::LoadReplayFromStore(path.c_str(), 3, &loaded, &error));
    EXPECT_FALSE(app::LoadReplayFromStore(path.c_str(), ExtSaveDataUtility::kSlotCount, &loaded, &error));
    EXPECT_FALSE(app::LoadReplayFromStore((folder / "none.bin").c_str(), 1, &loaded, &error));
    EXPECT_NE(error.find("no replay store"), std::string::npos) << error;
}

using Store = ExtSaveDataUtility;

void PutLittleEndian32(char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (8 * i));
}

// The save file a store makes, built apart from the store's code: the file's first bytes, then
// an empty store holding the replays of these clocks from slot 1 on, and its checksum.
std::string ExpectedStoreFile(const std::string& start, std::initializer_list<uint32_t> clocks) {
    std::string file(Store::kFileOffset + Store::kImageSize, '\0');
    file.replace(0, start.size(), start);
    char* store = file.data() + Store::kFileOffset;
    PutLittleEndian32(store + Store::kStampOffset, Store::kStampWord0);
    PutLittleEndian32(store + Store::kStampOffset + 4, Store::kStampWord1);
    uint32_t slot = 1;
    for (const uint32_t clock : clocks) {
        const std::vector<uint8_t> image = StoredReplayImage(clock);
        std::memcpy(store + Store::kHeaderTableOffset + Store::kHeaderSize * slot, image.data(), Store::kHeaderSize);
        std::memcpy(store + Store::kBodyTableOffset + Store::kBodySize * slot, image.data() + Store::kHeaderSize,
                    Store::kBodySize);
        ++slot;
    }
    PutLittleEndian32(store, Checksum32(store + Store::kHeaderTableOffset, Store::kChecksumCoverage));
    return file;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

// A file without a store gets one, new or behind the bytes it holds, whether a replay is saved
// into it or a store is opened on it; the file reads byte for byte as the store it holds, with
// no temporary file or journal left beside it. A file too short to hold the save blocks before
// the store is refused and left as it was.
TEST(ReplayStoreFileTest, AStoreMadeInAFileReadsAsTheStoreItHolds) {
    const std::string shortOfAStore(Store::kFileOffset + 100, 'x');
    const std::string shortOfTheSaveBlocks(100, 'x');
    const struct {
        const char* what;
        std::optional<std::string> file;  // none: no file yet
        std::vector<uint32_t> saved;      // the clocks of the replays saved, in turn
        bool ok;
        std::string expected;
    } cases[] = {
        {"no file, a replay saved", std::nullopt, {1}, true, ExpectedStoreFile("", {1})},
        {"no file, two replays saved", std::nullopt, {1, 2}, true, ExpectedStoreFile("", {1, 2})},
        {"no file, the store opened", std::nullopt, {}, true, ExpectedStoreFile("", {})},
        {"a file short of a store, a replay saved", shortOfAStore, {1}, true,
         ExpectedStoreFile(std::string(Store::kFileOffset, 'x'), {1})},
        {"a file short of a store, the store opened", shortOfAStore, {}, true,
         ExpectedStoreFile(std::string(Store::kFileOffset, 'x'), {})},
        {"a file short of the save blocks, a replay saved", shortOfTheSaveBlocks, {1}, false, shortOfTheSaveBlocks},
        {"a file short of the save blocks, the store opened", shortOfTheSaveBlocks, {}, false, shortOfTheSaveBlocks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TempDirectory folder;
        ASSERT_TRUE(folder.IsValid());
        const std::filesystem::path path = folder / "data.bin";
        if (c.file) WriteFile(path, *c.file);
        std::string error;
        if (c.saved.empty()) {
            const app::OpenReplayStore store(path.c_str());
            EXPECT_EQ(store.IsOpen(), c.ok) << store.GetError();
            error = store.GetError();
        }
        for (const uint32_t clock : c.saved) {
            uint32_t slot = 0;
            EXPECT_EQ(app::SaveReplayToStore(StoredReplayImage(clock).data(), Store::kReplaySize, path.c_str(), &slot,
                                             &error),
                      c.ok)
                << error;
            if (c.ok) {
                EXPECT_EQ(slot, clock);
            }
        }
        if (!c.ok) {
            EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        }
        EXPECT_TRUE(folder.Read("data.bin") == c.expected) << "the file differs from the store";
        EXPECT_EQ(folder.ListNames(), ".write.lock data.bin");
    }
    EXPECT_EQ(Store::GetInstance(), nullptr);
}

// The first save into a missing file makes the file in one write, the store with the replay
// in it: a process that dies anywhere in that write leaves no file, never an empty or a torn
// store, and the next save makes the whole store.
TEST(ReplayStoreFileTest, AKillWhileTheFirstSaveMakesTheFileLeavesNoStore) {
    // The write's bytes: the empty store's checksum word and stamp, then the save's checksum
    // word, the slot's header and its body.
    constexpr int64_t kEmptyStore = Store::kChecksumSize + Store::kStampSize;
    constexpr int64_t kSave = Store::kChecksumSize + Store::kHeaderSize + Store::kBodySize;
    const struct {
        const char* where;
        int64_t cut;
    } cuts[] = {
        {"before the first byte", 0},
        {"torn empty store", kEmptyStore / 2},
        {"the empty store whole", kEmptyStore},
        {"torn header", kEmptyStore + Store::kChecksumSize + Store::kHeaderSize / 2},
        {"torn body", kEmptyStore + Store::kChecksumSize + Store::kHeaderSize + Store::kBodySize / 2},
        {"one byte short", kEmptyStore + kSave - 1},
    };
    const std::string saved = ExpectedStoreFile("", {1});
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.where);
        const test_support::TempDirectory folder;
        ASSERT_TRUE(folder.IsValid());
        const std::filesystem::path path = folder / "data.bin";
        uint32_t slot = 0;
        std::string error;
        Storage::SimulateKillAfterBytes(c.cut);
        EXPECT_FALSE(app::SaveReplayToStore(StoredReplayImage(1).data(), Store::kReplaySize, path.c_str(), &slot, &error));
        Storage::SimulateKillAfterBytes(-1);
        EXPECT_FALSE(folder.Exists("data.bin"));
        ASSERT_TRUE(app::SaveReplayToStore(StoredReplayImage(1).data(), Store::kReplaySize, path.c_str(), &slot, &error))
            << error;
        EXPECT_EQ(slot, 1u);
        EXPECT_TRUE(folder.Read("data.bin") == saved) << "the file differs from the store";
    }
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    uint32_t slot = 0;
    std::string error;
    Storage::SimulateKillAfterBytes(kEmptyStore + kSave);
    EXPECT_TRUE(app::SaveReplayToStore(StoredReplayImage(1).data(), Store::kReplaySize, (folder / "data.bin").c_str(), &slot,
                                       &error))
        << "the write is no longer than its bytes: " << error;
    Storage::SimulateKillAfterBytes(-1);
    EXPECT_TRUE(folder.Read("data.bin") == saved);
    EXPECT_EQ(ExtSaveDataUtility::GetInstance(), nullptr);
}

TEST(ReplayStoreFileTest, AnImageOfTheWrongSizeOrAnUnwritableFileIsRefused) {
    uint32_t slot = 0;
    std::string error;
    const std::vector<uint8_t> image = StoredReplayImage(1);
    EXPECT_FALSE(app::SaveReplayToStore(image.data(), 100, "unused.bin", &slot, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(app::SaveReplayToStore(image.data(), ExtSaveDataUtility::kReplaySize, "/nonexistent-folder/data.bin",
                                        &slot, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// The store a match saves into while it runs: requests queued on it are run by the frames'
// updates and land in the file beside the replays already there; one still queued when the
// store closes is run out first; an unwritable file opens no store.
TEST(ReplayStoreFileTest, AnOpenStoreWritesTheMatchesSavesIntoTheFile) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    const std::filesystem::path path = folder / "data.bin";
    uint32_t slot = 0;
    std::string error;
    ASSERT_TRUE(app::SaveReplayToStore(StoredReplayImage(1).data(), ExtSaveDataUtility::kReplaySize, path.c_str(), &slot, &error))
        << error;
    {
        app::OpenReplayStore store(path.c_str());
        ASSERT_TRUE(store.IsOpen()) << store.GetError();
        ExtSaveDataUtility* utility = ExtSaveDataUtility::GetInstance();
        ASSERT_NE(utility, nullptr);
        ASSERT_TRUE(utility->RequestSaveReplay(StoredReplayImage(2).data()));
        for (int frame = 0; frame < 100 && utility->IsBusy(); ++frame) store.Update();
        EXPECT_FALSE(utility->IsBusy());
        EXPECT_EQ(store.GetSavedSlot(), 2u);
        EXPECT_FALSE(store.HasWriteFailed());
        ASSERT_TRUE(utility->RequestSaveReplay(StoredReplayImage(3).data()));
    }
    EXPECT_EQ(ExtSaveDataUtility::GetInstance(), nullptr) << "the store outlived its owner";
    std::vector<uint8_t> loaded;
    for (uint32_t clock = 1; clock <= 3; ++clock) {
        ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), clock, &loaded, &error)) << clock << ": " << error;
        EXPECT_EQ(loaded, StoredReplayImage(clock)) << clock;
    }
    const app::OpenReplayStore refused("/nonexistent-folder/data.bin");
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_NE(refused.GetError().find("cannot write"), std::string::npos) << refused.GetError();
    EXPECT_EQ(ExtSaveDataUtility::GetInstance(), nullptr);
}

// Savers of their own processes on one store file at once, as copies of the program are:
// each save that reports a slot has that slot to itself, and every replay reported saved
// reads back from its slot.
constexpr uint32_t kRaceSavesPerSaver = 10;
constexpr auto kRaceDeadline = std::chrono::seconds(120);

// One saver: waits for the start signal, saves its replays (clocks saver * 100 + i), and
// writes "clock slot" for each saved one to `out`.
[[noreturn]] void RunRaceSaver(const std::string& path, uint32_t saver, int gate, int out) {
    char start = 0;
    (void)::read(gate, &start, 1);
    for (uint32_t i = 0; i < kRaceSavesPerSaver; ++i) {
        const uint32_t clock = saver * 100 + i;
        uint32_t slot = 0;
        std::string error;
        if (!app::SaveReplayToStore(StoredReplayImage(clock).data(), Store::kReplaySize, path.c_str(), &slot, &error)) {
            continue;
        }
        const std::string line = std::to_string(clock) + " " + std::to_string(slot) + "\n";
        (void)::write(out, line.data(), line.size());
    }
    ::_exit(0);
}

// The slot each saved clock was reported in, read from the savers' pipe until they end (or
// the deadline, when they are killed).
std::map<uint32_t, uint32_t> CollectRaceReports(int out, const std::vector<pid_t>& savers, int* reports) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kRaceDeadline;
    char chunk[512];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{out, POLLIN, 0};
        if (::poll(&wait, 1, 1000) <= 0) continue;
        const ssize_t got = ::read(out, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    for (const pid_t saver : savers) {
        ::kill(saver, SIGKILL);
        (void)::waitpid(saver, nullptr, 0);
    }
    std::map<uint32_t, uint32_t> slots;
    *reports = 0;
    for (size_t at = 0, end = text.find('\n'); end != std::string::npos; at = end + 1, end = text.find('\n', at)) {
        const std::string line = text.substr(at, end - at);
        const size_t space = line.find(' ');
        slots[static_cast<uint32_t>(std::stoul(line.substr(0, space)))] = static_cast<uint32_t>(std::stoul(line.substr(space + 1)));
        ++*reports;
    }
    return slots;
}

TEST(ReplayStoreFileTest, SaversAtOnceEachKeepTheSlotTheyReport) {
    for (const uint32_t saverCount : {2u, 3u}) {
        SCOPED_TRACE(std::to_string(saverCount) + " savers");
        const test_support::TempDirectory folder;
        ASSERT_TRUE(folder.IsValid());
        const std::string path = folder / "data.bin";
        int gate[2];
        int out[2];
        ASSERT_EQ(::pipe(gate), 0);
        ASSERT_EQ(::pipe(out), 0);
        std::vector<pid_t> savers;
        for (uint32_t saver = 1; saver <= saverCount; ++saver) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(gate[1]);
                ::close(out[0]);
                RunRaceSaver(path, saver, gate[0], out[1]);
            }
            savers.push_back(pid);
        }
        ::close(gate[0]);
        ::close(out[1]);
        // Closing the gate starts them all at once.
        ::close(gate[1]);
        int reports = 0;
        const std::map<uint32_t, uint32_t> slots = CollectRaceReports(out[0], savers, &reports);
        ::close(out[0]);

        EXPECT_EQ(reports, static_cast<int>(saverCount * kRaceSavesPerSaver)) << "every save has a free slot";
        std::map<uint32_t, uint32_t> clockOfSlot;
        for (const auto& [clock, slot] : slots) {
            EXPECT_TRUE(clockOfSlot.emplace(slot, clock).second)
                << "slot " << slot << " reported for clocks " << clockOfSlot[slot] << " and " << clock;
        }
        for (const auto& [clock, slot] : slots) {
            std::vector<uint8_t> loaded;
            std::string error;
            ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), slot, &loaded, &error)) << error;
            EXPECT_TRUE(loaded == StoredReplayImage(clock)) << "slot " << slot << " lost clock " << clock;
        }
    }
}

// A store kept open over a match reads the file again when a save starts: a replay another
// copy of the program saved since the store was opened keeps its slot, and the match's
// replay takes the next free one.
TEST(ReplayStoreFileTest, AnOpenStoreSavesBesideWhatAnotherSaverWroteSinceItOpened) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder / "data.bin";
    uint32_t slot = 0;
    std::string error;
    ASSERT_TRUE(app::SaveReplayToStore(StoredReplayImage(1).data(), Store::kReplaySize, path.c_str(), &slot, &error)) << error;
    {
        app::OpenReplayStore store(path.c_str());
        ASSERT_TRUE(store.IsOpen()) << store.GetError();
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            // The open store is the parent's; this process saves as a copy of the program would.
            ExtSaveDataUtility::Destroy();
            const bool saved =
                app::SaveReplayToStore(StoredReplayImage(2).data(), Store::kReplaySize, path.c_str(), &slot, &error);
            ::_exit(saved && slot == 2 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other saver did not save into slot 2";
        ExtSaveDataUtility* utility = ExtSaveDataUtility::GetInstance();
        ASSERT_NE(utility, nullptr);
        ASSERT_TRUE(utility->RequestSaveReplay(StoredReplayImage(3).data()));
        for (int frame = 0; frame < 100 && utility->IsBusy(); ++frame) store.Update();
        EXPECT_EQ(store.GetSavedSlot(), 3u);
    }
    for (uint32_t clock = 1; clock <= 3; ++clock) {
        std::vector<uint8_t> loaded;
        ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), clock, &loaded, &error)) << clock << ": " << error;
        EXPECT_TRUE(loaded == StoredReplayImage(clock)) << "slot " << clock;
    }
}

}  // namespace
