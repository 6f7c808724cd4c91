#include "src/system/save/ext_save_data_utility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "src/system/checksum.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/storage.h"
#include "tests/support/temp_directory.h"

namespace {

using Store = ExtSaveDataUtility;

uint32_t ReadLe32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// A replay record whose header carries the magic and an identity byte.
std::vector<uint8_t> MakeReplay(uint8_t identity) {
    std::vector<uint8_t> replay(Store::kReplaySize, 0);
    std::memcpy(replay.data(), "QREP", 4);
    replay[4] = 19;
    replay[24] = identity;
    replay[Store::kHeaderSize] = identity;                        // first body byte
    replay[Store::kReplaySize - 1] = static_cast<uint8_t>(identity + 1);  // last body byte
    return replay;
}

bool SameIdentity(const void* a, const void* b) {
    return static_cast<const uint8_t*>(a)[24] == static_cast<const uint8_t*>(b)[24];
}

struct FileWrite {
    uint32_t offset;
    uint32_t size;
    bool operator==(const FileWrite&) const = default;
};
// The ranges of one write to the file, all of which land together.
using FileWrites = std::vector<FileWrite>;

FileWrite HeaderWrite(uint32_t slot) {
    return {Store::kFileOffset + Store::kHeaderTableOffset + Store::kHeaderSize * slot, Store::kHeaderSize};
}
FileWrite BodyWrite(uint32_t slot) {
    return {Store::kFileOffset + Store::kBodyTableOffset + Store::kBodySize * slot, Store::kBodySize};
}
constexpr FileWrite kChecksumWrite{Store::kFileOffset, 4};

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveBuffer_.assign(Store::kImageSize, 0);
        Store::InitImage(saveBuffer_.data(), Store::kImageSize);
        Store::SetSameReplayTest(&SameIdentity);
        DataBin::SetRangeWriter([this](std::span<const Storage::Range> ranges) {
            FileWrites write;
            for (const Storage::Range& range : ranges) {
                write.push_back({static_cast<uint32_t>(range.offset), static_cast<uint32_t>(range.size)});
                // What reaches the file is what the save buffer holds there.
                const uint8_t* held = saveBuffer_.data() + (range.offset - Store::kFileOffset);
                EXPECT_EQ(std::memcmp(range.source, held, range.size), 0);
            }
            writes_.push_back(write);
            return !failWrites_;
        });
        Store::Create();
        store_ = Store::GetInstance();
        store_->CopyImageFromSaveBuffer();
    }
    void TearDown() override {
        Store::Destroy();
        DataBin::SetRangeWriter(nullptr);
        Store::SetSameReplayTest(nullptr);
        Store::SetSaveBuffer(nullptr, 0);
    }
    // Runs updates until the store is idle; the number of updates it took.
    int RunUntilIdle() {
        int updates = 0;
        while (store_->IsBusy() && updates < 1000) {
            store_->Update();
            ++updates;
        }
        return updates;
    }
    const uint8_t* SavedHeader(uint32_t slot) const {
        return saveBuffer_.data() + Store::kHeaderTableOffset + Store::kHeaderSize * slot;
    }
    const uint8_t* SavedBody(uint32_t slot) const {
        return saveBuffer_.data() + Store::kBodyTableOffset + Store::kBodySize * slot;
    }
    uint32_t StoredChecksum() const { return ReadLe32(saveBuffer_.data()); }

    std::vector<uint8_t> saveBuffer_;
    std::vector<FileWrites> writes_;
    bool failWrites_ = false;
    Store* store_ = nullptr;
};

TEST_F(ReplayStoreTest, NewImageCarriesChecksumAndStamp) {
    EXPECT_EQ(StoredChecksum(), 0xCEF82A97u);
    EXPECT_EQ(ReadLe32(saveBuffer_.data() + 14639768), 0xF0581138u);
    EXPECT_EQ(ReadLe32(saveBuffer_.data() + 14639772), 48u);
    EXPECT_FALSE(store_->IsBusy());
}

TEST_F(ReplayStoreTest, FirstSaveTakesSlotOneAndWritesOnlyItsSlotAndTheChecksum) {
    const std::vector<uint8_t> replay = MakeReplay(7);
    ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    for (int update = 1; update <= 6; ++update) {
        store_->Update();
        EXPECT_TRUE(writes_.empty()) << "update " << update;
    }
    store_->Update();
    ASSERT_EQ(writes_.size(), 1u) << "the file is written in the seventh update";
    EXPECT_EQ(writes_[0], (FileWrites{kChecksumWrite, HeaderWrite(1), BodyWrite(1)}));
    EXPECT_NE(store_->GetState(), 0u);
    store_->Update();
    EXPECT_EQ(store_->GetState(), 0u);
    EXPECT_EQ(store_->GetResult(), Store::Result::kWritten);
    EXPECT_EQ(store_->GetSlot(), 1u);
    EXPECT_EQ(std::memcmp(SavedHeader(1), replay.data(), Store::kHeaderSize), 0);
    EXPECT_EQ(std::memcmp(SavedBody(1), replay.data() + Store::kHeaderSize, Store::kBodySize), 0);
    EXPECT_EQ(SavedHeader(0)[0], 0) << "slot 0 is never chosen";
    EXPECT_EQ(StoredChecksum(), Checksum32(saveBuffer_.data() + 8, 4096));
}

TEST_F(ReplayStoreTest, SavingTheSameMatchTwiceChangesNothing) {
    const std::vector<uint8_t> replay = MakeReplay(7);
    ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    RunUntilIdle();
    const size_t writes = writes_.size();
    ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    RunUntilIdle();
    EXPECT_EQ(store_->GetResult(), Store::Result::kAlreadySaved);
    EXPECT_EQ(writes_.size(), writes);
    EXPECT_EQ(SavedHeader(2)[0], 0);
}

TEST_F(ReplayStoreTest, FullStoreRefusesASave) {
    for (uint32_t slot = 1; slot <= 100; ++slot) {
        std::memcpy(saveBuffer_.data() + Store::kHeaderTableOffset + Store::kHeaderSize * slot,
                    "QREP", 4);
    }
    const std::vector<uint8_t> replay = MakeReplay(9);
    ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    RunUntilIdle();
    EXPECT_EQ(store_->GetResult(), Store::Result::kNoFreeSlot);
    EXPECT_TRUE(writes_.empty());
}

// Slot numbers come from menus and from the network; a slot past the table would write or
// read outside the 14 MiB image.
class ReplayStoreSlotTest : public ReplayStoreTest,
                            public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ReplayStoreSlotTest, RefusesSlotsPastTheTableOnEveryRequest) {
    const uint32_t slot = GetParam();
    const std::vector<uint8_t> replay = MakeReplay(3);
    EXPECT_FALSE(store_->RequestWriteHeader(slot, replay.data()));
    EXPECT_FALSE(store_->RequestLoadReplay(slot));
    EXPECT_FALSE(store_->RequestEraseSlot(slot));
    EXPECT_FALSE(store_->IsBusy());
    EXPECT_EQ(RunUntilIdle(), 0);
    EXPECT_TRUE(writes_.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayStoreSlotTest,
                         ::testing::Values(101u, 102u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu));

TEST_F(ReplayStoreTest, LastSlotAcceptsHeaderWriteAndLoad) {
    const std::vector<uint8_t> replay = MakeReplay(5);
    ASSERT_TRUE(store_->RequestWriteHeader(100, replay.data()));
    RunUntilIdle();
    EXPECT_EQ(store_->GetResult(), Store::Result::kWritten);
    EXPECT_EQ(std::memcmp(SavedHeader(100), replay.data(), Store::kHeaderSize), 0);
    ASSERT_TRUE(store_->RequestLoadReplay(100));
    RunUntilIdle();
    ASSERT_NE(store_->GetLoadedReplay(), nullptr);
    EXPECT_EQ(std::memcmp(store_->GetLoadedReplay(), replay.data(), Store::kHeaderSize), 0);
}

TEST_F(ReplayStoreTest, LoadReplayReturnsTheSavedRecord) {
    const std::vector<uint8_t> replay = MakeReplay(11);
    ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    ASSERT_TRUE(store_->RequestLoadReplay(1));
    RunUntilIdle();
    ASSERT_NE(store_->GetLoadedReplay(), nullptr);
    EXPECT_EQ(std::memcmp(store_->GetLoadedReplay(), replay.data(), Store::kReplaySize), 0);
}

TEST_F(ReplayStoreTest, EraseListStopsAtTheFirstEmptyEntry) {
    for (uint8_t id = 1; id <= 3; ++id) {
        const std::vector<uint8_t> replay = MakeReplay(id);
        ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    }
    RunUntilIdle();
    uint32_t* list = store_->GetEraseList();
    list[0] = 2;
    list[1] = Store::kNoSlot;
    list[2] = 3;
    ASSERT_TRUE(store_->RequestEraseList());
    RunUntilIdle();
    EXPECT_EQ(SavedHeader(2)[0], 0);
    EXPECT_EQ(SavedBody(2)[0], 0);
    EXPECT_EQ(SavedHeader(1)[0], 'Q');
    EXPECT_EQ(SavedHeader(3)[0], 'Q');
}

TEST_F(ReplayStoreTest, EraseListEntryPastTheTableWritesNothing) {
    uint32_t* list = store_->GetEraseList();
    list[0] = 101;
    ASSERT_TRUE(store_->RequestEraseList());
    RunUntilIdle();
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(store_->GetResult(), Store::Result::kNone);
}

TEST_F(ReplayStoreTest, ChecksumCoversOnlyTheStartOfTheHeaderTable) {
    std::vector<uint8_t> header(Store::kHeaderSize, 0xAB);
    const uint32_t before = StoredChecksum();
    ASSERT_TRUE(store_->RequestWriteHeader(10, header.data()));
    RunUntilIdle();
    EXPECT_EQ(StoredChecksum(), before) << "slot 10 starts at 4,368, past the covered bytes";
    ASSERT_TRUE(store_->RequestWriteHeader(9, header.data()));
    RunUntilIdle();
    EXPECT_NE(StoredChecksum(), before);
}

TEST_F(ReplayStoreTest, QueuedRequestsRunInOrder) {
    const std::vector<uint8_t> first = MakeReplay(1);
    const std::vector<uint8_t> second = MakeReplay(2);
    ASSERT_TRUE(store_->RequestSaveReplay(first.data()));
    ASSERT_TRUE(store_->RequestSaveReplay(second.data()));
    RunUntilIdle();
    EXPECT_EQ(SavedHeader(1)[24], 1);
    EXPECT_EQ(SavedHeader(2)[24], 2);
    EXPECT_EQ(writes_.size(), 2u);
}

TEST_F(ReplayStoreTest, QueueHoldsSixteenRequests) {
    std::vector<uint8_t> table(Store::kHeaderTableSize);
    for (uint32_t i = 0; i < Store::kQueueCapacity; ++i) {
        EXPECT_TRUE(store_->RequestLoadHeaderTable(table.data()));
    }
    EXPECT_FALSE(store_->RequestLoadHeaderTable(table.data()));
    RunUntilIdle();
    EXPECT_TRUE(store_->RequestLoadHeaderTable(table.data()));
    RunUntilIdle();
}

TEST_F(ReplayStoreTest, HoldReplayKeepsACopy) {
    std::vector<uint8_t> replay = MakeReplay(4);
    ASSERT_TRUE(store_->RequestHoldReplay(replay.data()));
    replay[24] = 99;
    RunUntilIdle();
    ASSERT_NE(store_->GetLoadedReplay(), nullptr);
    EXPECT_EQ(store_->GetLoadedReplay()[24], 4);
}

// Each request writes the ranges it changed, as one write: neighbouring headers join, and
// slots far apart stay apart rather than dragging the bodies between them along.
TEST_F(ReplayStoreTest, EachRequestWritesOnlyTheRangesItChanged) {
    for (uint8_t id = 1; id <= 3; ++id) {
        const std::vector<uint8_t> replay = MakeReplay(id);
        ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    }
    RunUntilIdle();
    writes_.clear();
    uint32_t* list = store_->GetEraseList();
    list[0] = 3;
    list[1] = 1;
    list[2] = 2;
    ASSERT_TRUE(store_->RequestEraseList());
    RunUntilIdle();
    const FileWrite headers{HeaderWrite(1).offset, 3 * Store::kHeaderSize};
    const FileWrite bodies{BodyWrite(1).offset, 3 * Store::kBodySize};
    ASSERT_EQ(writes_.size(), 1u);
    EXPECT_EQ(writes_[0], (FileWrites{kChecksumWrite, headers, bodies}));

    writes_.clear();
    const std::vector<uint8_t> header = MakeReplay(8);
    ASSERT_TRUE(store_->RequestWriteHeader(100, header.data()));
    ASSERT_TRUE(store_->RequestWriteHeader(0, header.data()));
    RunUntilIdle();
    const FileWrite firstHeader{Store::kFileOffset + Store::kHeaderTableOffset, Store::kHeaderSize};
    EXPECT_EQ(writes_, (std::vector<FileWrites>{{kChecksumWrite, HeaderWrite(100)}, {kChecksumWrite, firstHeader}}));
    EXPECT_EQ(Store::GetDirtyRangeCount(), 0u);
}

// A write the file refused is not forgotten: the next one carries its ranges too, so the file
// ends as the image is.
TEST_F(ReplayStoreTest, AFailedWriteIsRetriedWithTheNextOne) {
    failWrites_ = true;
    const std::vector<uint8_t> first = MakeReplay(1);
    ASSERT_TRUE(store_->RequestSaveReplay(first.data()));
    RunUntilIdle();
    EXPECT_EQ(Store::GetDirtyRangeCount(), 3u);
    failWrites_ = false;
    writes_.clear();
    const std::vector<uint8_t> second = MakeReplay(2);
    ASSERT_TRUE(store_->RequestSaveReplay(second.data()));
    RunUntilIdle();
    const FileWrite headers{HeaderWrite(1).offset, 2 * Store::kHeaderSize};
    const FileWrite bodies{BodyWrite(1).offset, 2 * Store::kBodySize};
    ASSERT_EQ(writes_.size(), 1u);
    EXPECT_EQ(writes_[0], (FileWrites{kChecksumWrite, headers, bodies}));
    EXPECT_EQ(Store::GetDirtyRangeCount(), 0u);
}

// More separate ranges than the table holds (the headers and bodies of every other slot,
// kept by a failed write, and one more body) become one range from the lowest to the highest
// changed byte: still all of them.
TEST_F(ReplayStoreTest, TooManySeparateRangesBecomeOneCoveringThemAll) {
    failWrites_ = true;
    uint32_t* list = store_->GetEraseList();
    for (uint32_t i = 0; i < Store::kEraseListSize; ++i) list[i] = 2 * i;
    ASSERT_TRUE(store_->RequestEraseList());
    RunUntilIdle();
    EXPECT_EQ(Store::GetDirtyRangeCount(), 2 * Store::kEraseListSize + 1);
    failWrites_ = false;
    writes_.clear();
    ASSERT_TRUE(store_->RequestEraseSlot(100));
    RunUntilIdle();
    ASSERT_EQ(writes_.size(), 1u);
    const FileWrite last = BodyWrite(100);
    EXPECT_EQ(writes_[0], (FileWrites{{Store::kFileOffset, last.offset + last.size - Store::kFileOffset}}));
}

// The store reads the bodies of the save buffer only as it needs them: replays that reach the
// buffer after the store was made load back, and a commit whose one range spans them writes
// them back as the buffer holds them, never the store's older copy.
TEST_F(ReplayStoreTest, BodiesInTheSaveBufferOutliveALaterMergedCommit) {
    for (uint32_t slot = 1; slot < Store::kSlotCount; slot += 2) {
        std::memset(saveBuffer_.data() + Store::kBodyTableOffset + Store::kBodySize * slot, static_cast<int>(slot),
                    Store::kBodySize);
    }
    std::vector<uint8_t> table(Store::kHeaderTableSize);
    ASSERT_TRUE(store_->RequestLoadHeaderTable(table.data()));
    RunUntilIdle();
    failWrites_ = true;
    uint32_t* list = store_->GetEraseList();
    for (uint32_t i = 0; i < Store::kEraseListSize; ++i) list[i] = 2 * i;
    ASSERT_TRUE(store_->RequestEraseList());
    RunUntilIdle();
    failWrites_ = false;
    ASSERT_TRUE(store_->RequestEraseSlot(100));
    RunUntilIdle();
    ASSERT_EQ(Store::GetDirtyRangeCount(), 0u);
    for (uint32_t slot = 1; slot < Store::kSlotCount; slot += 2) {
        const std::vector<uint8_t> want(Store::kBodySize, static_cast<uint8_t>(slot));
        EXPECT_EQ(std::memcmp(SavedBody(slot), want.data(), want.size()), 0) << slot;
    }
    ASSERT_TRUE(store_->RequestLoadReplay(99));
    RunUntilIdle();
    ASSERT_NE(store_->GetLoadedReplay(), nullptr);
    EXPECT_EQ(store_->GetLoadedReplay()[Store::kHeaderSize], 99u);
    EXPECT_EQ(store_->GetLoadedReplay()[Store::kReplaySize - 1], 99u);
}

// The store on a save file of the real size, through the storage: a saved replay writes its
// slot and the checksum, a cut anywhere in that write leaves the old file or the new one, and
// a file an earlier version wrote whole (a replay in slot 1) keeps its replay.
class ReplayStoreOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        Storage::SetSaveFolder(folder_.Path());
        ASSERT_TRUE(DataBin::Open(0));
        file_.assign(Store::kFileOffset + Store::kImageSize, 0);
        uint8_t* store = file_.data() + Store::kFileOffset;
        Store::InitImage(store, Store::kImageSize);
        const std::vector<uint8_t> old = MakeReplay(1);
        std::memcpy(store + Store::kHeaderTableOffset + Store::kHeaderSize, old.data(), Store::kHeaderSize);
        std::memcpy(store + Store::kBodyTableOffset + Store::kBodySize, old.data() + Store::kHeaderSize,
                    Store::kBodySize);
        const uint32_t checksum = Checksum32(store + Store::kHeaderTableOffset, Store::kChecksumCoverage);
        for (uint32_t i = 0; i < 4; ++i) store[i] = static_cast<uint8_t>(checksum >> (8 * i));
        ASSERT_TRUE(DataBin::Write(file_.data(), static_cast<uint32_t>(file_.size())));
        Store::SetSameReplayTest(&SameIdentity);
    }
    void TearDown() override {
        Store::Destroy();
        Store::SetSameReplayTest(nullptr);
        Store::SetSaveBuffer(nullptr, 0);
        Storage::SimulateKillAfterBytes(-1);
        DataBin::ResetOpenResult();
        Storage::SetSaveFolder("");
    }
    // Loads the file as the save start-up does and saves a second replay; the slot it took.
    uint32_t SaveSecondReplay() {
        Store::Destroy();
        Storage::FileImage loaded = DataBin::ReadAll();
        EXPECT_EQ(loaded.size, file_.size());
        if (loaded.size != file_.size()) return 0;
        std::memcpy(file_.data(), loaded.bytes.get(), file_.size());
        Store::SetSaveBuffer(file_.data() + Store::kFileOffset, Store::kImageSize);
        Store::Create();
        Store* store = Store::GetInstance();
        store->CopyImageFromSaveBuffer();
        const std::vector<uint8_t> replay = MakeReplay(2);
        EXPECT_TRUE(store->RequestSaveReplay(replay.data()));
        for (int updates = 0; store->IsBusy() && updates < 100; ++updates) store->Update();
        return store->GetResult() == Store::Result::kWritten ? store->GetSlot() : 0;
    }
    // Puts the file back to the original bytes and opens the store on it, either in the save
    // buffer itself or in an image of its own copied from the buffer.
    Store* ReopenStore(const std::vector<uint8_t>& original, bool inSaveBuffer) {
        folder_.Write(DataBin::kFileName, std::string(original.begin(), original.end()));
        Store::Destroy();
        file_ = original;
        Store::SetSaveBuffer(file_.data() + Store::kFileOffset, Store::kImageSize);
        if (inSaveBuffer) {
            Store::CreateInSaveBuffer();
        } else {
            Store::Create();
            Store::GetInstance()->CopyImageFromSaveBuffer();
        }
        return Store::GetInstance();
    }
    std::vector<uint8_t> OnDisk() const {
        const Storage::FileImage image = DataBin::ReadAll();
        return std::vector<uint8_t>(image.bytes.get(), image.bytes.get() + image.size);
    }

    test_support::TempDirectory folder_;
    std::vector<uint8_t> file_;
};

TEST_F(ReplayStoreOnDiskTest, ASaveWritesOnlyItsSlotAndKeepsTheReplaysBefore) {
    const uint64_t before = Storage::GetBytesWritten();
    ASSERT_EQ(SaveSecondReplay(), 2u);
    const uint64_t changed = 4 + Store::kHeaderSize + Store::kBodySize;
    const uint64_t journalHeadAndTable = 16 + 3 * 16;
    EXPECT_EQ(Storage::GetBytesWritten() - before, journalHeadAndTable + 2 * changed)
        << "the journal and the file take the checksum, the header and the body once each";
    const std::vector<uint8_t> disk = OnDisk();
    EXPECT_TRUE(disk == file_) << "the file is what the program holds in memory";
    const uint8_t* store = disk.data() + Store::kFileOffset;
    const std::vector<uint8_t> old = MakeReplay(1);
    EXPECT_EQ(std::memcmp(store + Store::kBodyTableOffset + Store::kBodySize, old.data() + Store::kHeaderSize,
                          Store::kBodySize), 0);
    EXPECT_EQ(store[Store::kHeaderTableOffset + 2 * Store::kHeaderSize + 24], 2);
}

// What one run of requests left: the file, the loaded replay, the result and the slot.
struct StoreOutcome {
    std::vector<uint8_t> disk;
    std::vector<uint8_t> loaded;
    Store::Result result = Store::Result::kNone;
    uint32_t slot = 0;
    bool operator==(const StoreOutcome&) const = default;
};

// A store working in its save buffer answers, and writes to the file, what a store working
// on its own image does, for every kind of request.
TEST_F(ReplayStoreOnDiskTest, AStoreInItsSaveBufferDoesWhatAStoreWithItsOwnImageDoes) {
    static const std::vector<uint8_t> replay = MakeReplay(2);
    static const std::vector<uint8_t> header = MakeReplay(5);
    const struct {
        const char* what;
        bool (*request)(Store*);
    } runs[] = {
        {"a save", [](Store* s) { return s->RequestSaveReplay(replay.data()); }},
        {"a load", [](Store* s) { return s->RequestLoadReplay(1); }},
        {"a header write", [](Store* s) { return s->RequestWriteHeader(1, header.data()); }},
        {"an erase", [](Store* s) { return s->RequestEraseSlot(1); }},
        {"a save, then a load of it",
         [](Store* s) { return s->RequestSaveReplay(replay.data()) && s->RequestLoadReplay(2); }},
    };
    const std::vector<uint8_t> original = OnDisk();
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        StoreOutcome outcomes[2];
        for (const bool inSaveBuffer : {false, true}) {
            Store* store = ReopenStore(original, inSaveBuffer);
            ASSERT_TRUE(run.request(store));
            for (int updates = 0; store->IsBusy() && updates < 100; ++updates) store->Update();
            StoreOutcome& outcome = outcomes[inSaveBuffer ? 1 : 0];
            outcome.disk = OnDisk();
            if (store->GetLoadedReplay() != nullptr) {
                outcome.loaded.assign(store->GetLoadedReplay(), store->GetLoadedReplay() + Store::kReplaySize);
            }
            outcome.result = store->GetResult();
            outcome.slot = store->GetSlot();
            EXPECT_TRUE(outcome.disk == file_) << "the file is what the save buffer holds";
        }
        EXPECT_TRUE(outcomes[0] == outcomes[1]);
        EXPECT_FALSE(outcomes[1].disk == original && outcomes[1].loaded.empty()) << "the run did something";
    }
}

// A save that reads its replay in place answers, and writes, what a save of a copy does, in a
// store with its own image and in one working in its save buffer (which looks at the headers
// in the buffer itself): a second save of the same match is refused, and another match takes
// the next free slot.
TEST_F(ReplayStoreOnDiskTest, ASaveReadInPlaceDoesWhatASaveOfACopyDoes) {
    const std::vector<uint8_t> original = OnDisk();
    const std::vector<uint8_t> again = MakeReplay(1);  // the match already in slot 1
    const std::vector<uint8_t> next = MakeReplay(3);
    const struct {
        const char* what;
        const std::vector<uint8_t>* replay;
        Store::Result result;
    } runs[] = {{"the match already stored", &again, Store::Result::kAlreadySaved},
                {"another match", &next, Store::Result::kWritten}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        std::vector<StoreOutcome> outcomes;
        for (const bool inSaveBuffer : {false, true}) {
            for (const bool inPlace : {false, true}) {
                Store* store = ReopenStore(original, inSaveBuffer);
                ASSERT_TRUE(inPlace ? store->RequestSaveReplayInPlace(run.replay->data())
                                    : store->RequestSaveReplay(run.replay->data()));
                for (int updates = 0; store->IsBusy() && updates < 100; ++updates) store->Update();
                outcomes.push_back({OnDisk(), {}, store->GetResult(), store->GetSlot()});
            }
        }
        EXPECT_EQ(outcomes[0].result, run.result);
        for (size_t i = 1; i < outcomes.size(); ++i) EXPECT_TRUE(outcomes[i] == outcomes[0]) << "outcome " << i;
    }
    EXPECT_FALSE(Store::GetInstance()->RequestSaveReplayInPlace(nullptr));
}

TEST_F(ReplayStoreOnDiskTest, ACutSaveLeavesTheOldFileOrTheNewOne) {
    const std::vector<uint8_t> old = OnDisk();
    ASSERT_EQ(SaveSecondReplay(), 2u);
    const std::vector<uint8_t> saved = OnDisk();
    const int64_t journal = 16 + 3 * 16 + 4 + Store::kHeaderSize + Store::kBodySize;
    const struct {
        const char* where;
        int64_t cut;
        bool saved;
    } cuts[] = {
        {"torn journal", journal / 2, false},
        {"torn checksum", journal + 2, true},
        {"torn index", journal + 4 + Store::kHeaderSize / 2, true},
        {"torn body", journal + 4 + Store::kHeaderSize + Store::kBodySize / 2, true},
    };
    for (const auto& c : cuts) {
        folder_.Write(DataBin::kFileName, std::string(old.begin(), old.end()));
        Storage::SimulateKillAfterBytes(c.cut);
        SaveSecondReplay();
        EXPECT_TRUE(OnDisk() == (c.saved ? saved : old)) << c.where;
    }
}

}  // namespace
