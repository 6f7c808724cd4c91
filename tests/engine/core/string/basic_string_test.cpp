#include "engine/core/string/basic_string.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/string/string_test_allocator.h"

namespace qel::ut {
namespace {

class BasicStringTest : public ::testing::Test {
protected:
    string_test::TestAllocator allocator_;
};

TEST_F(BasicStringTest, EmptyStringReadsAsEmptyText) {
    BasicString s(&allocator_);
    EXPECT_STREQ(s.GetCString(), "");
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.SetRange(nullptr, 0, 0, 0), 0u);  // nothing to do without text
    EXPECT_EQ(allocator_.Requests(), 0u);
}

TEST_F(BasicStringTest, GrowsToExactlyWhatIsNeededAndOwnsIt) {
    {
        BasicString s(&allocator_);
        EXPECT_EQ(s.SetRange("hello world", 5, 0, 0), 5u);
        EXPECT_STREQ(s.GetCString(), "hello");
        EXPECT_EQ(s.GetCapacity(), 5u);
        EXPECT_TRUE(s.OwnsBuffer());
        EXPECT_EQ(s.SetRange("hello world", 6, 5, 5), 11u);
        EXPECT_STREQ(s.GetCString(), "hello world");
        EXPECT_EQ(s.GetCapacity(), 11u);
        EXPECT_EQ(allocator_.LiveBlocks(), 1u);  // the first block went back
        EXPECT_EQ(s.SetRange("HE", 2, 0, 0), 2u);  // fits: ends the text after the range
        EXPECT_STREQ(s.GetCString(), "HE");
        EXPECT_EQ(s.GetCapacity(), 11u);
    }
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
}

TEST_F(BasicStringTest, BorrowedBufferIsUsedFirstAndNeverFreed) {
    char buffer[8];
    {
        BasicString s(buffer, sizeof buffer, "abc", 3, &allocator_);
        EXPECT_EQ(s.GetCString(), buffer);
        EXPECT_EQ(s.GetCapacityWord(), 0x80000007u);
        EXPECT_FALSE(s.OwnsBuffer());
        EXPECT_TRUE(s.Append("defg"));
        EXPECT_EQ(s.GetCString(), buffer);  // exactly 7 characters still fit
        EXPECT_EQ(allocator_.Requests(), 0u);
        EXPECT_TRUE(s.Append("h"));
        EXPECT_NE(s.GetCString(), buffer);
        EXPECT_TRUE(s.OwnsBuffer());
        EXPECT_STREQ(s.GetCString(), "abcdefgh");
    }
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
    EXPECT_EQ(allocator_.ForeignFrees(), 0u);
}

TEST_F(BasicStringTest, SourceInsideItsOwnTextSurvivesGrowth) {
    BasicString s(&allocator_);
    ASSERT_TRUE(s.Assign("abcdef"));
    EXPECT_EQ(s.SetRange(s.GetCString(), 6, 0, 6), 12u);
    EXPECT_STREQ(s.GetCString(), "abcdefabcdef");
    EXPECT_EQ(s.SetRange(s.GetCString(), 3, 9, 0), 3u);  // overlapping copy within capacity
    EXPECT_STREQ(s.GetCString(), "def");
}

TEST_F(BasicStringTest, FailuresLeaveTheStringAsItWas) {
    BasicString s(&allocator_);
    ASSERT_TRUE(s.Assign("keep"));
    const char* before = s.GetCString();

    allocator_.SetRefuseAll(true);
    EXPECT_FALSE(s.Append(" this text needs a larger block"));
    EXPECT_EQ(s.GetCString(), before);
    EXPECT_STREQ(s.GetCString(), "keep");
    EXPECT_EQ(s.GetLength(), 4u);
    EXPECT_EQ(s.Format("%s and more than fits", "text"), -1);
    EXPECT_STREQ(s.GetCString(), "keep");
    allocator_.SetRefuseAll(false);

    // Sizes that a 31-bit capacity cannot hold, and positions past the end of the text.
    EXPECT_EQ(s.SetRange("x", 0x80000000ull, 0, 0), BasicString::kInvalidLength);
    EXPECT_EQ(s.SetRange("x", 1, 0, 0xFFFFFFFFFFFFFFFFull), BasicString::kInvalidLength);
    EXPECT_EQ(s.SetRange("x", 0xFFFFFFFFFFFFFFFFull, 0, 4), BasicString::kInvalidLength);
    EXPECT_EQ(s.SetRange("x", 1, 0, 5), BasicString::kInvalidLength);
    EXPECT_FALSE(s.Reserve(0x80000000ull));
    EXPECT_STREQ(s.GetCString(), "keep");
}

TEST_F(BasicStringTest, WithoutAllocatorOnlyTheBorrowedBufferIsUsed) {
    char buffer[4];
    BasicString s(buffer, sizeof buffer, nullptr, 0, nullptr);
    EXPECT_TRUE(s.Assign("abc"));
    EXPECT_FALSE(s.Append("d"));
    EXPECT_STREQ(s.GetCString(), "abc");
}

TEST_F(BasicStringTest, FormatGrowsAndReturnsTheLength) {
    char buffer[4];
    BasicString s(buffer, sizeof buffer, nullptr, 0, &allocator_);
    EXPECT_EQ(s.Format("%d", 42), 2);
    EXPECT_EQ(s.GetCString(), buffer);
    EXPECT_EQ(s.Format("gauge%02d_%s", 7, "pos"), 11);
    EXPECT_STREQ(s.GetCString(), "gauge07_pos");
    EXPECT_EQ(s.GetLength(), 11u);
    EXPECT_EQ(s.GetCapacity(), 11u);
    EXPECT_EQ(s.Format("%s", ""), 0);
    EXPECT_STREQ(s.GetCString(), "");
    EXPECT_EQ(s.GetCapacity(), 11u);  // the block is kept for the next text
}

TEST_F(BasicStringTest, CompareOrdersBytesAsUnsigned) {
    BasicString s(&allocator_);
    ASSERT_TRUE(s.Assign("\xE3"));
    EXPECT_EQ(s.Compare("a"), 1);
    EXPECT_EQ(s.Compare("\xE3"), 0);
    EXPECT_EQ(s.Compare("\xF0"), -1);
    EXPECT_EQ(s.Compare(nullptr), 1);
    s.Clear();
    EXPECT_TRUE(s.Equals(""));
}

}  // namespace
}  // namespace qel::ut
