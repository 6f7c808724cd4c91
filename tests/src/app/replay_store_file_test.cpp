#include "src/app/replay_store_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "src/game/match/replay/replay_header.h"
#include "src/system/save/ext_save_data_utility.h"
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

}  // namespace
