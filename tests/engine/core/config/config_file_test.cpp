#include "engine/core/config/config_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/config/builtin_config_file.h"
#include "engine/core/config/config_store.h"
#include "engine/core/config/memory_read_stream.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fnd::ConfigReadStream;
using rk::fnd::ConfigSearchFolders;

std::vector<std::string> Texts(const qel::ut::Array<qel::ut::DynamicString>& list) {
    std::vector<std::string> texts;
    for (const qel::ut::DynamicString& s : list) texts.emplace_back(s.GetCString());
    return texts;
}

// --- Search list -----------------------------------------------------------------------------

TEST(ConfigFileListTest, WithoutFoldersThreeVariantsInMergeOrder) {
    test::CountingAllocator allocator;
    qel::ut::Array<qel::ut::DynamicString> list(&allocator);
    ASSERT_TRUE(rk::fnd::BuildConfigFileList(ConfigSearchFolders{}, "engine_config.lua", list));
    ASSERT_TRUE(rk::fnd::BuildConfigFileList(ConfigSearchFolders{}, "revision.lua", list));
    const std::vector<std::string> expected = {
        "base_engine_config.lua", "project\\engine_config.lua", "project\\x64\\x64_engine_config.lua",
        "base_revision.lua",      "project\\revision.lua",      "project\\x64\\x64_revision.lua"};
    EXPECT_EQ(Texts(list), expected);
}

struct FolderCase {
    const char* configFolder;
    const char* savedFolder;
    std::vector<std::string> expected;
};
class ConfigFolderListTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ConfigFolderListTest, WithFoldersFiveVariantsJoinedUnderTheirFolders) {
    const FolderCase& c = GetParam();
    test::CountingAllocator allocator;
    {
        qel::ut::Array<qel::ut::DynamicString> list(&allocator);
        ASSERT_TRUE(rk::fnd::BuildConfigFileList(
            ConfigSearchFolders{true, c.configFolder, c.savedFolder}, "engine_config.lua", list));
        EXPECT_EQ(Texts(list), c.expected);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Table, ConfigFolderListTest, ::testing::Values(
    FolderCase{"cfg", "C:/save/",
               {"cfg\\base_engine_config.lua", "cfg\\project\\engine_config.lua",
                "cfg\\project\\x64\\x64_engine_config.lua", "C:/save/config\\saved_engine_config.lua",
                "C:/save/config\\x64\\saved_x64_engine_config.lua"}},
    FolderCase{"", "s\\",
               {"\\base_engine_config.lua", "\\project\\engine_config.lua",
                "\\project\\x64\\x64_engine_config.lua", "s\\config\\saved_engine_config.lua",
                "s\\config\\x64\\saved_x64_engine_config.lua"}}));

TEST(ConfigFileListTest, LongFoldersAreNotCut) {
    test::CountingAllocator allocator;
    const std::string folder(300, 'd');
    qel::ut::Array<qel::ut::DynamicString> list(&allocator);
    ASSERT_TRUE(rk::fnd::BuildConfigFileList(ConfigSearchFolders{true, folder.c_str(), folder.c_str()},
                                             "engine_config.lua", list));
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_EQ(std::string(list[4].GetCString()), folder + "\\config\\x64\\saved_x64_engine_config.lua");
}

// --- Opening -----------------------------------------------------------------------------------

std::string ReadAll(ConfigReadStream* stream) {
    std::string bytes(stream->GetSize(), '\0');
    EXPECT_EQ(stream->Read(bytes.data(), 0, bytes.size()), bytes.size());
    return bytes;
}

const char kUnitBase[] = "configurations = { unit = { a = 1, b = 1 } }";
const char kUnitPlatform[] = "configurations = { unit = { b = 2 } }";
rk::fnd::BuiltinConfigFile g_unitBase{"unit base", "base_unit_config.lua",
                                      reinterpret_cast<const uint8_t*>(kUnitBase),
                                      sizeof(kUnitBase) - 1, 0, nullptr};
rk::fnd::BuiltinConfigFile g_unitPlatform{"unit platform", "project\\x64\\x64_unit_config.lua",
                                          reinterpret_cast<const uint8_t*>(kUnitPlatform),
                                          sizeof(kUnitPlatform) - 1, 0, nullptr};
const rk::fnd::BuiltinConfigFileRegistrar g_unitBaseRegistrar(g_unitBase);
const rk::fnd::BuiltinConfigFileRegistrar g_unitPlatformRegistrar(g_unitPlatform);

TEST(ConfigFileOpenTest, BuiltInCopyOpensAsAMemoryStreamOwnedByTheCaller) {
    test::CountingAllocator allocator;
    ConfigReadStream* stream = rk::fnd::OpenConfigFile(&allocator, "base_unit_config.lua", false);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(g_unitBase.descrambled, 1u);
    EXPECT_EQ(stream->GetReferenceCount(), 1u);
    EXPECT_EQ(ReadAll(stream), kUnitBase);
    stream->Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);

    // A second open reads the same bytes.
    stream = rk::fnd::OpenConfigFile(&allocator, "base_unit_config.lua", false);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadAll(stream), kUnitBase);
    stream->Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ConfigFileOpenTest, UnknownNamesAndTheAbsentFileSystemGiveNull) {
    test::CountingAllocator allocator;
    EXPECT_EQ(rk::fnd::OpenConfigFile(&allocator, "project\\unit_config.lua", false), nullptr);
    EXPECT_EQ(rk::fnd::OpenConfigFile(&allocator, "BASE_UNIT_CONFIG.LUA", false), nullptr);
    EXPECT_EQ(rk::fnd::OpenConfigFile(&allocator, "base_unit_config.lua", true), nullptr);
    EXPECT_EQ(rk::fnd::OpenConfigFile(&allocator, nullptr, false), nullptr);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ConfigFileOpenTest, FileSystemOpenerReceivesThePath) {
    test::CountingAllocator allocator;
    static std::string seen;
    static const char kContent[] = "configurations = {}";
    rk::fnd::SetConfigFileSystemOpener(
        [](qel::fnd::IAllocator* a, const char* path, void*) -> ConfigReadStream* {
            seen = path;
            auto* stream = new (a) rk::fnd::MemoryReadStream(kContent, sizeof(kContent) - 1);
            stream->AddRef();
            return stream;
        },
        nullptr);
    ConfigReadStream* stream = rk::fnd::OpenConfigFile(&allocator, "cfg\\base_x.lua", true);
    rk::fnd::SetConfigFileSystemOpener(nullptr, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(seen, "cfg\\base_x.lua");
    EXPECT_EQ(ReadAll(stream), kContent);
    stream->Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ConfigFileOpenTest, MemoryStreamReadsAtOffsetsAndStopsAtTheEnd) {
    const char bytes[] = "0123456789";
    rk::fnd::MemoryReadStream stream(bytes, 10);
    char out[16] = {};
    EXPECT_EQ(stream.Read(out, 4), 4u);
    EXPECT_EQ(std::string(out, 4), "0123");
    EXPECT_EQ(stream.Read(out, -1, 3), 3u);
    EXPECT_EQ(std::string(out, 3), "456");
    EXPECT_EQ(stream.GetPosition(), 7u);
    EXPECT_EQ(stream.Read(out, 8, 16), 2u);
    EXPECT_EQ(std::string(out, 2), "89");
    EXPECT_EQ(stream.Read(out, 10, 1), 0u);
    EXPECT_EQ(stream.Read(out, -2, 1), 0u);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Read(out, 0, 1), 0u);
}

// The start-up road: every variant of one name, in list order; missing variants skipped.
TEST(ConfigFileOpenTest, VariantsMergeInSearchOrder) {
    test::CountingAllocator allocator;
    {
        rk::fnd::ConfigStore store(&allocator);
        qel::ut::Array<qel::ut::DynamicString> list(&allocator);
        ASSERT_TRUE(rk::fnd::BuildConfigFileList(ConfigSearchFolders{}, "unit_config.lua", list));
        int opened = 0;
        for (const qel::ut::DynamicString& path : list) {
            ConfigReadStream* stream = rk::fnd::OpenConfigFile(&allocator, path.GetCString(), false);
            if (stream == nullptr) continue;
            ++opened;
            EXPECT_TRUE(store.MergeFile(stream, path.GetCString()));
            stream->Release();
        }
        EXPECT_EQ(opened, 2);
        EXPECT_EQ(store.GetInt("unit", "a", 0), 1);
        EXPECT_EQ(store.GetInt("unit", "b", 0), 2);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
