#include "engine/core/config/config_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/config/memory_read_stream.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "platform/os/debug.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fnd::ConfigStore;
using rk::fnd::MemoryReadStream;

// Captures the debug output, where skipped files are reported.
class DebugCapture {
public:
    DebugCapture() {
        previous_ = platform::os::SetDebugOutputHook(
            {[](void* user, const char* text) { static_cast<DebugCapture*>(user)->text += text; },
             this});
    }
    ~DebugCapture() { platform::os::SetDebugOutputHook(previous_); }
    std::string text;

private:
    platform::os::DebugOutputHook previous_;
};

class ConfigStoreTest : public ::testing::Test {
protected:
    bool Merge(const std::string& source, const char* name = "test.lua") {
        MemoryReadStream stream(source.data(), source.size());
        return store->MergeFile(&stream, name);
    }

    void TearDown() override {
        delete store;
        EXPECT_EQ(allocator.LiveBlocks(), 0u);
    }

    test::CountingAllocator allocator;
    ConfigStore* store = new (&allocator) ConfigStore(&allocator);
};

// --- Readings of a value -------------------------------------------------------------------------

struct ReadingCase {
    const char* expression;
    const char* text;
    int32_t intValue;
    bool boolValue;
};
class ConfigReadingTest : public ConfigStoreTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ConfigReadingTest, ReadsBackAsTextIntegerAndBoolean) {
    const ReadingCase& c = GetParam();
    ASSERT_TRUE(Merge(std::string("configurations = { s = { k = ") + c.expression + " } }"));
    EXPECT_STREQ(store->GetString("s", "k", "absent"), c.text);
    EXPECT_EQ(store->GetInt("s", "k", -99), c.intValue);
    EXPECT_EQ(store->GetBool("s", "k", !c.boolValue), c.boolValue);
}
INSTANTIATE_TEST_SUITE_P(Table, ConfigReadingTest, ::testing::Values(
    ReadingCase{"1280", "1280", 1280, false},
    ReadingCase{"true", "true", 0, true},
    ReadingCase{"false", "false", 0, false},
    ReadingCase{"'TRUE'", "TRUE", 0, true},
    ReadingCase{"'tRuE'", "tRuE", 0, true},
    ReadingCase{"0.5", "0.5", 0, false},
    ReadingCase{"1e20", "1e+20", 1, false},
    ReadingCase{"-3", "-3", -3, false},
    ReadingCase{"'  +42px'", "  +42px", 42, false},
    ReadingCase{"'x12'", "x12", 0, false},
    ReadingCase{"'99999999999'", "99999999999", 2147483647, false},
    ReadingCase{"'-99999999999'", "-99999999999", -2147483647 - 1, false},
    ReadingCase{"''", "", 0, false}));

TEST_F(ConfigStoreTest, AbsentSectionOrKeyGivesTheDefault) {
    ASSERT_TRUE(Merge("configurations = { app = { lang = 'de' } }"));
    EXPECT_STREQ(store->GetString("app", "lang", "en"), "de");
    EXPECT_STREQ(store->GetString("app", "missing", "en"), "en");
    EXPECT_STREQ(store->GetString("nope", "lang", "en"), "en");
    EXPECT_EQ(store->GetString("nope", "lang", nullptr), nullptr);
    EXPECT_EQ(store->GetInt("APP", "lang", 7), 7);  // names compare exactly
    EXPECT_TRUE(store->GetBool("app", "LANG", true));
    EXPECT_EQ(store->FindSection("App"), nullptr);
    EXPECT_NE(store->FindSection("app"), nullptr);
    EXPECT_EQ(store->FindEntry("app", "Lang"), nullptr);
}

// --- Merging files ---------------------------------------------------------------------------------

TEST_F(ConfigStoreTest, LaterFileOverridesKeyByKey) {
    ASSERT_TRUE(Merge("configurations = { tarvenol = { resolution_width = 1280, resolution_height = 720 },"
                      "                   app = { use_keyboard = true } }"));
    ASSERT_TRUE(Merge("configurations = { tarvenol = { resolution_width = 1920 } }"));
    EXPECT_EQ(store->GetInt("tarvenol", "resolution_width", -1), 1920);
    EXPECT_EQ(store->GetInt("tarvenol", "resolution_height", -1), 720);
    EXPECT_TRUE(store->GetBool("app", "use_keyboard", false));
    EXPECT_EQ(store->GetSectionCount(), 2u);
}

TEST_F(ConfigStoreTest, ReplacedValueRecomputesItsReadings) {
    ASSERT_TRUE(Merge("configurations = { s = { k = true } }"));
    ASSERT_TRUE(Merge("configurations = { s = { k = 25 } }"));
    EXPECT_FALSE(store->GetBool("s", "k", true));
    EXPECT_EQ(store->GetInt("s", "k", 0), 25);
    EXPECT_STREQ(store->GetString("s", "k", ""), "25");
}

TEST_F(ConfigStoreTest, BadFileIsSkippedWithADiagnosticAndTheOthersStillLoad) {
    DebugCapture capture;
    ASSERT_TRUE(Merge("configurations = { s = { a = 1, b = 1 } }", "base_engine_config.lua"));
    EXPECT_FALSE(Merge("configurations = { s = { a = 2 } } this is not lua", "project\\engine_config.lua"));
    EXPECT_FALSE(Merge("configurations = { s = { a = 3 } } configurations.s.a.b = 1", "runtime.lua"));
    ASSERT_TRUE(Merge("configurations = { s = { b = 4 } }", "project\\x64\\x64_engine_config.lua"));

    EXPECT_EQ(store->GetInt("s", "a", -1), 1);  // neither failing file left anything
    EXPECT_EQ(store->GetInt("s", "b", -1), 4);
    EXPECT_NE(capture.text.find("configuration file \"project\\engine_config.lua\" skipped: "),
              std::string::npos)
        << capture.text;
    EXPECT_NE(capture.text.find("configuration file \"runtime.lua\" skipped: "), std::string::npos);
    EXPECT_NE(capture.text.find("attempt to index field 'a'"), std::string::npos);
    EXPECT_EQ(capture.text.find("base_engine_config.lua"), std::string::npos);
}

TEST_F(ConfigStoreTest, HostileFilesAreSkippedAndTheRestStillLoads) {
    DebugCapture capture;
    ASSERT_TRUE(Merge("configurations = { s = { kept = 'yes' } }"));
    EXPECT_FALSE(Merge(std::string("\033Lua\x51") + std::string(40, '\0'), "precompiled.lua"));
    EXPECT_FALSE(Merge("configurations = { s = { kept = 'no' } } while true do end", "loop.lua"));
    EXPECT_FALSE(Merge("configurations = { s = { kept = 'no' } } local s = 'x' while true do s = s .. s end",
                       "memory.lua"));
    ASSERT_TRUE(Merge("configurations = { s = { after = 1 } }"));
    EXPECT_STREQ(store->GetString("s", "kept", ""), "yes");
    EXPECT_EQ(store->GetInt("s", "after", 0), 1);
    EXPECT_NE(capture.text.find("\"precompiled.lua\" skipped: precompiled chunk refused"),
              std::string::npos)
        << capture.text;
    EXPECT_NE(capture.text.find("\"loop.lua\" skipped: "), std::string::npos);
    EXPECT_NE(capture.text.find("\"memory.lua\" skipped: not enough memory"), std::string::npos);
}

TEST_F(ConfigStoreTest, OnlyTextKeysAndTextValuesInTablesAreMerged) {
    ASSERT_TRUE(Merge("configurations = {\n"
                      "  s = { 'array element', [2] = 'two', flag = false, nested = {}, f = function() end },\n"
                      "  not_a_section = 5,\n"
                      "  [9] = { k = 1 },\n"
                      "}"));
    EXPECT_EQ(store->GetSectionCount(), 1u);
    EXPECT_EQ(store->FindSection("not_a_section"), nullptr);
    const rk::fnd::ConfigSection* section = store->FindSection("s");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->entries.Count(), 1u);
    EXPECT_STREQ(store->GetString("s", "flag", ""), "false");
}

TEST_F(ConfigStoreTest, MissingOrPlainConfigurationsMergesNothingButRuns) {
    EXPECT_TRUE(Merge("settings = { revision = 5 }"));
    EXPECT_TRUE(Merge("configurations = 'text'"));
    EXPECT_TRUE(Merge(""));
    EXPECT_EQ(store->GetSectionCount(), 0u);
}

TEST_F(ConfigStoreTest, NullOrUnreadableStreamMergesNothing) {
    EXPECT_FALSE(store->MergeFile(nullptr));
    MemoryReadStream closed("configurations = { s = { k = 1 } }", 34);
    closed.Close();
    DebugCapture capture;
    EXPECT_FALSE(store->MergeFile(&closed, "closed.lua"));
    EXPECT_EQ(store->GetSectionCount(), 0u);
    EXPECT_NE(capture.text.find("\"closed.lua\" skipped: cannot be read"), std::string::npos);
}

TEST_F(ConfigStoreTest, SetValueKeepsOwnCopies) {
    rk::fnd::ConfigSection* section = store->FindOrAddSection("s");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(store->FindOrAddSection("s"), section);
    char key[] = "key";
    char value[] = "12";
    ASSERT_TRUE(store->SetValue(section, key, value));
    key[0] = 'X';
    value[0] = '9';
    EXPECT_EQ(store->GetInt("s", "key", 0), 12);
    EXPECT_FALSE(store->SetValue(nullptr, "k", "v"));
}

TEST(ConfigStoreMemory, AFailingAllocatorLosesNothingAlreadyStored) {
    test::CountingAllocator allocator;
    {
        ConfigStore store(&allocator);
        rk::fnd::ConfigSection* section = store.FindOrAddSection("s");
        ASSERT_NE(section, nullptr);
        ASSERT_TRUE(store.SetValue(section, "k", "1"));
        allocator.SetRefuseAll(true);
        EXPECT_FALSE(store.SetValue(section, "k", "2"));
        EXPECT_FALSE(store.SetValue(section, "other", "2"));
        EXPECT_EQ(store.FindOrAddSection("t"), nullptr);
        const std::string source = "configurations = { s = { k = 3 } }";
        MemoryReadStream stream(source.data(), source.size());
        DebugCapture capture;
        EXPECT_FALSE(store.MergeFile(&stream, "x.lua"));
        EXPECT_EQ(capture.text, "configuration file \"x.lua\" skipped: out of memory\n");
        EXPECT_EQ(store.GetInt("s", "k", 0), 1);
        allocator.SetRefuseAll(false);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

// --- The process-wide store ------------------------------------------------------------------------

TEST(ConfigStoreGlobal, GettersAnswerDefaultsUntilTheStoreExists) {
    qel::fnd::SingletonNode& node = ConfigStore::GetSingletonNode();
    ASSERT_EQ(node.instance, nullptr);
    EXPECT_EQ(rk::fnd::GetConfigInt("tarvenol", "resolution_width", -1), -1);
    EXPECT_TRUE(rk::fnd::GetConfigBool("tarvenol", "jobqueue_enable", true));
    EXPECT_STREQ(rk::fnd::GetConfigString("app_localize", "lang", "en"), "en");

    // The singleton waits for the default allocator, then makes the store through it.
    rk::fnd::AllocatorHolder* previous = rk::fnd::GetGlobalAllocatorHolder();
    rk::fnd::SetGlobalAllocatorHolder(nullptr);
    EXPECT_EQ(node.create(), nullptr);

    test::CountingAllocator allocator;
    rk::fnd::AllocatorHolder holder = &allocator;
    rk::fnd::SetGlobalAllocatorHolder(&holder);
    node.instance = node.create();
    rk::fnd::SetGlobalAllocatorHolder(previous);
    ASSERT_NE(node.instance, nullptr);
    EXPECT_EQ(ConfigStore::GetInstance(), node.instance);

    const std::string source =
        "configurations = { tarvenol = { resolution_width = 1920, jobqueue_enable = false },"
        "                   app_localize = { lang = 'ja' } }";
    MemoryReadStream stream(source.data(), source.size());
    ASSERT_TRUE(ConfigStore::GetInstance()->MergeFile(&stream));
    EXPECT_EQ(rk::fnd::GetConfigInt("tarvenol", "resolution_width", -1), 1920);
    EXPECT_FALSE(rk::fnd::GetConfigBool("tarvenol", "jobqueue_enable", true));
    EXPECT_STREQ(rk::fnd::GetConfigString("app_localize", "lang", "en"), "ja");
    EXPECT_EQ(rk::fnd::GetConfigInt("tarvenol", "render_width", -1), -1);

    node.destroy(node.instance);
    node.instance = nullptr;
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(rk::fnd::GetConfigInt("tarvenol", "resolution_width", -1), -1);
}

}  // namespace
