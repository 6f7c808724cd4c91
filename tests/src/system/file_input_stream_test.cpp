#include "src/system/file/file_input_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/directory.h"
#include "platform/os/time.h"
#include "src/system/file/directory.h"

namespace {

// A temporary folder with files made by the test.
class TempFolder {
public:
    TempFolder() { created_ = platform::os::MakeTemporaryDirectory("filestream", path_, sizeof(path_)); }
    ~TempFolder() {
        if (created_) platform::os::DeletePath(path_);
    }
    std::string File(const std::string& name, const std::string& content) const {
        const std::string full = std::string(path_) + "/" + name;
        FILE* f = std::fopen(full.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return full;
    }
    std::string Folder(const std::string& name) const {
        const std::string full = std::string(path_) + "/" + name;
        platform::os::CreateDirectory(full.c_str());
        return full;
    }
    const char* Path() const { return path_; }
    bool Ok() const { return created_; }

private:
    char path_[512] = {};
    bool created_ = false;
};

// The file layer polls the busy test once a frame; here with a generous bound.
void WaitForRead(const File::FileInputStream& stream) {
    for (int i = 0; i < 10000 && stream.IsReadBusy(); ++i) platform::os::Sleep(1);
    EXPECT_FALSE(stream.IsReadBusy());
}

TEST(FileInputStreamTest, ReadsWholeBlocksOnly) {
    TempFolder folder;
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.File("data.bin", "0123456789");
    File::FileInputStream stream(File::kPathAsGiven);
    ASSERT_TRUE(stream.OpenAndGetResultCode(path.c_str()));
    EXPECT_EQ(stream.IsOpened(), 1u);
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 10);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream.Tell(), 4);
    EXPECT_TRUE(stream.Skip(2));
    EXPECT_EQ(stream.Read(buffer, 8), 0u);  // only 4 remain
    EXPECT_TRUE(stream.Seek(3, 2));
    EXPECT_EQ(stream.Tell(), 13);
    EXPECT_TRUE(stream.Seek(8, 0));
    EXPECT_EQ(stream.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    stream.Close();
    EXPECT_EQ(stream.IsOpened(), 0u);
    EXPECT_FALSE(stream.IsOpen());
}

TEST(FileInputStreamTest, MissingFileReportsTheErrorAndReadsNothing) {
    TempFolder folder;
    File::FileInputStream stream(File::kPathAsGiven);
    const File::FileResult& result = stream.Open((std::string(folder.Path()) + "/none.bin").c_str());
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(stream.IsOpened(), 0u);
    EXPECT_FALSE(stream.IsOpen());
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0u);
}

TEST(FileInputStreamTest, ImagePathModesReadUnderTheImageFolder) {
    File::FileInputStream stream(0);
    stream.Open("font/main.fnt");
    const std::u16string wide(stream.GetWidePath());
    EXPECT_EQ(wide, u"./image/x64/raw//font/main.fnt");
    EXPECT_EQ(stream.GetPathMode(), 0u);
}

TEST(FileInputStreamTest, AsyncReadCompletesOnTheWorker) {
    TempFolder folder;
    const std::string path = folder.File("async.bin", std::string(4096, 'x'));
    File::FileInputStream stream(File::kPathAsGiven);
    ASSERT_TRUE(stream.OpenAndGetResultCode(path.c_str()));
    std::vector<char> buffer(4096);
    stream.ReadAsync(buffer.data(), buffer.size());
    WaitForRead(stream);
    EXPECT_EQ(stream.GetAsyncBytesRead(), 4096u);
    EXPECT_EQ(buffer[4095], 'x');
    // A second read after the first reuses the worker.
    ASSERT_TRUE(stream.Seek(0, 0));
    stream.ReadAsync(buffer.data(), 16);
    WaitForRead(stream);
    EXPECT_EQ(stream.GetAsyncBytesRead(), 16u);
}

TEST(DirectoryTest, ListsEntriesWithoutDotEntries) {
    TempFolder folder;
    folder.File("a.txt", "a");
    folder.Folder("sub");
    File::Directory directory;
    ASSERT_TRUE(directory.Open(folder.Path(), File::kPathAsGiven));
    EXPECT_EQ(directory.GetResult().code, 0);
    File::DirectoryEntry entry{};
    int files = 0;
    int folders = 0;
    while (directory.Next(&entry)) {
        const std::string name = entry.name;
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        if (entry.isDirectory) {
            EXPECT_EQ(name, "sub");
            ++folders;
        } else {
            EXPECT_EQ(name, "a.txt");
            ++files;
        }
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(directory.GetResult().code, File::DirectoryResult::kNoMoreEntries);
    EXPECT_TRUE(directory.GetResult().IsOk());
    EXPECT_TRUE(directory.GetResult().IsEnd());
}

TEST(DirectoryTest, EmptyFolderEndsAtOnceAndClosedDirectoryReportsNotOpen) {
    TempFolder folder;
    File::Directory directory;
    ASSERT_TRUE(directory.Open(folder.Path(), File::kPathAsGiven));
    File::DirectoryEntry entry{};
    EXPECT_FALSE(directory.Next(&entry));
    EXPECT_EQ(directory.GetResult().code, 13);
    directory.Close();
    EXPECT_EQ(directory.GetResult().code, 0);
    directory.Close();
    EXPECT_EQ(directory.GetResult().code, 22);
    EXPECT_FALSE(directory.Next(&entry));
    EXPECT_EQ(directory.GetResult().code, 22);
    EXPECT_FALSE(directory.Open((std::string(folder.Path()) + "/missing").c_str(), File::kPathAsGiven));
    EXPECT_EQ(directory.GetResult().code, 22);
}

}  // namespace
