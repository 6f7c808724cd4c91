#include "platform/os/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_directory.h"

namespace {

TEST(ReplaceFileTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
    test_support::TempDirectory dir;
    dir.Write("settings.ini", "old");
    ASSERT_TRUE(platform::os::ReplaceFileContents(dir / "settings.ini", "new contents"));
    EXPECT_EQ(dir.Read("settings.ini"), "new contents");
    ASSERT_TRUE(platform::os::ReplaceFileContents(dir / "fresh.ini", ""));
    EXPECT_EQ(dir.Read("fresh.ini"), "");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "fresh.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(ReplaceFileTest, AFolderThatIsMissingFailsAndWritesNothing) {
    test_support::TempDirectory dir;
    EXPECT_FALSE(platform::os::ReplaceFileContents(dir / "missing/settings.ini", "x"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
}

}  // namespace
