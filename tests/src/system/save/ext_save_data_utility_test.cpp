#include "src/system/save/ext_save_data_utility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/system/checksum.h"
#include "src/system/save/data_bin.h"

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
};

class ReplayStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveBuffer_.assign(Store::kImageSize, 0);
        Store::InitImage(saveBuffer_.data(), Store::kImageSize);
        Store::SetSameReplayTest(&SameIdentity);
        DataBin::SetRangeWriter([this](uint32_t offset, const void*, uint32_t size) {
            writes_.push_back({offset, size});
            return true;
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
        while (store_->IsBusy() && updates < 100) {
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
    std::vector<FileWrite> writes_;
    Store* store_ = nullptr;
};

TEST_F(ReplayStoreTest, NewImageCarriesChecksumAndStamp) {
    EXPECT_EQ(StoredChecksum(), 0xCEF82A97u);
    EXPECT_EQ(ReadLe32(saveBuffer_.data() + 14639768), 0xF0581138u);
    EXPECT_EQ(ReadLe32(saveBuffer_.data() + 14639772), 48u);
    EXPECT_FALSE(store_->IsBusy());
}

TEST_F(ReplayStoreTest, FirstSaveTakesSlotOneAndWritesTheWholeImageOnce) {
    const std::vector<uint8_t> replay = MakeReplay(7);
    ASSERT_TRUE(store_->RequestSaveReplay(replay.data()));
    for (int update = 1; update <= 6; ++update) {
        store_->Update();
        EXPECT_TRUE(writes_.empty()) << "update " << update;
    }
    store_->Update();
    ASSERT_EQ(writes_.size(), 1u) << "the file is written in the seventh update";
    EXPECT_EQ(writes_[0].offset, Store::kFileOffset);
    EXPECT_EQ(writes_[0].size, Store::kImageSize);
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

}  // namespace
