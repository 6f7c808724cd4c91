#include "platform/os/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/os/directory.h"
#include "platform/os/environment.h"

namespace platform::os {
namespace {

class TempFolder {
public:
    TempFolder() {
        char buffer[4096];
        if (MakeTemporaryDirectory("platform-file-", buffer, sizeof(buffer))) path_ = buffer;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] std::string operator/(const std::string& relative) const {
        return path_ + "/" + relative;
    }
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlatformFileTest, WritesThenReadsBackAtOffsetsWithBackslashPaths) {
    TempFolder tmp;
    ASSERT_FALSE(tmp.Path().empty());
    std::string backslashed = tmp / "a.bin";
    for (char& c : backslashed) if (c == '/') c = '\\';

    const FileHandle out = CreateFileForWrite(backslashed.c_str());
    ASSERT_NE(out, kInvalidFileHandle);
    uint64_t written = 0;
    EXPECT_TRUE(WriteFile(out, "hello world", 11, &written));
    EXPECT_EQ(written, 11u);
    CloseFile(out);

    const FileHandle in = OpenFileForRead((tmp / "a.bin").c_str());
    ASSERT_NE(in, kInvalidFileHandle);
    uint64_t size = 0;
    ASSERT_TRUE(GetFileSize(in, &size));
    EXPECT_EQ(size, 11u);
    char buffer[16] = {};
    uint64_t read = 0;
    EXPECT_TRUE(ReadFileAt(in, buffer, 5, 6, &read));
    EXPECT_EQ(std::string(buffer, read), "world");
    EXPECT_TRUE(ReadFileAt(in, buffer, 16, 9, &read));
    EXPECT_EQ(std::string(buffer, read), "ld");
    EXPECT_TRUE(ReadFileAt(in, buffer, 4, 100, &read));
    EXPECT_EQ(read, 0u);
    CloseFile(in);
}

TEST(PlatformFileTest, SizesAndOffsetsBeyondFourGigabytes) {
    TempFolder tmp;
    const std::string path = tmp / "sparse.bin";
    const uint64_t far = (5ull << 30) + 3;
    const FileHandle out = CreateFileForWrite(path.c_str());
    ASSERT_NE(out, kInvalidFileHandle);
    CloseFile(out);
    std::filesystem::resize_file(path, far);  // sparse: costs no disk
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(far - 3));
        f.write("end", 3);
    }
    const FileHandle in = OpenFileForRead(path.c_str());
    ASSERT_NE(in, kInvalidFileHandle);
    uint64_t size = 0;
    ASSERT_TRUE(GetFileSize(in, &size));
    EXPECT_EQ(size, far);
    char buffer[3] = {};
    uint64_t read = 0;
    EXPECT_TRUE(ReadFileAt(in, buffer, 3, far - 3, &read));
    EXPECT_EQ(std::string(buffer, read), "end");
    CloseFile(in);
}

// A view holds the bytes asked for from any offset, outlives its handle, and keeps its
// writes to itself: the file is never changed through it.
TEST(PlatformFileTest, ViewsShowTheirRangeAndKeepWritesPrivate) {
    TempFolder tmp;
    const std::string path = tmp / "view.bin";
    std::string content(10000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    WriteText(path, content);
    const FileHandle in = OpenFileForRead(path.c_str());
    ASSERT_NE(in, kInvalidFileHandle);
    FileView view;
    ASSERT_TRUE(MapFileView(in, 4100, 30, &view));
    CloseFile(in);
    ASSERT_NE(view.data, nullptr);
    EXPECT_EQ(view.size, 30u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), 30), content.substr(4100, 30));
    view.data[0] = '#';
    UnmapFileView(&view);
    EXPECT_EQ(view.data, nullptr);
    UnmapFileView(&view);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), content);
}

struct ViewCase {
    uint64_t offset;
    uint64_t size;
    bool mapped;
};
class PlatformFileViewRangeTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PlatformFileViewRangeTest, MapsOnlyRangesInsideTheFile) {
    const ViewCase c = GetParam();
    TempFolder tmp;
    const std::string path = tmp / "range.bin";
    WriteText(path, std::string(5000, 'x'));
    const FileHandle in = OpenFileForRead(path.c_str());
    ASSERT_NE(in, kInvalidFileHandle);
    FileView view;
    EXPECT_EQ(MapFileView(in, c.offset, c.size, &view), c.mapped) << c.offset << " " << c.size;
    EXPECT_EQ(view.data != nullptr, c.mapped);
    UnmapFileView(&view);
    CloseFile(in);
}
INSTANTIATE_TEST_SUITE_P(Table, PlatformFileViewRangeTest, ::testing::Values(
    ViewCase{0, 5000, true},
    ViewCase{4999, 1, true},
    ViewCase{4096, 904, true},
    ViewCase{0, 0, false},
    ViewCase{0, 5001, false},
    ViewCase{4999, 2, false},
    ViewCase{5000, 1, false},
    ViewCase{~uint64_t{0}, 2, false},
    ViewCase{1, ~uint64_t{0}, false}));

TEST(PlatformFileTest, NoViewOfAnInvalidHandle) {
    FileView view;
    EXPECT_FALSE(MapFileView(kInvalidFileHandle, 0, 1, &view));
    EXPECT_FALSE(MapFileView(kInvalidFileHandle, 0, 1, nullptr));
    EXPECT_EQ(view.data, nullptr);
}

TEST(PlatformFileTest, CreatingEmptiesAnExistingFile) {
    TempFolder tmp;
    const std::string path = tmp / "t.bin";
    WriteText(path, "previous content");
    const FileHandle out = CreateFileForWrite(path.c_str());
    ASSERT_NE(out, kInvalidFileHandle);
    EXPECT_TRUE(WriteFile(out, "new", 3, nullptr));
    CloseFile(out);
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST(PlatformFileTest, OnlyRegularFilesOpenAndNothingBlocks) {
    TempFolder tmp;
    EXPECT_EQ(OpenFileForRead(tmp.Path().c_str()), kInvalidFileHandle);
    EXPECT_EQ(CreateFileForWrite(tmp.Path().c_str()), kInvalidFileHandle);
    EXPECT_EQ(OpenFileForRead((tmp / "missing").c_str()), kInvalidFileHandle);
    EXPECT_EQ(OpenFileForRead(""), kInvalidFileHandle);
    EXPECT_EQ(OpenFileForRead(nullptr), kInvalidFileHandle);
    // A pipe without a writer would block an ordinary open for ever.
    const std::string pipe = tmp / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(OpenFileForRead(pipe.c_str()), kInvalidFileHandle);
    EXPECT_EQ(CreateFileForWrite(pipe.c_str()), kInvalidFileHandle);
    EXPECT_EQ(GetPathKind(pipe.c_str()), PathKind::kOther);
}

TEST(PlatformDirectoryTest, KindsCreationRenameAndListing) {
    TempFolder tmp;
    WriteText(tmp / "d/f.bin", "x");
    EXPECT_EQ(GetPathKind((tmp / "d").c_str()), PathKind::kDirectory);
    EXPECT_EQ(GetPathKind((tmp / "d\\f.bin").c_str()), PathKind::kFile);
    EXPECT_EQ(GetPathKind((tmp / "none").c_str()), PathKind::kNone);
    EXPECT_TRUE(CreateDirectory((tmp / "d\\e").c_str()));
    EXPECT_FALSE(CreateDirectory((tmp / "d/e").c_str()));
    EXPECT_FALSE(CreateDirectory((tmp / "x/y").c_str()));
    std::filesystem::create_directory_symlink(tmp / "d/e", tmp / "d/link");

    DirectoryReader reader;
    ASSERT_TRUE(reader.Open((tmp / "d").c_str()));
    std::vector<std::string> names;
    DirectoryEntryInfo entry{};
    while (reader.Next(&entry)) {
        names.push_back(std::string(entry.name) + (entry.isDirectory ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"../", "./", "e/", "f.bin", "link/"}));
    EXPECT_FALSE(DirectoryReader().Open((tmp / "d/f.bin").c_str()));

    EXPECT_TRUE(RenamePath((tmp / "d/f.bin").c_str(), (tmp / "d\\e\\g.bin").c_str()));
    EXPECT_EQ(GetPathKind((tmp / "d/e/g.bin").c_str()), PathKind::kFile);
    EXPECT_FALSE(RenamePath((tmp / "missing").c_str(), (tmp / "other").c_str()));
}

TEST(PlatformDirectoryTest, DeleteRemovesTreesWithoutFollowingLinks) {
    TempFolder tmp;
    WriteText(tmp / "outside/keep.bin", "keep");
    WriteText(tmp / "tree/a/b/c.bin", "c");
    WriteText(tmp / "tree/top.bin", "t");
    std::filesystem::create_directory_symlink(tmp / "outside", tmp / "tree/a/dirlink");
    std::filesystem::create_symlink(tmp / "outside/keep.bin", tmp / "tree/filelink");
    std::filesystem::create_directory_symlink(tmp / "outside", tmp / "toplink");

    // A link named as the target goes itself; what it points to stays.
    EXPECT_TRUE(DeletePath((tmp / "toplink/").c_str()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp / "toplink")));
    EXPECT_TRUE(DeletePath((tmp / "tree").c_str()));
    EXPECT_FALSE(std::filesystem::exists(tmp / "tree"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "outside/keep.bin"));
    EXPECT_FALSE(DeletePath((tmp / "tree").c_str()));
    EXPECT_FALSE(DeletePath(""));
}

TEST(PlatformDirectoryTest, DeleteRefusesDotNamesBeforeTouchingAnything) {
    TempFolder tmp;
    WriteText(tmp / "d/keep.bin", "keep");
    EXPECT_FALSE(DeletePath((tmp / "d/.").c_str()));
    EXPECT_FALSE(DeletePath((tmp / "d/sub/..").c_str()));
    EXPECT_TRUE(std::filesystem::exists(tmp / "d/keep.bin"));
}

TEST(PlatformEnvironmentTest, ReadsSetsAndRemoves) {
    const char* name = "PLATFORM_ENVIRONMENT_TEST_VARIABLE";
    ASSERT_TRUE(SetEnvironmentVariable(name, "value"));
    char buffer[8] = "xxxxxxx";
    uint64_t length = 0;
    EXPECT_TRUE(GetEnvironmentVariable(name, buffer, sizeof(buffer), &length));
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(buffer, "value");

    char small[5] = "keep";
    EXPECT_TRUE(GetEnvironmentVariable(name, small, sizeof(small), &length));
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(small, "keep");

    ASSERT_TRUE(SetEnvironmentVariable(name, nullptr));
    EXPECT_FALSE(GetEnvironmentVariable(name, buffer, sizeof(buffer), &length));
    EXPECT_FALSE(SetEnvironmentVariable("", "x"));
    EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
    EXPECT_FALSE(GetEnvironmentVariable(nullptr, buffer, sizeof(buffer), nullptr));
}

TEST(PlatformDirectoryTest, WorkingFolderAndTemporaryFolders) {
    char current[4096];
    ASSERT_TRUE(GetCurrentDirectory(current, sizeof(current)));
    EXPECT_EQ(std::filesystem::path(current), std::filesystem::current_path());
    char tiny[2];
    EXPECT_FALSE(GetCurrentDirectory(tiny, sizeof(tiny)));
    TempFolder a;
    TempFolder b;
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_TRUE(std::filesystem::is_directory(a.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(a.Path()));
}

}  // namespace
}  // namespace platform::os
