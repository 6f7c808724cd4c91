#include "src/app/replay_save_thread.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "src/app/replay_store_file.h"
#include "src/game/match/replay/replay_header.h"
#include "src/system/save/ext_save_data_utility.h"
#include "tests/src/app/stored_replay_image.h"
#include "tests/support/temp_directory.h"

namespace {

using app_test::StoredReplayImage;

// The match's image goes with the match while the save still runs (here held at the folder's
// write lock, as another program's write would hold it): what lands in the store is the image
// as it was handed over. The line comes only when the save is finished, so that nothing the
// program says meanwhile lands before it.
TEST(ReplaySaveThreadTest, SavesTheImageAsHandedOverAndSaysSoOnlyWhenFinished) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder / "data.bin";
    const std::string lockPath = folder / ".write.lock";
    const int writeLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(writeLock, 0);
    ASSERT_EQ(::flock(writeLock, LOCK_EX), 0);
    std::vector<uint8_t> image = StoredReplayImage(7);
    testing::internal::CaptureStdout();
    app::ReplaySaveThread save(image.data(), static_cast<uint32_t>(image.size()), path);
    std::fill(image.begin(), image.end(), uint8_t{0xA5});
    image.clear();
    image.shrink_to_fit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ::close(writeLock);

    testing::internal::CaptureStdout();
    save.Finish();
    save.Finish();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "replay saved in slot 1 of the replay store in " + path + "\n");
    std::vector<uint8_t> loaded;
    std::string error;
    ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), 1, &loaded, &error)) << error;
    EXPECT_EQ(loaded, StoredReplayImage(7));
}

// A save that fails says why, and one nobody finished is finished when it goes: the replay is
// in the file and its line is said.
TEST(ReplaySaveThreadTest, AFailedSaveSaysWhyAndAnUnfinishedOneIsFinishedWhenItGoes) {
    const std::vector<uint8_t> image = StoredReplayImage(1);
    testing::internal::CaptureStdout();
    {
        app::ReplaySaveThread save(image.data(), static_cast<uint32_t>(image.size()), "/nonexistent-folder/data.bin");
        save.Finish();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "the replay was not saved: cannot write /nonexistent-folder/data.bin\n");

    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder / "data.bin";
    testing::internal::CaptureStdout();
    { const app::ReplaySaveThread save(image.data(), static_cast<uint32_t>(image.size()), path); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "replay saved in slot 1 of the replay store in " + path + "\n");
    std::vector<uint8_t> loaded;
    std::string error;
    ASSERT_TRUE(app::LoadReplayFromStore(path.c_str(), 1, &loaded, &error)) << error;
    EXPECT_EQ(loaded, image);
}

}  // namespace
