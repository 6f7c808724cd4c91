// Literal texts made into the one page of UTF-16 a text object lays out.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text/text_list.h"

namespace rk::ui {
namespace {

TEST(TextList, LiteralTextsBecomeOnePageOfUtf16) {
    EXPECT_EQ(MakeTextListUtf8("Fall \xE3\x81\x82"), u"Fall \u3042");
    EXPECT_EQ(MakeTextListEncoded("Fall \xE3\x81\x82", 1), u"Fall \u3042");
    EXPECT_EQ(MakeTextListEncoded("Fall \x82\xA0", 2), u"Fall \u3042") << "Shift_JIS";
    EXPECT_EQ(MakeTextListEncoded("Fall", 7), u"Fall") << "any other encoding reads as UTF-8";
    const char16_t units[] = {u'a', u'\0', u'b', u'c'};
    EXPECT_EQ(MakeTextListUtf16(units, 3), std::u16string(units, 3)) << "the length, not a zero, ends it";
    // Nothing to convert gives an empty page.
    EXPECT_EQ(MakeTextListUtf8(""), u"");
    EXPECT_EQ(MakeTextListUtf8(nullptr), u"");
    EXPECT_EQ(MakeTextListEncoded(nullptr, 2), u"");
    EXPECT_EQ(MakeTextListUtf16(nullptr, 5), u"");
    // A broken sequence ends the text where it breaks.
    EXPECT_EQ(MakeTextListUtf8("ab\xE3\x81"), u"ab");
}

}  // namespace
}  // namespace rk::ui
