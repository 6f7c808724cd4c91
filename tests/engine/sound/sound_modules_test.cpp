#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/file/file_reader.h"
#include "engine/sound/sound_file_device.h"
#include "engine/sound/sound_file_system.h"
#include "engine/sound/sound_kit_heap.h"
#include "engine/sound/sound_kit_module.h"
#include "tests/engine/sound/sound_test_world.h"

namespace {

struct HeapSizeCase {
    int32_t configured;
    uint64_t bytes;
};

class SoundKitHeapSizeTest : public ::testing::TestWithParam<HeapSizeCase> {};

TEST_P(SoundKitHeapSizeTest, TheConfiguredValueIsATwelveBitCountOfMebibytes) {
    EXPECT_EQ(rk::snd::SoundKitHeap::SizeFromConfig(GetParam().configured), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundKitHeapSizeTest,
                         ::testing::Values(HeapSizeCase{20, 20ull << 20}, HeapSizeCase{0, 0},
                                           HeapSizeCase{2047, 2047ull << 20}, HeapSizeCase{2048, 0},
                                           HeapSizeCase{4096 + 3, 3ull << 20}, HeapSizeCase{-1, 0}));

TEST(SoundKitHeapTest, TheKitsHooksAllocateFromTheHeapAndSizeZeroGivesNull) {
    test::CountingHeap parent;
    ASSERT_TRUE(rk::snd::SoundKitHeap::Create(&parent, 1u << 20));
    EXPECT_EQ(parent.LiveBlocks(), 1u);
    EXPECT_EQ(rk::snd::SoundKitHeap::Allocate(nullptr, 0), nullptr);
    void* block = rk::snd::SoundKitHeap::Allocate(nullptr, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    rk::snd::SoundKitHeap::Free(nullptr, block);
    rk::snd::SoundKitHeap::Destroy();
    EXPECT_EQ(parent.LiveBlocks(), 0u);

    ASSERT_TRUE(rk::snd::SoundKitHeap::Create(&parent, 0));  // a heap of size 0 serves nothing
    EXPECT_EQ(rk::snd::SoundKitHeap::Allocate(nullptr, 16), nullptr);
    rk::snd::SoundKitHeap::Destroy();
}

TEST(SoundKitConfigTest, DefaultsAndAssignKeepTheRecordAndPointAtTheOwnBlock) {
    rk::snd::SoundKitConfig defaults;
    defaults.SetDefaults();
    EXPECT_FLOAT_EQ(defaults.GetF32(rk::snd::SoundKitConfig::kServerFrequency), 60.0f);
    EXPECT_EQ(defaults.GetU32(rk::snd::SoundKitConfig::kMixerChannels), 6u);
    EXPECT_EQ(defaults.GetU32(rk::snd::SoundKitConfig::kSamplingRate), 48000u);
    EXPECT_EQ(defaults.blockPointer[9], 41420032u);

    const uint32_t application[rk::snd::SoundKitConfig::kBlockWords] = {0, 16, 16, 2, 128, 0, 128, 128, 256, 41420032};
    defaults.SetU32(16, 199);
    defaults.blockPointer = application;
    rk::snd::SoundKitConfig copy;
    copy.Assign(defaults);
    EXPECT_EQ(copy.GetU32(16), 199u);
    EXPECT_EQ(copy.blockPointer, copy.block);
    EXPECT_EQ(copy.block[4], 128u);
}

struct FolderCase {
    const char* given;
    const char* stored;
};

class SoundFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SoundFolderTest, AFolderEndsInASeparatorUnlessItIsEmpty) {
    rk::snd::SoundSystem system(nullptr);
    system.SetFolder(GetParam().given);
    EXPECT_STREQ(system.GetFolder(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundFolderTest,
                         ::testing::Values(FolderCase{"sound", "sound/"}, FolderCase{"sound/", "sound/"},
                                           FolderCase{"sound\\", "sound\\"}, FolderCase{"", ""},
                                           FolderCase{nullptr, ""}));

class SoundFileDeviceTest : public test::SoundWorld {
protected:
    rk::snd::SoundFileDevice* MakeDevice() {
        auto* device = new (&heap_) rk::snd::SoundFileDevice(&heap_, loader_->GetFileSystem());
        device->AddRef();
        return device;
    }
};

TEST_F(SoundFileDeviceTest, ReadsThroughTheBoundFoldersAndWritesNothing) {
    WriteFile("raw/sound/a.bin", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    rk::snd::SoundFileSystem* files = loader_->GetFileSystem();
    ASSERT_NE(files->BindFolder("raw", 0x100, true), 0u);
    rk::snd::SoundFileDevice* device = MakeDevice();

    EXPECT_TRUE(device->IsFile("sound/a.bin"));
    EXPECT_TRUE(device->IsFile("cri:sound/a.bin"));
    EXPECT_TRUE(device->IsFile("sound\\a.bin"));
    EXPECT_FALSE(device->IsFile("a.bin"));
    EXPECT_TRUE(device->IsAvailable("sound/a.bin"));

    rk::fnd::FileReader* reader = device->OpenRead("sound/a.bin");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->IsOpen());
    EXPECT_EQ(reader->GetSize(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(reader->Read(buffer, 2, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(reader->Read(buffer, -1, 3), 3u);  // on from the position
    EXPECT_EQ(std::string(buffer, 3), "567");
    EXPECT_EQ(reader->Read(buffer, 8, 10), 2u);  // what remained
    EXPECT_EQ(reader->Read(buffer, 11, 1), 0u);  // past the end
    reader->Close();
    EXPECT_EQ(reader->Read(buffer, 0, 1), 0u);
    reader->Release();

    rk::fnd::FileReader* missing = device->OpenRead("sound/none.bin");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_EQ(missing->Read(buffer, 0, 4), 0u);
    missing->Release();

    EXPECT_EQ(device->OpenWrite("sound/b.bin"), nullptr);
    EXPECT_FALSE(device->CreateDirectory("sound/new"));
    EXPECT_FALSE(device->Delete("sound/a.bin"));
    EXPECT_FALSE(device->Rename("sound/a.bin", "sound/c.bin"));
    EXPECT_FALSE(device->IsDirectory("sound"));
    device->Release();
}

TEST_F(SoundFileDeviceTest, AFileInTwoBoundFoldersIsNotOneFileAndAFailedBindIsDropped) {
    WriteFile("raw/x.bin", {1});
    WriteFile("x.bin", {2});
    rk::snd::SoundFileSystem* files = loader_->GetFileSystem();
    EXPECT_TRUE(files->FileExists("x.bin"));  // only the root is bound so far
    ASSERT_NE(files->BindFolder("raw", 0x100, false), 0u);
    EXPECT_EQ(files->GetBindsInProgress().size(), 1u);
    files->WaitAllBinds();
    EXPECT_TRUE(files->GetBindsInProgress().empty());
    EXPECT_FALSE(files->FileExists("x.bin"));
    EXPECT_NE(files->BindFolder("nowhere", 0, true), 0u);
    EXPECT_EQ(files->GetBoundFolders().size(), 3u);
    EXPECT_FALSE(files->FileExists("nowhere/x.bin"));
    EXPECT_EQ(files->BindArchive("pack.cpk", 0, true, false), 0u);
}

TEST(SoundFileSystemTest, TheRootAndBoundPathsUseForwardSlashes) {
    test::CountingHeap heap;
    auto* files = new (&heap) rk::snd::SoundFileSystem(&heap, 8);
    files->AddRef();
    files->Init("root\\dir");
    EXPECT_STREQ(files->GetRoot(), "root\\dir/");
    (void)files->BindFolder("sub\\folder", 0, false);
    ASSERT_EQ(files->GetBoundFolders().size(), 1u);
    EXPECT_EQ(files->GetBoundFolders()[0], "root/dir/sub/folder");
    files->Release();
}

}  // namespace
