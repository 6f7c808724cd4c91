#include "src/game/save_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "src/system/checksum.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"
#include "tests/support/temp_directory.h"

namespace {

uint32_t Le32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

std::vector<uint8_t> Record(uint32_t block, uint8_t fill) {
    std::vector<uint8_t> record(SaveData::kBlocks[block].size, fill);
    return record;
}

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        Storage::SetSaveFolder(folder_.Path());
        Storage::SetError(Storage::kErrorNone);
        ASSERT_TRUE(DataBin::Open(0));
        SaveData::ClearUsers();
        SaveData::SelectUser(1);
    }
    void TearDown() override {
        Storage::SimulateKillAfterBytes(-1);
        DataBin::SetRangeWriter(nullptr);
        DataBin::ResetOpenResult();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        Storage::SetSaveFolder("");
    }

    void CreateFile() {
        const auto main = Record(0, 0x11);
        const auto network = Record(1, 0x22);
        const auto system = Record(2, 0x33);
        SaveData::CreateImage(main.data(), network.data(), system.data());
        ASSERT_EQ(Storage::GetError(), Storage::kErrorNone);
    }
    std::string FileBytes() const { return folder_.Read("data.bin"); }
    void Reload() {
        SaveData::ClearUsers();
        SaveData::SelectUser(1);
        ASSERT_TRUE(SaveData::LoadImage());
    }

    test_support::TempDirectory folder_;
};

TEST_F(SaveDataTest, ANewFileHasTheLayoutStampsAndChecksums) {
    CreateFile();
    const std::string file = FileBytes();
    ASSERT_EQ(file.size(), SaveData::kImageSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    for (const SaveData::BlockInfo& info : SaveData::kBlocks) {
        const uint8_t* block = bytes + info.offset;
        EXPECT_EQ(std::memcmp(block, info.magic, 4), 0);
        EXPECT_EQ(Le32(block + 4), info.version | (1u << 8));
        EXPECT_EQ(Le16(block + info.size - 2), static_cast<uint16_t>(Checksum16(block, info.size - 2)));
    }
    const uint8_t stamp[5] = {0x38, 0x11, 0x58, 0xF0, 0x23};
    EXPECT_EQ(std::memcmp(bytes + SaveData::kStampOffset, stamp, 5), 0);
    EXPECT_EQ(Le32(bytes + SaveData::kReplayStoreOffset), 0xCEF82A97u);  // the empty replay store
    EXPECT_FALSE(folder_.Exists("data.bin.tmp"));
}

// A new image replaces whatever file stood there with exactly the image: nothing of the old
// file is left, no set byte of the image is missing, and its zeros take no room on the disk.
TEST_F(SaveDataTest, ANewFileIsTheImageWhateverStoodThere) {
    const struct {
        const char* what;
        std::string before;  // empty: no file
    } cases[] = {
        {"no file", ""},
        {"a file of the image's size full of other bytes", std::string(SaveData::kImageSize, '\xA5')},
        {"a short file", std::string(100, '\xA5')},
        {"a larger file", std::string(SaveData::kImageSize + 4096, '\xA5')},
    };
    for (const auto& c : cases) {
        std::remove((folder_.Path() + "/data.bin").c_str());
        if (!c.before.empty()) folder_.Write("data.bin", c.before);
        CreateFile();
        const std::string file = FileBytes();
        ASSERT_EQ(file.size(), SaveData::kImageSize) << c.what;
        ASSERT_EQ(SaveData::GetImageSize(), SaveData::kImageSize) << c.what;
        EXPECT_EQ(std::memcmp(file.data(), SaveData::GetImage(), file.size()), 0) << c.what;
        struct stat info {};
        ASSERT_EQ(::stat((folder_.Path() + "/data.bin").c_str(), &info), 0) << c.what;
        EXPECT_LT(static_cast<uint64_t>(info.st_blocks) * 512, uint64_t{1} << 20) << c.what << ": the zeros were written";
    }
}

TEST_F(SaveDataTest, EveryWriteStampsANewSequenceAndTheChecksum) {
    CreateFile();
    auto record = Record(1, 0x5A);
    ASSERT_EQ(SaveData::WriteBlock(1, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kOk);
    EXPECT_EQ(SaveData::PollWrites(), SaveData::kOk);
    EXPECT_EQ(SaveData::GetBlockSequence(1), 2u);
    ASSERT_EQ(SaveData::WriteBlock(1, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kOk);
    SaveData::PollWrites();
    Reload();
    EXPECT_EQ(SaveData::GetBlockSequence(1), 3u);
    std::vector<uint8_t> read(record.size());
    ASSERT_EQ(SaveData::ReadBlock(1, read.data(), static_cast<uint32_t>(read.size())), SaveData::kOk);
    EXPECT_EQ(std::memcmp(read.data(), "NETW", 4), 0);
    EXPECT_EQ(read[100], 0x5A);
}

TEST(SaveSequenceTest, SequenceStaysWithin24BitsAndSkipsZero) {
    const struct {
        uint32_t current, next;
    } cases[] = {{0, 1}, {1, 2}, {0xFFFFFE, 0xFFFFFF}, {0xFFFFFF, 1}};
    for (const auto& c : cases) EXPECT_EQ(SaveData::NextSequence(c.current), c.next) << c.current;
}

TEST_F(SaveDataTest, UncommittedWritesJoinOneRange) {
    CreateFile();
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    DataBin::SetRangeWriter([&](std::span<const Storage::Range> ranges) {
        for (const Storage::Range& range : ranges) {
            writes.emplace_back(static_cast<uint32_t>(range.offset), static_cast<uint32_t>(range.size));
        }
        return true;
    });
    auto main = Record(0, 1);
    auto network = Record(1, 2);
    SaveData::WriteBlock(0, main.data(), static_cast<uint32_t>(main.size()), false);
    SaveData::WriteBlock(0, main.data(), static_cast<uint32_t>(main.size()), false);
    EXPECT_TRUE(writes.empty());
    SaveData::WriteBlock(1, network.data(), static_cast<uint32_t>(network.size()), true);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, 0u);
    EXPECT_EQ(writes[0].second, SaveData::kBlocks[1].offset + SaveData::kBlocks[1].size);
}

// A damaged block reads as damaged once and absent afterwards; the others still read.
TEST_F(SaveDataTest, BadBlocksAreReportedWhileTheOthersLoad) {
    const struct {
        const char* what;
        uint32_t offset;  // within block 1
        uint32_t expected;
    } cases[] = {
        {"checksum", 200, SaveData::kDamaged},
        {"tag", 0, SaveData::kAbsent},
        {"version", 4, SaveData::kAbsent},
    };
    for (const auto& c : cases) {
        CreateFile();
        std::string file = FileBytes();
        file[SaveData::kBlocks[1].offset + c.offset] ^= 0x40;
        folder_.Write("data.bin", file);
        Reload();
        std::vector<uint8_t> read(SaveData::kBlocks[1].size);
        std::vector<uint8_t> other(SaveData::kBlocks[0].size);
        EXPECT_EQ(SaveData::ReadBlock(1, read.data(), static_cast<uint32_t>(read.size())), c.expected) << c.what;
        EXPECT_EQ(SaveData::ReadBlock(1, read.data(), static_cast<uint32_t>(read.size())), SaveData::kAbsent) << c.what;
        EXPECT_EQ(SaveData::ReadBlock(0, other.data(), static_cast<uint32_t>(other.size())), SaveData::kOk) << c.what;
    }
}

// A file a byte short keeps its whole blocks: it is kept aside as it was and a whole new
// file takes its place, so that block writes go on.
TEST_F(SaveDataTest, AShortFileKeepsItsWholeBlocksAndIsSetAside) {
    CreateFile();
    std::string file = FileBytes();
    file.pop_back();
    folder_.Write("data.bin", file);
    Reload();
    std::vector<uint8_t> read(SaveData::kBlocks[0].size);
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        read.resize(SaveData::kBlocks[b].size);
        EXPECT_EQ(SaveData::ReadBlock(b, read.data(), SaveData::kBlocks[b].size), SaveData::kOk) << b;
    }
    EXPECT_TRUE(folder_.Read("data.bin.damaged") == file) << "the short file is kept as it was";
    EXPECT_EQ(FileBytes().size(), SaveData::kImageSize);
    read.resize(SaveData::kBlocks[0].size);
    ASSERT_EQ(SaveData::ReadBlock(0, read.data(), SaveData::kBlocks[0].size), SaveData::kOk);
    EXPECT_EQ(SaveData::WriteBlock(0, read.data(), SaveData::kBlocks[0].size, true), SaveData::kOk);
    EXPECT_EQ(FileBytes().size(), SaveData::kImageSize);
}

TEST_F(SaveDataTest, AFailedCommitIsWrittenByTheNextOne) {
    CreateFile();
    auto main = Record(0, 0x61);
    auto system = Record(2, 0x62);
    Storage::SimulateKillAfterBytes(0);
    EXPECT_EQ(SaveData::WriteBlock(0, main.data(), static_cast<uint32_t>(main.size()), true), SaveData::kNotReady);
    ASSERT_EQ(SaveData::WriteBlock(2, system.data(), static_cast<uint32_t>(system.size()), true), SaveData::kOk);
    Reload();
    std::vector<uint8_t> read(main.size());
    ASSERT_EQ(SaveData::ReadBlock(0, read.data(), static_cast<uint32_t>(read.size())), SaveData::kOk);
    EXPECT_EQ(read[100], 0x61);
}

TEST_F(SaveDataTest, AMissingFileDoesNotLoad) {
    EXPECT_FALSE(SaveData::LoadImage());
    EXPECT_EQ(SaveData::GetImage(), nullptr);
}

TEST_F(SaveDataTest, WithoutASelectedUserNothingHappens) {
    CreateFile();
    const std::string before = FileBytes();
    SaveData::SelectUser(2);
    SaveData::SelectUser(3);
    SaveData::SelectUser(4);
    SaveData::SelectUser(5);  // all four entries are taken: nobody is selected
    EXPECT_FALSE(SaveData::HasSelectedUser());
    auto record = Record(0, 9);
    EXPECT_EQ(SaveData::WriteBlock(0, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kAbsent);
    EXPECT_EQ(SaveData::ReadBlock(0, record.data(), static_cast<uint32_t>(record.size())), SaveData::kAbsent);
    EXPECT_EQ(SaveData::WriteAll(), SaveData::kAbsent);
    EXPECT_EQ(SaveData::PollWrites(), SaveData::kOk);
    EXPECT_FALSE(SaveData::LoadImage());
    EXPECT_EQ(FileBytes(), before);
}

// Kill the program while a block write goes out: the next start reads the old or the new
// block, never a broken one. Only the block's range is written (kept whole beside the file
// first), so a kill inside the file's own bytes ends with the new block.
TEST_F(SaveDataTest, AKilledBlockWriteLeavesTheOldOrTheNewBlock) {
    CreateFile();
    const int64_t range = SaveData::kBlocks[0].size;
    uint8_t held = 0x11;
    uint8_t fill = 0x40;
    for (const int64_t cut : {int64_t{0}, int64_t{1}, range / 2, range, 2 * range}) {
        auto record = Record(0, ++fill);
        Storage::SimulateKillAfterBytes(cut);
        EXPECT_NE(SaveData::WriteBlock(0, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kOk);
        Storage::SimulateKillAfterBytes(-1);
        Reload();
        std::vector<uint8_t> read(record.size());
        ASSERT_EQ(SaveData::ReadBlock(0, read.data(), static_cast<uint32_t>(read.size())), SaveData::kOk) << cut;
        EXPECT_TRUE(read[100] == held || read[100] == fill) << cut;
        if (cut == 2 * range) {
            EXPECT_EQ(read[100], fill) << "the write had reached the file itself";
        }
        held = read[100];
    }
    auto record = Record(0, 0x77);
    ASSERT_EQ(SaveData::WriteBlock(0, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kOk);
    Reload();
    std::vector<uint8_t> read(record.size());
    ASSERT_EQ(SaveData::ReadBlock(0, read.data(), static_cast<uint32_t>(read.size())), SaveData::kOk);
    EXPECT_EQ(read[100], 0x77);
}

// The replay store behind the blocks is read from the file only once something needs it.
class SaveDataStoreTest : public SaveDataTest {
protected:
    using Store = ExtSaveDataUtility;
    static constexpr uint32_t kSlot = 1;
    static constexpr uint8_t kIdentity = 0x5C;

    void SetUp() override {
        SaveDataTest::SetUp();
        CreateFile();
        std::string file = FileBytes();
        auto* store = reinterpret_cast<uint8_t*>(file.data()) + SaveData::kReplayStoreOffset;
        uint8_t* header = store + Store::kHeaderTableOffset + Store::kHeaderSize * kSlot;
        std::memcpy(header, "QREP", 4);
        header[24] = kIdentity;
        uint8_t* body = store + Store::kBodyTableOffset + Store::kBodySize * kSlot;
        std::memset(body, kIdentity, Store::kBodySize);
        const uint32_t checksum = Checksum32(store + Store::kHeaderTableOffset, Store::kChecksumCoverage);
        for (uint32_t i = 0; i < 4; ++i) store[i] = static_cast<uint8_t>(checksum >> (8 * i));
        folder_.Write("data.bin", file);
        withReplay_ = file;
        Reload();
    }
    void TearDown() override {
        Store::Destroy();
        SaveDataTest::TearDown();
    }
    // Runs a request on a store made now, as the replay screens do, until it is done.
    Store* RunStore(bool (*request)(Store*)) {
        Store::Create();
        Store* store = Store::GetInstance();
        EXPECT_TRUE(request(store));
        for (int updates = 0; store->IsBusy() && updates < 100; ++updates) store->Update();
        return store;
    }
    // The file holds the replay it started with, whatever else changed.
    void ExpectReplayKept() const {
        const std::string file = FileBytes();
        ASSERT_EQ(file.size(), withReplay_.size());
        const size_t store = SaveData::kReplayStoreOffset;
        const size_t body = store + Store::kBodyTableOffset + Store::kBodySize * kSlot;
        EXPECT_TRUE(file.compare(body, Store::kBodySize, withReplay_, body, Store::kBodySize) == 0);
        const size_t header = store + Store::kHeaderTableOffset + Store::kHeaderSize * kSlot;
        EXPECT_TRUE(file.compare(header, Store::kHeaderSize, withReplay_, header, Store::kHeaderSize) == 0);
    }

    std::string withReplay_;
};

TEST_F(SaveDataStoreTest, WritesBeforeTheStoreIsReadKeepItsReplays) {
    auto record = Record(0, 0x3E);
    ASSERT_EQ(SaveData::WriteBlock(0, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kOk);
    ExpectReplayKept();
    ASSERT_EQ(SaveData::WriteAll(), SaveData::kOk);
    ExpectReplayKept();
    Reload();
    std::vector<uint8_t> read(record.size());
    ASSERT_EQ(SaveData::ReadBlock(0, read.data(), static_cast<uint32_t>(read.size())), SaveData::kOk);
    EXPECT_EQ(read[100], 0x3E);
}

TEST_F(SaveDataStoreTest, TheStoreFindsTheReplaysOfTheFile) {
    const Store* store = RunStore([](Store* s) { return s->RequestLoadReplay(kSlot); });
    ASSERT_NE(store->GetLoadedReplay(), nullptr);
    EXPECT_EQ(store->GetLoadedReplay()[24], kIdentity);
    EXPECT_EQ(store->GetLoadedReplay()[Store::kHeaderSize + 100], kIdentity);
}

TEST_F(SaveDataStoreTest, ASaveTakesTheNextFreeSlotAndKeepsTheReplayBefore) {
    static std::vector<uint8_t> replay(Store::kReplaySize, 0);
    std::memcpy(replay.data(), "QREP", 4);
    replay[24] = kIdentity + 1;
    const Store* store = RunStore([](Store* s) { return s->RequestSaveReplay(replay.data()); });
    ASSERT_EQ(store->GetResult(), Store::Result::kWritten);
    EXPECT_EQ(store->GetSlot(), kSlot + 1);
    ExpectReplayKept();
    ASSERT_EQ(SaveData::WriteAll(), SaveData::kOk);
    ExpectReplayKept();
}

// A load reads the blocks and the stamp only: the space between them and the store, read
// later, still reaches the file unchanged when the image is written whole, whether the store
// read its part first or not.
TEST_F(SaveDataStoreTest, TheBytesBetweenTheBlocksAndTheStoreSurviveAWholeWrite) {
    constexpr size_t kStampSize = 32;
    std::string file = withReplay_;
    for (size_t at = SaveData::kStampOffset + 5; at < SaveData::kReplayStoreOffset; ++at) {
        file[at] = static_cast<char>(at * 7 + 3);
    }
    const struct {
        const char* what;
        bool storeReadFirst;
    } cases[] = {{"the store left unread", false}, {"the store read first", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder_.Write("data.bin", file);
        Reload();
        if (c.storeReadFirst) {
            ASSERT_NE(RunStore([](Store* s) { return s->RequestLoadReplay(kSlot); })->GetLoadedReplay(), nullptr);
            Store::Destroy();
        }
        auto record = Record(2, 0x4D);
        ASSERT_EQ(SaveData::WriteBlock(2, record.data(), static_cast<uint32_t>(record.size()), true), SaveData::kOk);
        ASSERT_EQ(SaveData::WriteAll(), SaveData::kOk);
        const std::string written = FileBytes();
        ASSERT_EQ(written.size(), file.size());
        const size_t stamp = SaveData::kStampOffset;
        EXPECT_TRUE(written.compare(stamp, kStampSize, file, stamp, kStampSize) == 0);
        const size_t gap = stamp + kStampSize;
        EXPECT_TRUE(written.compare(gap, SaveData::kReplayStoreOffset - gap, file, gap, SaveData::kReplayStoreOffset - gap) == 0);
        ExpectReplayKept();
    }
}

// A store that cannot be read later is said to be so: nothing is written over it whole, and
// the store takes no request that would read or write it.
TEST_F(SaveDataStoreTest, AStoreThatCannotBeReadLaterIsNotTakenForEmpty) {
    const struct {
        const char* what;
        bool removed;  // else cut short after the blocks
    } cases[] = {{"the file cut short", false}, {"the file removed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder_.Write("data.bin", withReplay_);
        Reload();
        const std::string blocksOnly = withReplay_.substr(0, SaveData::kReplayStoreOffset);
        if (c.removed) {
            ASSERT_EQ(std::remove((folder_ / "data.bin").c_str()), 0);
        } else {
            folder_.Write("data.bin", blocksOnly);
        }
        Storage::SetError(Storage::kErrorNone);
        EXPECT_EQ(SaveData::WriteAll(), SaveData::kNotReady);
        EXPECT_EQ(Storage::GetError(), Storage::kErrorRead);
        EXPECT_EQ(FileBytes(), c.removed ? "" : blocksOnly);
        Store::Create();
        std::vector<uint8_t> table(Store::kHeaderTableSize);
        EXPECT_FALSE(Store::GetInstance()->RequestLoadHeaderTable(table.data()));
        EXPECT_FALSE(Store::GetInstance()->RequestLoadReplay(kSlot));
        Store::Destroy();
        // Once the file is whole again, the store reads it.
        folder_.Write("data.bin", withReplay_);
        ASSERT_EQ(SaveData::WriteAll(), SaveData::kOk);
        ExpectReplayKept();
    }
}

}  // namespace

namespace {

// A block checked on its own answers as ReadBlock does for it inside the image.
TEST(SaveBlockCheckTest, ABlockOnItsOwnIsTakenRefusedOrFoundDamaged) {
    std::vector<uint8_t> image(SaveData::kStampOffset + 32, 0);
    SaveData::InitImage(image.data());
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        const SaveData::BlockInfo& info = SaveData::kBlocks[b];
        std::vector<uint8_t> block(image.begin() + info.offset, image.begin() + info.offset + info.size);
        uint32_t sequence = 0;
        EXPECT_EQ(SaveData::CheckBlock(b, block.data(), info.size, &sequence), SaveData::kOk) << b;
        EXPECT_EQ(sequence, 1u);
        EXPECT_EQ(SaveData::CheckBlock(b, block.data(), info.size - 1, nullptr), SaveData::kAbsent) << b;
        block[8] ^= 0x40;
        EXPECT_EQ(SaveData::CheckBlock(b, block.data(), info.size, nullptr), SaveData::kDamaged) << b;
        block[4] ^= 0x01;  // another version
        EXPECT_EQ(SaveData::CheckBlock(b, block.data(), info.size, nullptr), SaveData::kAbsent) << b;
    }
}

}  // namespace
