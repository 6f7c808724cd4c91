#include "src/system/app_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "src/system/thread_value.h"

namespace {

TEST(AppStringTest, BoundedCopiesAlwaysTerminate) {
    char small[4];
    CopyString(small, sizeof(small), "abcdef");
    EXPECT_STREQ(small, "abc");
    StrCopyN(small, sizeof(small), "abcdef", 2);
    EXPECT_STREQ(small, "ab");
    char16_t wide[4];
    WStrCopy(wide, 4, u"wxyz");
    EXPECT_EQ(std::u16string(wide), u"wxy");
    WStrCopyN(wide, 4, u"wxyz", 1);
    EXPECT_EQ(std::u16string(wide), u"w");
}

TEST(AppStringTest, AppendThatDoesNotFitEmptiesTheDestination) {
    char text[8] = "abc";
    EXPECT_TRUE(AppendString(text, sizeof(text), "defg"));
    EXPECT_STREQ(text, "abcdefg");
    EXPECT_FALSE(AppendString(text, sizeof(text), "h"));
    EXPECT_STREQ(text, "");
    char16_t wide[4] = u"ab";
    EXPECT_FALSE(WStrAppend(wide, 4, u"cd"));
    EXPECT_EQ(wide[0], 0);
}

TEST(AppStringTest, ConversionsKeepWholeCharactersOrNothing) {
    char narrow[16];
    ASSERT_TRUE(WideToMultiByte(narrow, sizeof(narrow), u"a\u00E9\u3042\U0001F600"));
    EXPECT_STREQ(narrow, "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
    char tight[4];
    EXPECT_FALSE(WideToMultiByte(tight, sizeof(tight), u"\u3042x"));
    EXPECT_STREQ(tight, "");
    ASSERT_TRUE(WideToMultiByteN(narrow, sizeof(narrow), u"abcdef", 3));
    EXPECT_STREQ(narrow, "abc");
    // A count that cuts a surrogate pair drops the half character.
    ASSERT_TRUE(WideToMultiByteN(narrow, sizeof(narrow), u"a\U0001F600", 2));
    EXPECT_STREQ(narrow, "a");
    char16_t wide[8];
    ASSERT_TRUE(NarrowToWide(wide, 8, "x\xE3\x81\x82"));
    EXPECT_EQ(std::u16string(wide), u"x\u3042");
    EXPECT_FALSE(NarrowToWide(wide, 2, "abc"));
    EXPECT_EQ(wide[0], 0);
}

TEST(AppStringTest, FormattingTruncatesAndReportsOverflow) {
    char buffer[6];
    EXPECT_EQ(FormatString(buffer, sizeof(buffer), "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
    EXPECT_EQ(FormatString(buffer, sizeof(buffer), "%s", "toolong"), -1);
    EXPECT_STREQ(buffer, "toolo");
    EXPECT_EQ(FormatUnsigned(buffer, sizeof(buffer), 4000000000u), -1);
    EXPECT_EQ(FormatUnsigned(buffer, sizeof(buffer), 12345u), 5);
    char16_t wide[8];
    EXPECT_EQ(FormatStringW(wide, 8, u"%d-%s", 7, "\xE3\x81\x82"), 3);
    EXPECT_EQ(std::u16string(wide), u"7-\u3042");
    EXPECT_EQ(FormatStringW(wide, 3, u"%d", 12345), -1);
}

TEST(AppStringTest, EllipsisMarksACutText) {
    char16_t dest[8];
    EXPECT_TRUE(WStrCopyEllipsis(u"0123456789", 8, dest));
    EXPECT_EQ(WStrLen(dest), 7u);
    EXPECT_EQ(dest[6], u'\u2026');
    EXPECT_FALSE(WStrCopyEllipsis(u"012345", 8, dest));
    EXPECT_EQ(std::u16string(dest), u"012345");
    EXPECT_FALSE(WStrCopyEllipsis(u"", 8, dest));
    EXPECT_EQ(dest[0], 0);
    EXPECT_FALSE(WStrCopyEllipsis(nullptr, 8, dest));
}

TEST(ThreadValueTest, EachThreadHasItsOwn) {
    EXPECT_EQ(SetThreadValue(5), 0);
    int32_t seenByOther = -1;
    std::thread([&] { seenByOther = GetThreadValue(); }).join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(SetThreadValue(0), 5);
}

}  // namespace
