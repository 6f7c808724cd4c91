#include "src/system/save/storage.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "src/system/checksum.h"
#include "src/system/save/data_bin.h"
#include "tests/support/temp_directory.h"

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        Storage::SetSaveFolder(folder_.Path());
        Storage::Init();
        Storage::SetError(Storage::kErrorNone);
    }
    void TearDown() override {
        Storage::SimulateKillAfterBytes(-1);
        Storage::SetSaveFolder("");
    }

    test_support::TempDirectory folder_;
};

TEST_F(StorageTest, WholeFileWriteCreatesButNeverOverwrites) {
    ASSERT_TRUE(Storage::WriteFile("data.bin", "first", 5));
    EXPECT_EQ(folder_.Read("data.bin"), "first");
    ASSERT_TRUE(Storage::WriteFile("data.bin", "second", 6));
    EXPECT_EQ(folder_.Read("data.bin"), "first");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2)
        << "only the file and the folder's write lock: no temporary is left";
}

// A new file leaves its zero blocks unwritten: whatever lies around them, at any size, the
// file must read back byte for byte.
TEST_F(StorageTest, ANewFileReadsBackAsWrittenAroundItsZeroBlocks) {
    constexpr size_t kBlock = 4096;
    struct Case {
        const char* name;
        size_t size;
        std::vector<size_t> setBytes;
    };
    const Case cases[] = {
        {"all zeros", 3 * kBlock, {}},
        {"one byte, all zeros", 1, {}},
        {"data in the middle block", 3 * kBlock, {kBlock + 17}},
        {"data in the first and last byte", 3 * kBlock, {0, 3 * kBlock - 1}},
        {"a short last block with data", 2 * kBlock + 100, {2 * kBlock + 99}},
        {"a zero short last block", 2 * kBlock + 100, {kBlock - 1, kBlock}},
        {"adjacent blocks with data then a hole", 5 * kBlock, {0, kBlock, 2 * kBlock, 4 * kBlock + 5}},
    };
    for (const Case& c : cases) {
        std::string content(c.size, '\0');
        for (size_t at : c.setBytes) content[at] = static_cast<char>(0x5A + at % 7);
        const std::string name = std::string("holes_") + std::to_string(&c - cases) + ".bin";
        ASSERT_TRUE(Storage::WriteFile(name.c_str(), content.data(), content.size())) << c.name;
        EXPECT_EQ(folder_.Read(name), content) << c.name;
    }
}

// Several processes patch their own slots of one file through the storage layer at once.
// Every write a process was told succeeded is in the file at the end, and every read of the
// file meanwhile finds it whole.
// One more process dies halfway through writing its own slot: the others finish its write,
// so that its slot ends whole, never half old and half new.
TEST_F(StorageTest, ForkedWritersOnOneFolderLoseNoAcknowledgedWriteAndNeverTearTheFile) {
    constexpr uint32_t kWriters = 4;
    constexpr uint32_t kRounds = 40;
    constexpr uint32_t kSlotSize = 4096;
    const std::string initial((kWriters + 1) * kSlotSize, '.');
    folder_.Write("data.bin", initial);
    std::vector<pid_t> children;
    const pid_t dying = ::fork();
    ASSERT_GE(dying, 0);
    if (dying == 0) {
        const std::string slot(kSlotSize, 'Z');
        ::usleep(20000);  // among the others' writes
        // Past the journal of the range (its head and the bytes), halfway into the file.
        Storage::SimulateKillAfterBytes(kSlotSize + kSlotSize / 2);
        ::_exit(Storage::WriteRange("data.bin", kWriters * kSlotSize, slot.data(), kSlotSize) ? 1 : 0);
    }
    children.push_back(dying);
    for (uint32_t writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (uint32_t round = 1; round <= kRounds; ++round) {
                const std::string slot(kSlotSize, static_cast<char>('A' + round % 26));
                std::string last(kSlotSize, '.');
                if (Storage::WriteRange("data.bin", writer * kSlotSize, slot.data(), kSlotSize)) last = slot;
                else ++failures;
                const Storage::FileImage image = Storage::GetFileInfo("data.bin");
                if (image.size != initial.size()) ::_exit(10);  // a torn or short file
                // This writer's own slot holds its last acknowledged write.
                if (std::memcmp(image.bytes.get() + writer * kSlotSize, last.data(), kSlotSize) != 0 && failures == 0) {
                    ::_exit(11);
                }
            }
            ::_exit(failures == 0 ? 0 : 12);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }
    const Storage::FileImage image = Storage::GetFileInfo("data.bin");
    const std::string final(reinterpret_cast<const char*>(image.bytes.get()), image.size);
    ASSERT_EQ(final.size(), initial.size());
    for (uint32_t writer = 0; writer < kWriters; ++writer) {
        EXPECT_EQ(final.substr(writer * kSlotSize, kSlotSize), std::string(kSlotSize, static_cast<char>('A' + kRounds % 26)))
            << "writer " << writer;
    }
    EXPECT_EQ(final.substr(kWriters * kSlotSize), std::string(kSlotSize, 'Z'))
        << "the dead writer's whole journal was written by the next access";
    EXPECT_EQ(folder_.Read("data.bin"), final);
}

TEST_F(StorageTest, ASecondHolderOfTheSaveFolderIsToldItIsInUse) {
    std::string error;
    ASSERT_TRUE(Storage::LockSaveFolder(&error)) << error;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A second program on the same folder: the lock of the first is not inherited by
        // opening anew, so its own attempt must fail.
        Storage::UnlockSaveFolder();
        std::string childError;
        const bool locked = Storage::LockSaveFolder(&childError);
        ::_exit(!locked && childError.find("in use") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    Storage::UnlockSaveFolder();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(StorageTest, RangeWritePatchesTheFileAndCountsEveryCall) {
    folder_.Write("data.bin", "abcdefgh");
    const ino_t inode = InodeOf(folder_ / "data.bin");
    const uint32_t before = Storage::GetWriteCount();
    ASSERT_TRUE(Storage::WriteRange("data.bin", 2, "XY", 2));
    EXPECT_EQ(folder_.Read("data.bin"), "abXYefgh");
    EXPECT_EQ(InodeOf(folder_ / "data.bin"), inode) << "a range inside the file is written in place";
    EXPECT_FALSE(folder_.Exists("data.bin.journal"));
    // A range past the end grows the file, which is then written whole.
    ASSERT_TRUE(Storage::WriteRange("data.bin", 6, "GHIJ", 4));
    EXPECT_EQ(folder_.Read("data.bin"), "abXYefGHIJ");
    ASSERT_TRUE(Storage::WriteRange("data.bin", 8, "ij", 2));
    // A zero-sized write is counted but touches no file, not even a missing one.
    EXPECT_TRUE(Storage::WriteRange("missing.bin", 0, "", 0));
    EXPECT_FALSE(folder_.Exists("missing.bin"));
    EXPECT_EQ(Storage::GetWriteCount(), before + 4);
    // A range that starts past the end of a file, or inside a missing one, fails.
    EXPECT_FALSE(Storage::WriteRange("data.bin", 11, "Z", 1));
    EXPECT_FALSE(Storage::WriteRange("missing.bin", 4, "Z", 1));
    EXPECT_EQ(Storage::GetError(), Storage::kErrorWrite);
    EXPECT_EQ(folder_.Read("data.bin"), "abXYefGHij");
}

TEST_F(StorageTest, AReadOnlyFileIsNotReplaced) {
    folder_.Write("data.bin", "abcdefgh");
    ASSERT_EQ(::chmod((folder_ / "data.bin").c_str(), 0444), 0);
    EXPECT_FALSE(Storage::WriteRange("data.bin", 2, "XY", 2));
    EXPECT_EQ(Storage::GetError(), Storage::kErrorWrite);
    EXPECT_EQ(folder_.Read("data.bin"), "abcdefgh");
}

TEST_F(StorageTest, AFileSetAsideNeverReplacesAnEarlierOne) {
    folder_.Write("data.bin", "first");
    std::string aside;
    ASSERT_TRUE(Storage::SetFileAside("data.bin", &aside));
    EXPECT_EQ(aside, folder_ / "data.bin.damaged");
    folder_.Write("data.bin", "second");
    ASSERT_TRUE(Storage::SetFileAside("data.bin", &aside));
    EXPECT_EQ(aside, folder_ / "data.bin.damaged.2");
    EXPECT_EQ(folder_.Read("data.bin.damaged"), "first");
    EXPECT_EQ(folder_.Read("data.bin.damaged.2"), "second");
    EXPECT_FALSE(folder_.Exists("data.bin"));
}

// A copy kept aside leaves the file as it is and never takes the name of an earlier copy; a
// file put back under its own name is the kept copy's other name, and setting it aside again
// only takes its own name off, reporting the copy that was kept before.
TEST_F(StorageTest, CopiesKeptAsideAndFilesPutBackKeepEveryEarlierCopy) {
    folder_.Write("data.bin", "first");
    std::string aside;
    ASSERT_TRUE(Storage::SetFileAside("data.bin", &aside));
    folder_.Write("data.bin", std::string(5000, '\0') + "second");  // a zero block and more
    std::string copy;
    ASSERT_TRUE(Storage::KeepCopyAside("data.bin", &copy));
    EXPECT_EQ(copy, folder_ / "data.bin.damaged.2");
    EXPECT_EQ(folder_.Read("data.bin.damaged.2"), folder_.Read("data.bin"));
    EXPECT_EQ(folder_.Read("data.bin"), std::string(5000, '\0') + "second");
    EXPECT_EQ(folder_.Read("data.bin.damaged"), "first");

    ASSERT_TRUE(Storage::SetFileAside("data.bin", &aside));
    EXPECT_EQ(aside, folder_ / "data.bin.damaged.3");
    EXPECT_FALSE(Storage::PutBack("data.bin.damaged", folder_ / "data.bin.damaged.2")) << "never over another file";
    ASSERT_TRUE(Storage::PutBack("data.bin", aside));
    EXPECT_EQ(folder_.Read("data.bin"), folder_.Read("data.bin.damaged.3"));
    bool keptBefore = false;
    ASSERT_TRUE(Storage::SetFileAside("data.bin", &aside, &keptBefore));
    EXPECT_TRUE(keptBefore);
    EXPECT_EQ(aside, folder_ / "data.bin.damaged.3");
    EXPECT_FALSE(folder_.Exists("data.bin"));
    EXPECT_FALSE(folder_.Exists("data.bin.damaged.4"));
    EXPECT_FALSE(Storage::KeepCopyAside("data.bin", &copy)) << "a missing file has no copy";
    EXPECT_EQ(folder_.ListNames(), ".write.lock data.bin.damaged data.bin.damaged.2 data.bin.damaged.3")
        << "no temporary file is left";
}

// What is read under a hold is what the file holds when the holder's writes land: another
// process's write waits for the hold to end, while the holder's own writes go on.
TEST_F(StorageTest, AFileHoldKeepsOtherWritersOutUntilItEnds) {
    constexpr int kOtherWriterWaitMs = 300;
    constexpr int kOtherWriterEndMs = 20000;
    folder_.Write("data.bin", "abcdefgh");
    const std::string path = folder_ / "data.bin";
    int gate[2];
    int done[2];
    ASSERT_EQ(::pipe(gate), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        char start = 0;
        (void)::read(gate[0], &start, 1);
        const char wrote = Storage::WriteRangeAtPath(path, 0, "X", 1) ? '1' : '0';
        (void)::write(done[1], &wrote, 1);
        ::_exit(0);
    }
    pollfd finished{done[0], POLLIN, 0};
    {
        const Storage::FileHold hold(path);
        ASSERT_TRUE(hold.Held());
        ASSERT_EQ(::write(gate[1], "g", 1), 1);
        EXPECT_TRUE(Storage::WriteRangeAtPath(path, 1, "Y", 1));
        EXPECT_EQ(::poll(&finished, 1, kOtherWriterWaitMs), 0) << "the other process wrote under the hold";
        EXPECT_EQ(folder_.Read("data.bin"), "aYcdefgh");
    }
    ASSERT_EQ(::poll(&finished, 1, kOtherWriterEndMs), 1);
    char wrote = 0;
    EXPECT_EQ(::read(done[0], &wrote, 1), 1);
    EXPECT_EQ(wrote, '1');
    (void)::waitpid(other, nullptr, 0);
    for (const int fd : {gate[0], gate[1], done[0], done[1]}) ::close(fd);
    EXPECT_EQ(folder_.Read("data.bin"), "XYcdefgh");
}

TEST_F(StorageTest, ShortReadsFailWithTheReadError) {
    folder_.Write("data.bin", "0123456789");
    char buffer[8] = {};
    ASSERT_TRUE(Storage::ReadFile("data.bin", 2, buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), "23456789");
    EXPECT_EQ(Storage::GetError(), Storage::kErrorNone);
    EXPECT_FALSE(Storage::ReadFile("data.bin", 3, buffer, 8));
    EXPECT_EQ(Storage::GetError(), Storage::kErrorRead);
    Storage::SetError(Storage::kErrorNone);
    EXPECT_FALSE(Storage::ReadFile("missing.bin", 0, buffer, 1));
    EXPECT_EQ(Storage::GetError(), Storage::kErrorRead);
}

TEST_F(StorageTest, WholeFileReadOfAMissingFileIsEmptyWithoutAnError) {
    const Storage::FileImage missing = Storage::GetFileInfo("data.bin");
    EXPECT_EQ(missing.bytes, nullptr);
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(Storage::GetError(), Storage::kErrorNone);
    folder_.Write("data.bin", "xyz");
    const Storage::FileImage present = Storage::GetFileInfo("data.bin");
    ASSERT_NE(present.bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(present.bytes.get()), present.size), "xyz");
}

// Whatever byte the process dies at, the file as the storage reads it next holds either the
// old content or the new one, and a write that got as far as the file itself is finished.
TEST_F(StorageTest, AKillAtAnyByteOfAWriteLeavesTheOldOrTheNewFile) {
    const std::string before(48, 'o');
    std::string after = before;
    after.replace(8, 24, std::string(24, 'n'));
    bool tornFileFinished = false;
    bool written = false;
    for (int64_t cut = 0; !written; ++cut) {
        ASSERT_LT(cut, 1000) << "the write never completes";
        folder_.Write("data.bin", before);
        Storage::SimulateKillAfterBytes(cut);
        written = Storage::WriteRange("data.bin", 8, after.data() + 8, 24);
        const std::string left = folder_.Read("data.bin");
        const Storage::FileImage image = Storage::GetFileInfo("data.bin");
        const std::string seen(reinterpret_cast<const char*>(image.bytes.get()), image.size);
        EXPECT_TRUE(seen == before || seen == after) << "cut " << cut << ": " << seen;
        if (written) {
            EXPECT_EQ(seen, after) << "cut " << cut;
        }
        tornFileFinished = tornFileFinished || (left != before && left != after && seen == after);
        EXPECT_EQ(folder_.Read("data.bin"), seen) << "cut " << cut << ": the read finished the file";
        EXPECT_FALSE(folder_.Exists("data.bin.journal")) << "cut " << cut;
    }
    EXPECT_TRUE(tornFileFinished) << "a kill inside the file's own bytes is finished from the journal";
    // The journal left by a killed write does not stop the next write.
    Storage::SimulateKillAfterBytes(3);
    EXPECT_FALSE(Storage::WriteRange("data.bin", 0, "K", 1));
    EXPECT_TRUE(folder_.Exists("data.bin.journal"));
    EXPECT_TRUE(Storage::WriteRange("data.bin", 0, "K", 1));
    EXPECT_EQ(folder_.Read("data.bin")[0], 'K');
}

// The file as the storage shows it next (finishing whatever a dead writer left).
std::string SeenFile(const char* name) {
    const Storage::FileImage image = Storage::GetFileInfo(name);
    return std::string(reinterpret_cast<const char*>(image.bytes.get()), image.size);
}

std::string Apply(std::string content, std::span<const Storage::Range> ranges) {
    for (const Storage::Range& range : ranges) {
        content.replace(range.offset, range.size, static_cast<const char*>(range.source), range.size);
    }
    return content;
}

std::string LittleEndian(uint64_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// A journal of one range as earlier versions of the program wrote them; `damage` spoils its
// checksum.
std::string SingleRangeJournal(uint64_t offset, const std::string& bytes, uint32_t damage = 0) {
    const std::string fields = LittleEndian(offset, 8) + LittleEndian(bytes.size(), 8);
    const uint32_t checksum =
        ChecksumUpdate(ChecksumUpdate(0xFFFFFFFFu, fields.data(), fields.size()), bytes.data(), bytes.size());
    return LittleEndian(0x4C4E4A53u, 4) + LittleEndian(checksum ^ damage, 4) + fields + bytes;
}

// A replay save in small: the checksum word, one slot's header (the index) and its body.
const Storage::Range kSaveRanges[] = {{0, "CCCC", 4}, {8, "HHHHHHHH", 8}, {32, "BBBBBBBBBBBBBBBBBBBBBBBB", 24}};
// The journal of those ranges: its head, the table of three ranges and their bytes.
constexpr int64_t kSaveJournalSize = 16 + 3 * 16 + 4 + 8 + 24;

// Several ranges of one write land together: wherever the process dies, the file as read next
// holds all of them or none, never some.
TEST_F(StorageTest, AKillInsideAWriteOfSeveralRangesLeavesAllOrNoneOfThem) {
    const std::string before(64, 'o');
    const std::string after = Apply(before, kSaveRanges);
    const struct {
        const char* where;
        int64_t cut;
        bool finished;  // the next access finds the new content
    } cuts[] = {
        {"before the first byte", 0, false},
        {"torn journal head", 10, false},
        {"torn journal table", 40, false},
        {"torn journal bytes", kSaveJournalSize - 1, false},
        {"journal whole, file untouched", kSaveJournalSize, true},
        {"torn index", kSaveJournalSize + 4 + 3, true},
        {"between the index and the data", kSaveJournalSize + 4 + 8, true},
        {"torn data", kSaveJournalSize + 4 + 8 + 12, true},
    };
    for (const auto& c : cuts) {
        folder_.Write("data.bin", before);
        Storage::SimulateKillAfterBytes(c.cut);
        EXPECT_FALSE(Storage::WriteRanges("data.bin", kSaveRanges)) << c.where;
        EXPECT_EQ(SeenFile("data.bin"), c.finished ? after : before) << c.where;
        EXPECT_FALSE(folder_.Exists("data.bin.journal")) << c.where;
    }
    bool written = false;
    for (int64_t cut = 0; !written; ++cut) {
        ASSERT_LT(cut, 1000) << "the write never completes";
        folder_.Write("data.bin", before);
        Storage::SimulateKillAfterBytes(cut);
        written = Storage::WriteRanges("data.bin", kSaveRanges);
        const std::string seen = SeenFile("data.bin");
        EXPECT_TRUE(seen == (cut >= kSaveJournalSize ? after : before)) << "cut " << cut << ": " << seen;
    }
}

// Only the changed bytes are written, once to the journal and once to the file, however
// large the file is.
TEST_F(StorageTest, RangesOfALargeFileWriteOnlyTheirBytes) {
    const std::string before(1 << 20, 'o');
    folder_.Write("data.bin", before);
    const std::string body(1000, 'B');
    const Storage::Range ranges[] = {{100, "HEADER", 6}, {500000, body.data(), body.size()}, {0, nullptr, 0}};
    const uint64_t written = Storage::GetBytesWritten();
    ASSERT_TRUE(Storage::WriteRanges("data.bin", ranges));
    const uint64_t journal = 16 + 2 * 16 + 6 + 1000;
    EXPECT_EQ(Storage::GetBytesWritten() - written, journal + 6 + 1000) << "the empty range is left out";
    EXPECT_EQ(folder_.Read("data.bin"), Apply(before, ranges));
}

// A file made from its ranges reads back as those ranges where they lie and zeros everywhere
// else, a later range winning where two overlap, and its zeros take no room on the disk.
TEST_F(StorageTest, ANewFileMadeFromRangesHoldsThemAndZerosElsewhere) {
    constexpr uint64_t kSize = uint64_t{4} << 20;
    const std::string a(100, 'a');
    const std::string b(4096, 'b');
    const std::string c(10, 'c');
    const struct {
        const char* what;
        uint64_t size;
        std::vector<Storage::Range> ranges;
    } cases[] = {
        {"no ranges", kSize, {}},
        {"one at the start", kSize, {{0, a.data(), a.size()}}},
        {"one across a block boundary in the middle", kSize, {{kSize / 2 - 50, a.data(), a.size()}}},
        {"one ending at the end", kSize, {{kSize - b.size(), b.data(), b.size()}}},
        {"first, middle and last", kSize, {{0, c.data(), c.size()}, {kSize / 2, b.data(), b.size()}, {kSize - 10, c.data(), c.size()}}},
        {"overlapping, the later wins", kSize, {{4000, b.data(), b.size()}, {4090, c.data(), c.size()}}},
        {"an empty range at the end", kSize, {{kSize, c.data(), 0}}},
        {"a file of no bytes", 0, {}},
        {"a short file filled whole", 10, {{0, c.data(), c.size()}}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("new_") + std::to_string(&c - cases) + ".bin";
        ASSERT_TRUE(Storage::WriteNewFileAtPath(folder_ / name, c.size, c.ranges)) << c.what;
        EXPECT_EQ(folder_.Read(name), Apply(std::string(c.size, '\0'), c.ranges)) << c.what;
        struct stat info {};
        ASSERT_EQ(::stat((folder_ / name).c_str(), &info), 0) << c.what;
        EXPECT_LT(static_cast<uint64_t>(info.st_blocks) * 512, uint64_t{1} << 20) << c.what << ": the zeros were written";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), std::size(cases) + 1)
        << "only the files and the folder's write lock: no temporary is left";
}

// Only a missing file is made: an existing one, a range outside the size and a folder that is
// not there are refused with nothing written.
TEST_F(StorageTest, ANewFileIsRefusedWhenItExistsOrARangeFallsOutsideIt) {
    folder_.Write("data.bin", "kept");
    const Storage::Range fits{0, "NEW", 3};
    EXPECT_FALSE(Storage::WriteNewFileAtPath(folder_ / "data.bin", 8, {&fits, 1}));
    EXPECT_EQ(folder_.Read("data.bin"), "kept");
    const struct {
        const char* what;
        uint64_t size;
        Storage::Range range;
    } refused[] = {
        {"longer than the file", 2, {0, "NEW", 3}},
        {"past the end of the file", 8, {6, "NEW", 3}},
        {"an offset that wraps around", 8, {UINT64_MAX - 1, "NEW", 3}},
        {"a file too large to be ours", uint64_t{1} << 40, {0, "NEW", 3}},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(Storage::WriteNewFileAtPath(folder_ / "new.bin", r.size, {&r.range, 1})) << r.what;
        EXPECT_FALSE(folder_.Exists("new.bin")) << r.what;
    }
    EXPECT_FALSE(Storage::WriteNewFileAtPath(folder_ / "none/new.bin", 8, {&fits, 1}));
    EXPECT_EQ(folder_.ListNames(), ".write.lock data.bin") << "no temporary is left";
}

// A file replaced from ranges holds them and zeros, whatever stood there before (a larger file
// of other bytes, a shorter one, none), takes no room for its zeros and counts one write. A
// range outside the size is refused, the old file kept and the write error set.
TEST_F(StorageTest, AFileReplacedFromRangesHoldsOnlyThemWhateverStoodThere) {
    constexpr uint64_t kSize = uint64_t{4} << 20;
    const Storage::Range ranges[] = {{0, "HEAD", 4}, {kSize / 2, "MIDDLE", 6}, {kSize - 3, "END", 3}};
    const std::string expected = Apply(std::string(kSize, '\0'), ranges);
    const struct {
        const char* what;
        const char* before;  // null: no file
        uint64_t beforeSize;
    } cases[] = {
        {"no file", nullptr, 0},
        {"a larger file of other bytes", "o", kSize + 4096},
        {"a file of the size full of other bytes", "o", kSize},
        {"a short file", "o", 10},
    };
    for (const auto& c : cases) {
        if (c.before != nullptr) folder_.Write("data.bin", std::string(c.beforeSize, c.before[0]));
        const uint32_t writes = Storage::GetWriteCount();
        ASSERT_TRUE(Storage::ReplaceWithRanges("data.bin", kSize, ranges)) << c.what;
        EXPECT_EQ(Storage::GetWriteCount(), writes + 1) << c.what;
        EXPECT_EQ(folder_.Read("data.bin"), expected) << c.what;
        struct stat info {};
        ASSERT_EQ(::stat((folder_ / "data.bin").c_str(), &info), 0) << c.what;
        EXPECT_LT(static_cast<uint64_t>(info.st_blocks) * 512, uint64_t{1} << 20) << c.what << ": the zeros were written";
        std::filesystem::remove(folder_ / "data.bin");
    }
    EXPECT_EQ(Storage::GetError(), Storage::kErrorNone);
    folder_.Write("data.bin", "kept");
    const Storage::Range outside{6, "NEW", 3};
    EXPECT_FALSE(Storage::ReplaceWithRanges("data.bin", 8, {&outside, 1}));
    EXPECT_EQ(Storage::GetError(), Storage::kErrorWrite);
    EXPECT_EQ(folder_.Read("data.bin"), "kept");
    EXPECT_EQ(folder_.ListNames(), ".write.lock data.bin") << "no temporary is left";
}

// Whatever byte the process dies at while making a file, no file is there next; a write that
// is not cut makes it whole.
TEST_F(StorageTest, AKillWhileMakingANewFileLeavesNoFile) {
    constexpr uint64_t kSize = uint64_t{1} << 20;
    const Storage::Range ranges[] = {{0, "HEAD", 4}, {5000, "MIDDLE", 6}, {kSize - 3, "END", 3}};
    const std::string expected = Apply(std::string(kSize, '\0'), ranges);
    const std::string path = folder_ / "new.bin";
    bool written = false;
    int64_t cut = 0;
    for (; !written; ++cut) {
        ASSERT_LT(cut, 100) << "the write never completes";
        Storage::SimulateKillAfterBytes(cut);
        written = Storage::WriteNewFileAtPath(path, kSize, ranges);
        EXPECT_EQ(folder_.Exists("new.bin"), written) << "cut " << cut;
    }
    EXPECT_EQ(cut - 1, 4 + 6 + 3) << "only the ranges' bytes are written";
    EXPECT_EQ(folder_.Read("new.bin"), expected);
}

// A journal written whole is finished by the next access of the file; one that does not check
// out, or that names bytes the file does not have, was never acknowledged and goes without
// touching the file. Journals of one range, as earlier versions of the program left them,
// are finished as well.
TEST_F(StorageTest, LeftJournalsAreFinishedOnlyWhenWhole) {
    const auto le = LittleEndian;
    const auto singleRange = SingleRangeJournal;
    // Ranges "XY" at 1 and "Z" at 6.
    const auto severalRanges = [&](uint64_t secondOffset, uint64_t secondSize, uint32_t damage) {
        const std::string rest =
            le(2, 4) + le(0, 4) + le(1, 8) + le(2, 8) + le(secondOffset, 8) + le(secondSize, 8) + "XYZ";
        return le(0x324E4A53u, 4) + le(Checksum32(rest.data(), rest.size()) ^ damage, 4) + rest;
    };
    const std::string before = "abcdefgh";
    const struct {
        const char* what;
        std::string journal;
        std::string expected;
    } cases[] = {
        {"one range, whole", singleRange(2, "XYZ", 0), "abXYZfgh"},
        {"one range, damaged", singleRange(2, "XYZ", 1), before},
        {"one range, cut short", singleRange(2, "XYZ", 0).substr(0, 25), before},
        {"several ranges, whole", severalRanges(6, 1, 0), "aXYdefZh"},
        {"several ranges, damaged", severalRanges(6, 1, 0x100), before},
        {"several ranges, cut short", severalRanges(6, 1, 0).substr(0, 40), before},
        {"a range past the journal's bytes", severalRanges(6, 2, 0), before},
        {"a range past the end of the file", severalRanges(8, 1, 0), before},
        {"an empty journal", "", before},
    };
    for (const auto& c : cases) {
        folder_.Write("data.bin", before);
        folder_.Write("data.bin.journal", c.journal);
        EXPECT_EQ(SeenFile("data.bin"), c.expected) << c.what;
        EXPECT_FALSE(folder_.Exists("data.bin.journal")) << c.what;
    }
}

// A crash may bring back a journal whose removal had not reached the disk, beside a file that
// already holds its bytes (journals of several ranges, and of one range as earlier versions
// left them). Finishing it changes nothing, and no later save, in place or growing the file,
// is undone by it.
TEST_F(StorageTest, AJournalBackAfterACrashBesideItsWrittenBytesChangesNothing) {
    const std::string before(64, 'o');
    const std::string after = Apply(before, kSaveRanges);
    folder_.Write("data.bin", before);
    Storage::SimulateKillAfterBytes(kSaveJournalSize);
    ASSERT_FALSE(Storage::WriteRanges("data.bin", kSaveRanges));
    const std::string severalRanges = folder_.Read("data.bin.journal");
    ASSERT_EQ(severalRanges.size(), static_cast<size_t>(kSaveJournalSize));
    // The one range of the slot's body, in the older journal's form.
    const std::string body(static_cast<const char*>(kSaveRanges[2].source), kSaveRanges[2].size);
    const std::string oneRange = SingleRangeJournal(kSaveRanges[2].offset, body);

    // Each later save changes bytes the journal holds too.
    const Storage::Range inPlace[] = {{0, "DDDD", 4}, {36, "SSSS", 4}};
    const Storage::Range growing[] = {{8, "GGGG", 4}, {60, "TTTTTTTTTT", 10}};
    const struct {
        const char* what;
        const std::string& journal;
    } journals[] = {{"several ranges", severalRanges}, {"one range", oneRange}};
    const struct {
        const char* what;
        std::span<const Storage::Range> ranges;
    } laterSaves[] = {{"in place", inPlace}, {"growing the file", growing}};
    for (const auto& j : journals) {
        for (const auto& later : laterSaves) {
            const std::string where = std::string(j.what) + ", then a save " + later.what;
            folder_.Write("data.bin", before);
            ASSERT_TRUE(Storage::WriteRanges("data.bin", kSaveRanges)) << where;
            folder_.Write("data.bin.journal", j.journal);
            EXPECT_EQ(SeenFile("data.bin"), after) << where;
            EXPECT_EQ(folder_.Read("data.bin"), after) << where;
            EXPECT_FALSE(folder_.Exists("data.bin.journal")) << where;

            folder_.Write("data.bin.journal", j.journal);
            ASSERT_TRUE(Storage::WriteRanges("data.bin", later.ranges)) << where;
            const std::string saved = Apply(after, later.ranges);
            EXPECT_EQ(SeenFile("data.bin"), saved) << where;
            EXPECT_EQ(folder_.Read("data.bin"), saved) << where;
            EXPECT_FALSE(folder_.Exists("data.bin.journal")) << where;
        }
    }
}

TEST(StorageFolderTest, SaveFolderFollowsTheDataHomeAndTheUser) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    const std::string folder = Storage::DefaultSaveFolder(7);
    EXPECT_EQ(folder.rfind("/data/home/", 0), 0u) << folder;
    EXPECT_EQ(folder.substr(folder.size() - 3), "/7/") << folder;
    EXPECT_NE(Storage::DefaultSaveFolder(8), folder);
    // A relative data home is ignored, as the convention asks.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(Storage::DefaultSaveFolder(7).find("relative"), std::string::npos);
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(StorageTest, FrontEndWritesOnlyOnceOpened) {
    DataBin::ResetOpenResult();
    EXPECT_FALSE(DataBin::Write("abc", 3));
    EXPECT_FALSE(folder_.Exists("data.bin"));
    ASSERT_TRUE(DataBin::Open(0));
    EXPECT_TRUE(DataBin::Write("abc", 3));
    EXPECT_TRUE(DataBin::Write("zzz", 3));
    EXPECT_EQ(folder_.Read("data.bin"), "abc");
    EXPECT_TRUE(DataBin::WriteRange(1, "Q", 1));
    EXPECT_EQ(folder_.Read("data.bin"), "aQc");
    DataBin::ResetOpenResult();
}

}  // namespace
