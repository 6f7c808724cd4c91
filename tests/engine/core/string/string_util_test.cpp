#include "engine/core/string/string_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/engine/core/string/string_test_allocator.h"

namespace qel::ut {
namespace {

TEST(StrLCopyTest, CutsTerminatesAndReportsSourceLength) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(StrLCopy(buffer, "abcde", 3), 5u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(buffer[3], 'x');

    EXPECT_EQ(StrLCopy(buffer, "abc", sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "abc");

    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(StrLCopy(buffer, "abc", 0), 3u);
    EXPECT_EQ(buffer[0], 'x');  // size 0 writes nothing
}

struct LCatCase {
    const char* start;
    const char* source;
    uint64_t size;
    uint64_t result;
    const char* text;
};
class StrLCatTest : public ::testing::TestWithParam<LCatCase> {};

TEST_P(StrLCatTest, AppendsWithinSize) {
    const auto& c = GetParam();
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    std::memcpy(buffer, c.start, std::strlen(c.start) + 1);
    EXPECT_EQ(StrLCat(buffer, c.source, c.size), c.result);
    EXPECT_EQ(std::string(buffer, std::strlen(c.text)), c.text);
}
INSTANTIATE_TEST_SUITE_P(Table, StrLCatTest, ::testing::Values(
    LCatCase{"ab", "cde", 4, 5, "abc"},
    LCatCase{"ab", "cde", 16, 5, "abcde"},
    LCatCase{"ab", "cde", 6, 5, "abcde"},
    LCatCase{"ab", "cde", 3, 5, "ab"},
    LCatCase{"abcd", "xyz", 3, 6, "abcd"}));  // no terminator within size: size + source

TEST(StrDupTest, CopiesThroughTheAllocatorAndFailsCleanly) {
    string_test::TestAllocator allocator;
    char* copy = StrDup("hello", &allocator);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "hello");
    EXPECT_EQ(allocator.LastAlignment(), 1);
    allocator.Free(copy);

    char* part = StrNDup("hello", 3, &allocator);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "hel");
    allocator.Free(part);

    char* whole = StrNDup("hi", 10, &allocator);
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole, "hi");
    allocator.Free(whole);

    allocator.SetRefuseAll(true);
    EXPECT_EQ(StrDup("hello", &allocator), nullptr);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

struct AffixCase {
    const char* text;
    const char* affix;
    bool startsWith;
    bool endsWith;
};
class AffixTest : public ::testing::TestWithParam<AffixCase> {};

TEST_P(AffixTest, MatchesPrefixAndSuffix) {
    const auto& c = GetParam();
    EXPECT_EQ(StartsWith(c.text, c.affix), c.startsWith);
    EXPECT_EQ(EndsWith(c.text, c.affix), c.endsWith);
}
INSTANTIATE_TEST_SUITE_P(Table, AffixTest, ::testing::Values(
    AffixCase{"native:data", "native:", true, false},
    AffixCase{"file.pac", ".pac", false, true},
    AffixCase{"abc", "", true, true},
    AffixCase{"", "", true, true},
    AffixCase{"ab", "abc", false, false},
    AffixCase{"abab", "ab", true, true},
    AffixCase{"Abc", "abc", false, false}));

struct SearchCase {
    const char* text;
    const char* pattern;
    int offset;  // -1: not found
};
class StrStrNoCaseTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(StrStrNoCaseTest, FindsIgnoringCase) {
    const auto& c = GetParam();
    const char* found = StrStrNoCase(c.text, c.pattern);
    if (c.offset < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        EXPECT_EQ(found, c.text + c.offset);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, StrStrNoCaseTest, ::testing::Values(
    SearchCase{"Image/X64/Raw", "x64", 6},
    SearchCase{"aaab", "AAB", 1},
    SearchCase{"abc", "", 0},
    SearchCase{"", "a", -1},
    SearchCase{"abc", "abcd", -1},
    SearchCase{"abc", "d", -1}));

TEST(StrStrNoCaseTest, NullArgumentsFindNothing) {
    EXPECT_EQ(StrStrNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(StrStrNoCase("a", nullptr), nullptr);
}

struct GroupCase {
    uint64_t value;
    uint64_t size;
    int32_t result;
    const char* text;
};
class FormatGroupedNumberTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(FormatGroupedNumberTest, GroupsThreeDigitsFromTheRight) {
    const auto& c = GetParam();
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(FormatGroupedNumber(buffer, c.size, "%llu", static_cast<unsigned long long>(c.value)),
              c.result);
    if (c.result >= 0) {
        EXPECT_STREQ(buffer, c.text);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, FormatGroupedNumberTest, ::testing::Values(
    GroupCase{1234567, 32, 9, "1,234,567"},
    GroupCase{1234567, 10, 9, "1,234,567"},  // exactly fits with its terminator
    GroupCase{1234567, 9, -1, ""},
    GroupCase{1234567, 5, -1, ""},
    GroupCase{0, 32, 1, "0"},
    GroupCase{999, 32, 3, "999"},
    GroupCase{1000, 32, 5, "1,000"},
    GroupCase{100000, 32, 7, "100,000"},
    GroupCase{18446744073709551615ull, 32, 26, "18,446,744,073,709,551,615"}));

TEST(FormatGroupedNumberTest, EmptyTextAndNoBuffer) {
    char buffer[4] = "zz";
    EXPECT_EQ(FormatGroupedNumber(buffer, sizeof buffer, "%s", ""), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(FormatGroupedNumber(nullptr, 0, "%d", 1234), -1);
}

}  // namespace
}  // namespace qel::ut
