#include "engine/resource/file/file_device.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/resource/file/file_system.h"
#include "engine/resource/file/nvme_file_device.h"
#include "engine/resource/file/rooted_file_device.h"
#include "engine/resource/uri/uri.h"
#include "tests/engine/resource/resource_test_support.h"

namespace {

using rk::fnd::FileDevice;

// A device that overrides only what every device must, and records the folder calls.
class RecordingDevice final : public FileDevice::FileDeviceBase {
public:
    using FileDevice::CreateDirectory;
    using FileDevice::IsDirectory;

    rk::fnd::FileReader* OpenRead(const char*) override { return nullptr; }
    rk::fnd::FileWriter* OpenWrite(const char*) override { return nullptr; }
    bool EnumerateDirectory(const char*, DirectoryList*) override { return false; }
    bool IsFile(const char*) override { return false; }
    bool IsDirectory(const char* path) override {
        calls.push_back(std::string("is ") + path);
        return existing.count(path) != 0;
    }
    bool CreateDirectory(const char* path) override {
        calls.push_back(std::string("make ") + path);
        if (refused.count(path) != 0) return false;
        existing.insert(path);
        return true;
    }

    std::vector<std::string> calls;
    std::set<std::string> existing;
    std::set<std::string> refused;
};

// A device with only the required operations: everything else is the interface's default.
class MinimalDevice final : public FileDevice::FileDeviceBase {
public:
    rk::fnd::FileReader* OpenRead(const char*) override { return nullptr; }
    rk::fnd::FileWriter* OpenWrite(const char*) override { return nullptr; }
    bool EnumerateDirectory(const char*, DirectoryList*) override { return false; }
    bool IsFile(const char*) override { return false; }
    bool IsDirectory(const char*) override { return false; }
};

class FileDeviceTest : public test::EngineMemoryTest {};

TEST_F(FileDeviceTest, DefaultsAnswerAvailableAndRefuseChanges) {
    MinimalDevice device;
    FileDevice& d = device;
    rk::fnd::TempUri uri("any:data/a.bin");
    rk::fnd::TempUri other("any:data/b.bin");
    EXPECT_TRUE(d.IsAvailable(uri));
    EXPECT_FALSE(d.CreateDirectory(uri));
    EXPECT_FALSE(d.Delete(uri));
    EXPECT_FALSE(d.Rename(uri, other));
}

TEST_F(FileDeviceTest, UriFormsHandTheTextFormThePathWithoutScheme) {
    RecordingDevice device;
    FileDevice& d = device;
    rk::fnd::TempUri uri("native:data/a");
    EXPECT_TRUE(d.CreateDirectory(uri));
    EXPECT_TRUE(d.IsDirectory(uri));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"make data/a", "is data/a"}));
}

TEST_F(FileDeviceTest, CreateDirectoriesWalksEveryLevelInOrder) {
    RecordingDevice device;
    device.existing.insert("a");
    EXPECT_TRUE(static_cast<FileDevice&>(device).CreateDirectories("a\\b/c"));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"is a", "is a/b", "make a/b", "is a/b/c",
                                                      "make a/b/c"}));
}

TEST_F(FileDeviceTest, CreateDirectoriesSkipsEmptyLevelsAndLeadingSeparators) {
    RecordingDevice device;
    EXPECT_TRUE(static_cast<FileDevice&>(device).CreateDirectories("\\\\x//y\\"));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"is x", "make x", "is x/y", "make x/y"}));
}

TEST_F(FileDeviceTest, CreateDirectoriesGoesOnAfterAFailedLevel) {
    RecordingDevice device;
    device.refused.insert("a");
    EXPECT_FALSE(static_cast<FileDevice&>(device).CreateDirectories("a/b"));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"is a", "make a", "is a/b", "make a/b"}));
}

TEST_F(FileDeviceTest, CreateDirectoriesUriFormIgnoresTheScheme) {
    RecordingDevice device;
    EXPECT_TRUE(static_cast<FileDevice&>(device).CreateDirectories(rk::fnd::TempUri("host:p/q")));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"is p", "make p", "is p/q", "make p/q"}));
}

TEST(FileDeviceClassTest, KindFollowsTheParentRecords) {
    test::CountingHeap heap;
    EXPECT_EQ(rk::fnd::RootedFileDevice::ClassRecord.parent, &FileDevice::FileDeviceBase::ClassRecord);
    EXPECT_EQ(rk::fnd::NvmeFileDevice::ClassRecord.parent, &FileDevice::FileDeviceBase::ClassRecord);
    EXPECT_EQ(rk::fnd::FileSystem::ClassRecord.parent, &FileDevice::ClassRecord);
    EXPECT_EQ(FileDevice::FileDeviceBase::ClassRecord.parent, &FileDevice::ClassRecord);

    auto* nvme = new (&heap) rk::fnd::NvmeFileDevice(&heap, nullptr);
    nvme->AddRef();
    EXPECT_TRUE(nvme->IsKindOf(rk::fnd::NvmeFileDevice::ClassRecord));
    EXPECT_TRUE(nvme->IsKindOf(FileDevice::FileDeviceBase::ClassRecord));
    EXPECT_TRUE(nvme->IsKindOf(FileDevice::ClassRecord));
    EXPECT_FALSE(nvme->IsKindOf(rk::fnd::RootedFileDevice::ClassRecord));
    nvme->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    MinimalDevice minimal;
    EXPECT_FALSE(minimal.IsKindOf(rk::fnd::NvmeFileDevice::ClassRecord));
}

TEST_F(FileDeviceTest, EntriesAreCopiedThroughTheListAllocatorAndGivenBack) {
    test::CountingHeap heap;
    {
        FileDevice::DirectoryList list(&heap);
        ASSERT_TRUE(FileDevice::AppendEntry(&list, "a/b", FileDevice::kDirectoryFlag));
        ASSERT_TRUE(FileDevice::AppendEntry(&list, "a/c.bin", 0));
        ASSERT_EQ(list.Count(), 2u);
        EXPECT_STREQ(list[0].path, "a/b");
        EXPECT_EQ(list[0].flags, FileDevice::kDirectoryFlag);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(list[1].path) % 16, 0u);
        FileDevice::FreeEntries(&list);
        EXPECT_TRUE(list.IsEmpty());
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
