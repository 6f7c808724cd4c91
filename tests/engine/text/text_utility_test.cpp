#include "engine/text/text_utility.h"

#include <gtest/gtest.h>

#include <string>

namespace rk::font {
namespace {

struct BreakCase {
    const char* name;
    std::u16string text;
    int32_t index;
    bool found;
    int32_t position;
};

class LineBreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, FindsTheStartOfTheNextLine) {
    const BreakCase& c = GetParam();
    int32_t position = -1;
    const bool found =
        FindLineBreak(c.text.c_str(), static_cast<int32_t>(c.text.size()), c.index, &position);
    ASSERT_EQ(found, c.found);
    if (c.found) {
        EXPECT_EQ(position, c.position);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LineBreakTest,
    testing::Values(
        BreakCase{"InsideSecondWord", u"hello world", 8, true, 6},
        BreakCase{"ClosingMarkPullsWordDown", u"xy abc \u3001def", 6, true, 3},
        BreakCase{"SmallKanaNeverStartsALine", u"\u3042\u304b\u3063\u305f", 2, true, 1},
        BreakCase{"OneWordHasNoBreak", u"abcdefgh", 5, false, 0},
        BreakCase{"AtTheHyphen", u"co-op", 2, true, 2},
        BreakCase{"HyphenatedWordMovesWhole", u"re co-op", 5, true, 3},
        BreakCase{"OpeningMarkNeverEndsALine", u"\u3042\u300c\u3044\u3046", 2, true, 1},
        BreakCase{"SpacesAtTheEndBreakAtTheEnd", u"ab   ", 3, true, 5},
        BreakCase{"NothingBeforeTheFirstCharacter", u"\u3042\u3044", 0, false, 0},
        BreakCase{"FullWidthStopStaysOnItsLine", u"\u3042\u3044\u3002\u3046", 2, true, 1}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(LineBreak, NeverPutsAClosingMarkAtALineStartNorAnOpeningMarkAtALineEnd) {
    // A Japanese sentence with brackets and stops, broken at every index.
    const std::u16string text = u"\u300c\u3053\u3093\u306b\u3061\u306f\u3002\u300d\u3068\u8a00\u3063\u305f\u3001\u300c\u5143\u6c17\uff1f\u300d";
    const auto n = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < n; ++i) {
        int32_t p = -1;
        if (!FindLineBreak(text.c_str(), n, i, &p)) {
            continue;
        }
        ASSERT_GT(p, 0) << i;
        ASSERT_LE(p, i) << i;
        EXPECT_FALSE(IsNoLineStart(text[static_cast<size_t>(p)])) << i;
        EXPECT_FALSE(IsNoLineEnd(text[static_cast<size_t>(p - 1)])) << i;
    }
}

TEST(LineBreak, AcrossRunsReportsTheRunThatHoldsThePosition) {
    const std::u16string first = u"hello ";
    const std::u16string second = u"world";
    const std::vector<const char16_t*> runs = {first.c_str(), nullptr, second.c_str()};
    int32_t run = -1;
    int32_t offset = -1;
    ASSERT_TRUE(FindLineBreakInRuns(runs, 2, 2, &run, &offset));
    EXPECT_EQ(run, 2);
    EXPECT_EQ(offset, 0);
    EXPECT_FALSE(FindLineBreakInRuns(runs, 3, 0, &run, &offset));
}

TEST(CharacterClass, WordCharactersByScript) {
    EXPECT_TRUE(IsWordCharacter(u'a'));
    EXPECT_TRUE(IsWordCharacter(0x00E9));
    EXPECT_TRUE(IsWordCharacter(0x0416));  // Cyrillic
    EXPECT_TRUE(IsWordCharacter(0x20AC));
    EXPECT_FALSE(IsWordCharacter(u'-'));
    EXPECT_FALSE(IsWordCharacter(0x3000));
    EXPECT_FALSE(IsWordCharacter(0x3042));
    EXPECT_FALSE(IsWordCharacter(0x6F22));
    EXPECT_FALSE(IsWordCharacter(0xAC00));
    EXPECT_FALSE(IsWordCharacter(0x0391));  // Greek is not listed
}

TEST(Decoding, KindsAndResults) {
    Utf16Text out;
    EXPECT_FALSE(DecodeTextAs("abc", 3, &out));
    ASSERT_TRUE(DecodeText("", &out));
    EXPECT_EQ(out, Utf16Text{u'\0'});
    ASSERT_TRUE(DecodeText("a\xF0\x9F\x98\x80", &out));
    EXPECT_EQ(out, (Utf16Text{u'a', 0xD83D, 0xDE00, u'\0'}));
    ASSERT_TRUE(DecodeText("\x82\xa0", &out));  // Shift_JIS hiragana a
    EXPECT_EQ(out, (Utf16Text{0x3042, u'\0'}));
    CopyUtf16ToArray(nullptr, &out);
    EXPECT_EQ(out, Utf16Text{u'\0'});
}

}  // namespace
}  // namespace rk::font
