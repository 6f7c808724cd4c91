#include "engine/core/string/converted_string.h"

#include <gtest/gtest.h>

#include "tests/engine/core/string/string_test_allocator.h"

namespace qel::ut {
namespace {

class ConvertedStringTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(allocator_.LiveBlocks(), 0u); }
    string_test::TestAllocator allocator_;
};

TEST_F(ConvertedStringTest, ShiftJisBecomesUtf8) {
    ConvertedString out;
    ShiftJisToUtf8String(out, "Lv\x82\xA0\xB1\x85\x40", &allocator_);
    ASSERT_NE(out.text, nullptr);
    // あ, half-width ｱ, and the unknown code as the fullwidth question mark.
    EXPECT_STREQ(out.text, "Lv\xE3\x81\x82\xEF\xBD\xB1\xEF\xBC\x9F");
    EXPECT_EQ(out.allocator, &allocator_);
    EXPECT_EQ(allocator_.LastAlignment(), 16);
    EXPECT_EQ(allocator_.LiveBlocks(), 1u);  // the UTF-16 scratch buffer went back
}

TEST_F(ConvertedStringTest, Utf8BecomesShiftJisUpToTheFirstUnknownCharacter) {
    ConvertedString out;
    Utf8ToShiftJisString(out, "Lv\xE3\x81\x82\xC2\xA5\xC3\xA9tail", &allocator_);
    ASSERT_NE(out.text, nullptr);
    EXPECT_STREQ(out.text, "Lv\x82\xA0\xA5");
}

TEST_F(ConvertedStringTest, EmptyAndNullTexts) {
    ConvertedString out;
    ShiftJisToUtf8String(out, "", &allocator_);
    ASSERT_NE(out.text, nullptr);
    EXPECT_STREQ(out.text, "");
    Utf8ToShiftJisString(out, nullptr, &allocator_);  // the old text goes back first
    EXPECT_EQ(out.text, nullptr);
}

TEST_F(ConvertedStringTest, AllocationFailuresGiveNoText) {
    for (int64_t granted = 0; granted < 2; ++granted) {
        ConvertedString out;
        allocator_.RefuseFrom(allocator_.Requests() + static_cast<uint64_t>(granted) + 1);
        ShiftJisToUtf8String(out, "\x82\xA0", &allocator_);
        EXPECT_EQ(out.text, nullptr);
        allocator_.RefuseFrom(allocator_.Requests() + static_cast<uint64_t>(granted) + 1);
        Utf8ToShiftJisString(out, "\xE3\x81\x82", &allocator_);
        EXPECT_EQ(out.text, nullptr);
    }
}

}  // namespace
}  // namespace qel::ut
