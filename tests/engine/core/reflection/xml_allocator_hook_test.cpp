#include "engine/core/reflection/xml_allocator_hook.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

// The hook settings are process-wide and the buffer allocator is remembered for good, so
// the whole start-up sequence is one test over allocators that outlive it.
TEST(XmlAllocatorHookTest, SetupRemembersTheFirstAllocatorAndInstallsOneHook) {
    static ExactAllocator first;
    static ExactAllocator second;

    EXPECT_EQ(XmlAlloc(8), nullptr) << "nothing installed yet";

    first.SetRefuseAll(true);
    SetupXmlAllocator(&first);
    EXPECT_EQ(GetXmlAllocator(), &first);
    EXPECT_EQ(XmlAlloc(8), nullptr) << "the hook object could not be made: nothing installed";

    first.SetRefuseAll(false);
    SetupXmlAllocator(&first);
    const uint64_t hookOnly = first.LiveBlocks();
    EXPECT_EQ(hookOnly, 1u) << "the hook object lives in the allocator it serves";
    void* block = XmlAlloc(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(first.LiveBlocks(), hookOnly + 1);
    XmlFree(block);
    XmlFree(nullptr);
    EXPECT_EQ(first.LiveBlocks(), hookOnly);

    SetupXmlAllocator(&second);
    EXPECT_EQ(GetXmlAllocator(), &first);
    block = XmlAlloc(24);
    EXPECT_EQ(second.LiveBlocks(), 0u) << "a second set-up installs nothing";
    XmlFree(block);

    ReleaseXmlAllocator();
    EXPECT_EQ(first.LiveBlocks(), 0u);
    EXPECT_EQ(XmlAlloc(8), nullptr) << "destroying the hook uninstalls it";

    // After the release a set-up makes a new hook, but the buffer allocator stays the first.
    SetupXmlAllocator(&second);
    EXPECT_EQ(GetXmlAllocator(), &first);
    block = XmlAlloc(4);
    EXPECT_EQ(second.LiveBlocks(), 2u);
    XmlFree(block);
    ReleaseXmlAllocator();
    EXPECT_EQ(second.LiveBlocks(), 0u);
}

class RecordingHook final : public XmlAllocatorHookInterface {
public:
    void* Alloc(uint64_t size) override {
        lastSize = size;
        return buffer;
    }
    void Free(void* block) override { freed = block; }
    char buffer[32];
    uint64_t lastSize = 0;
    void* freed = nullptr;
};

TEST(XmlAllocatorHookTest, TheHooksCallWhateverHookIsInstalled) {
    RecordingHook hook;
    SetXmlAllocator(&hook);
    EXPECT_EQ(XmlAlloc(17), hook.buffer);
    EXPECT_EQ(hook.lastSize, 17u);
    XmlFree(nullptr);
    EXPECT_EQ(hook.freed, nullptr);
    XmlFree(hook.buffer);
    EXPECT_EQ(hook.freed, hook.buffer);
    SetXmlAllocator(nullptr);
    EXPECT_EQ(XmlAlloc(17), nullptr);
}

struct PrintCase {
    uint64_t size;
    int32_t result;
    const char* text;
};
class XmlSnprintfTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(XmlSnprintfTest, CountsWhatFitsOrReportsTruncation) {
    const PrintCase& c = GetParam();
    char buffer[16];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(XmlSnprintf(buffer, c.size, "%s=%d", "value", 42), c.result);
    EXPECT_STREQ(buffer, c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, XmlSnprintfTest,
                         ::testing::Values(PrintCase{16, 8, "value=42"},
                                           PrintCase{9, 8, "value=42"},
                                           PrintCase{8, -1, "value=4"},
                                           PrintCase{4, -1, "val"},
                                           PrintCase{1, -1, ""}));

}  // namespace
}  // namespace rk::fnd::test
