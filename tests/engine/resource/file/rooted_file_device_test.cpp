#include "engine/resource/file/rooted_file_device.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/string/temp_string.h"
#include "platform/os/environment.h"
#include "tests/engine/resource/resource_test_support.h"

namespace {

using rk::fnd::PathMappingOptions;
using rk::ut::TempString;

// Finishes paths visibly, so that tests see which road a path took.
class MarkingRootedDevice final : public rk::fnd::RootedFileDevice {
public:
    explicit MarkingRootedDevice(qel::fnd::IAllocator* allocator) : RootedFileDevice(allocator) {}

    rk::fnd::FileReader* OpenRead(const char*) override { return nullptr; }
    rk::fnd::FileWriter* OpenWrite(const char*) override { return nullptr; }
    bool EnumerateDirectory(const char*, DirectoryList*) override { return false; }
    bool IsFile(const char*) override { return false; }
    bool IsDirectory(const char*) override { return false; }

    int rootsChanged = 0;

protected:
    bool FinishNativePath(const char* mapped, qel::ut::BasicString* output) override {
        return output->Assign("N|") && output->Append(mapped);
    }
    bool FinishHostPath(const char* mapped, qel::ut::BasicString* output) override {
        return output->Assign("H|") && output->Append(mapped);
    }
    void OnRootsChanged() override { ++rootsChanged; }
};

class RootedFileDeviceTest : public test::EngineMemoryTest {
protected:
    void SetUp() override {
        test::EngineMemoryTest::SetUp();
        device_ = new (&heap_) MarkingRootedDevice(&heap_);
        device_->AddRef();
    }
    void TearDown() override {
        device_->Release();
        EXPECT_EQ(heap_.LiveBlocks(), 1u);  // only the temporary allocator's area is left
        test::EngineMemoryTest::TearDown();
    }

    std::string Native(const char* path, PathMappingOptions options = rk::fnd::kPathMappingOptions) {
        TempString out;
        return device_->MakeNativePath(path, &out, options) ? out.GetCString() : "<failed>";
    }

    MarkingRootedDevice* device_ = nullptr;
};

TEST_F(RootedFileDeviceTest, RootsSortByPriorityKeepingTheOrderOfEqualOnes) {
    ASSERT_TRUE(device_->AddRoot("five", 5));
    ASSERT_TRUE(device_->AddRoot("zero-a", 0));
    ASSERT_TRUE(device_->AddRoot("zero-b", 0));
    ASSERT_EQ(device_->GetRootCount(), 3u);
    EXPECT_STREQ(device_->GetRoot(0), "zero-a");
    EXPECT_STREQ(device_->GetRoot(1), "zero-b");
    EXPECT_STREQ(device_->GetRoot(2), "five");
    EXPECT_STREQ(device_->GetFirstRoot(), "zero-a");
    EXPECT_EQ(device_->rootsChanged, 3);
    EXPECT_EQ(Native("a.bin"), "N|zero-a\\a.bin");
}

TEST_F(RootedFileDeviceTest, ManyRootsStayStable) {
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(device_->AddRoot(("r" + std::to_string(i)).c_str(), (i * 7) % 3));
    }
    for (uint64_t i = 1; i < device_->GetRootCount(); ++i) {
        const int32_t before = device_->GetRootPriority(i - 1);
        const int32_t after = device_->GetRootPriority(i);
        ASSERT_LE(before, after);
        if (before == after) {
            EXPECT_LT(std::stoi(device_->GetRoot(i - 1) + 1), std::stoi(device_->GetRoot(i) + 1));
        }
    }
}

TEST_F(RootedFileDeviceTest, RelativeNativePathGoesUnderTheFirstRootWithBackslashes) {
    ASSERT_TRUE(device_->AddRoot("image", 0));
    EXPECT_EQ(Native("data/ui/title.pac"), "N|image\\data\\ui\\title.pac");
    EXPECT_EQ(Native("/abs/a.bin"), "N|\\abs\\a.bin");
    EXPECT_EQ(Native("C:/save/a.dat"), "N|C:\\save\\a.dat");
    EXPECT_EQ(Native("data/a.bin", PathMappingOptions{0, 0}), "N|data\\a.bin");
}

TEST_F(RootedFileDeviceTest, WithoutRootsARelativePathIsUsedAsItIs) {
    EXPECT_STREQ(device_->GetFirstRoot(), nullptr);
    EXPECT_EQ(Native("data/a.bin"), "N|data\\a.bin");
}

TEST_F(RootedFileDeviceTest, HostMappingAppliesNoRoot) {
    ASSERT_TRUE(device_->AddRoot("image", 0));
    TempString out;
    ASSERT_TRUE(device_->MakeHostPath("save/a.dat", &out, true));
    EXPECT_STREQ(out.GetCString(), "H|save\\a.dat");
}

TEST_F(RootedFileDeviceTest, VariablesAreExpandedOnBothRoads) {
    const std::string name = test::UniqueVariableName("SAVE");
    platform::os::SetEnvironmentVariable(name.c_str(), "/home/p");
    ASSERT_TRUE(device_->AddRoot("image", 0));
    const std::string path = "%" + name + "%/a.dat";
    EXPECT_EQ(Native(path.c_str()), "N|\\home\\p\\a.dat");
    TempString out;
    ASSERT_TRUE(device_->MakeHostPath(path.c_str(), &out, true));
    EXPECT_STREQ(out.GetCString(), "H|\\home\\p\\a.dat");
    platform::os::SetEnvironmentVariable(name.c_str(), nullptr);
}

TEST_F(RootedFileDeviceTest, AValueHoldingAReferenceIsExpandedTwice) {
    const std::string inner = test::UniqueVariableName("INNER");
    const std::string outer = test::UniqueVariableName("OUTER");
    platform::os::SetEnvironmentVariable(inner.c_str(), "deep");
    platform::os::SetEnvironmentVariable(outer.c_str(), ("%" + inner + "%").c_str());
    TempString out;
    ASSERT_TRUE(device_->MakeHostPath(("%" + outer + "%/x").c_str(), &out, true));
    EXPECT_STREQ(out.GetCString(), "H|deep\\x");
    platform::os::SetEnvironmentVariable(inner.c_str(), nullptr);
    platform::os::SetEnvironmentVariable(outer.c_str(), nullptr);
}

}  // namespace
