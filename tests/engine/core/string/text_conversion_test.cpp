#include "engine/core/string/text_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/string/shift_jis_table.h"

namespace qel::ut {
namespace {

// The bytes on the heap with their terminator and nothing after it, so that the sanitizer
// reports any read past the terminator.
std::vector<char> Exact(const std::string& bytes) {
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    text.shrink_to_fit();
    return text;
}

std::vector<char16_t> ExactUnits(const std::u16string& units) {
    std::vector<char16_t> text(units.begin(), units.end());
    text.push_back(0);
    text.shrink_to_fit();
    return text;
}

// ---- UTF-16 to UTF-8 ----

struct Utf8Case {
    std::u16string source;
    std::string utf8;  // the whole conversion
};
class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf16ToUtf8Test, CountsAndEncodes) {
    const auto& c = GetParam();
    const auto source = ExactUnits(c.source);
    EXPECT_EQ(ConvertUtf16ToUtf8(nullptr, source.data(), 0), c.utf8.size() + 1);
    std::vector<char> out(c.utf8.size() + 1, 'x');
    EXPECT_EQ(ConvertUtf16ToUtf8(out.data(), source.data(), out.size()), c.utf8.size() + 1);
    EXPECT_EQ(std::string(out.data()), c.utf8);
    EXPECT_EQ(Utf8ToWide(nullptr, c.utf8.c_str(), 0), (c.source.size() + 1) * 2);
}
INSTANTIATE_TEST_SUITE_P(Table, Utf16ToUtf8Test, ::testing::Values(
    Utf8Case{u"", ""},
    Utf8Case{u"A\u00E9\u20AC", "A\xC3\xA9\xE2\x82\xAC"},
    Utf8Case{u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    Utf8Case{u"\U0001F600x", "\xF0\x9F\x98\x80x"},
    Utf8Case{u"\U0010FFFF", "\xF4\x8F\xBF\xBF"}));

TEST(Utf16ToUtf8Test, LoneHighSurrogateStopsTheText) {
    const std::u16string units = {u'a', 0xD83D, u'b'};
    const auto source = ExactUnits(units);
    EXPECT_EQ(ConvertUtf16ToUtf8(nullptr, source.data(), 0), 2u);
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToUtf8(out, source.data(), sizeof out), 1u);  // no terminator counted
    EXPECT_STREQ(out, "a");  // but the text is still terminated where there is room

    const std::u16string last = {u'a', 0xD83D};  // a high surrogate right before the end
    const auto cut = ExactUnits(last);
    EXPECT_EQ(ConvertUtf16ToUtf8(nullptr, cut.data(), 0), 2u);
    EXPECT_EQ(ConvertUtf16ToUtf8(out, cut.data(), sizeof out), 1u);
}

TEST(Utf16ToUtf8Test, StopsBeforeACharacterThatDoesNotFit) {
    const auto source = ExactUnits(u"a\u20ACb");
    char out[4];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToUtf8(out, source.data(), 3), 1u);  // the euro sign needs 3 bytes
    EXPECT_STREQ(out, "a");
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToUtf8(out, source.data(), 4), 4u);  // all but the 'b'
    EXPECT_EQ(std::string(out, 4), "a\xE2\x82\xAC");
    EXPECT_EQ(ConvertUtf16ToUtf8(out, source.data(), 0), 0u);

    const auto exact = ExactUnits(u"ab");
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToUtf8(out, exact.data(), 2), 2u);  // text fits, terminator does not
    EXPECT_EQ(out[2], 'x');
}

TEST(Utf16ToUtf8Test, NullSourceGivesAnEmptyText) {
    char out[2] = {'x', 'x'};
    EXPECT_EQ(WideToUtf8(out, nullptr, sizeof out), 0u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(WideToUtf8(nullptr, nullptr, 0), 0u);
}

// ---- UTF-8 to UTF-16 ----

TEST(Utf8ToUtf16Test, DecodesEveryLengthOfSequence) {
    const auto source = Exact("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(ConvertUtf8ToUtf16(nullptr, source.data(), 0), 12u);
    char16_t out[6];
    EXPECT_EQ(ConvertUtf8ToUtf16(out, source.data(), sizeof out), 12u);
    EXPECT_EQ(std::u16string(out), u"A\u00E9\u20AC\U0001F600");
}

TEST(Utf8ToUtf16Test, FourByteCharacterCountsTwoUnits) {
    EXPECT_EQ(ConvertUtf8ToUtf16(nullptr, "\xF0\x9F\x98\x80", 0), 6u);
}

struct EndCase {
    std::string bytes;
    std::u16string units;  // what is decoded before the text ends
};
class Utf8EndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(Utf8EndTest, EndsAtABadLeadOrACutSequenceWithoutReadingPastIt) {
    const auto& c = GetParam();
    const auto source = Exact(c.bytes);
    EXPECT_EQ(ConvertUtf8ToUtf16(nullptr, source.data(), 0), (c.units.size() + 1) * 2);
    std::vector<char16_t> out(c.units.size() + 1, u'x');
    EXPECT_EQ(ConvertUtf8ToUtf16(out.data(), source.data(), out.size() * 2),
              (c.units.size() + 1) * 2);
    EXPECT_EQ(std::u16string(out.data()), c.units);
}
INSTANTIATE_TEST_SUITE_P(Table, Utf8EndTest, ::testing::Values(
    EndCase{"ab\x80" "cd", u"ab"},            // a continuation byte cannot lead
    EndCase{"ab\xF8" "cd", u"ab"},            // nor can 11111xxx
    EndCase{"ab\xC3", u"ab"},                 // cut short by the terminator
    EndCase{"ab\xE2\x82", u"ab"},
    EndCase{"ab\xF0\x9F\x98", u"ab"},
    EndCase{"\xC3" "A", u"\u00C1"}));          // continuations are not checked

TEST(Utf8ToUtf16Test, StopsWhenAUnitOrPairDoesNotFit) {
    const auto source = Exact("ab\xF0\x9F\x98\x80");
    char16_t out[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(ConvertUtf8ToUtf16(out, source.data(), 7), 4u);  // odd size: 3 units usable
    EXPECT_EQ(out[0], u'a');
    EXPECT_EQ(out[1], u'b');
    EXPECT_EQ(out[2], 0);  // the pair does not fit; the text still ends where there is room
    EXPECT_EQ(ConvertUtf8ToUtf16(out, source.data(), 4), 4u);
    EXPECT_EQ(ConvertUtf8ToUtf16(out, source.data(), 0), 0u);
    std::memset(out, 0x55, sizeof out);
    EXPECT_EQ(ConvertUtf8ToUtf16(out, "ab", 4), 4u);  // text fits, terminator does not
    EXPECT_EQ(out[2], 0x5555);
}

TEST(Utf8ToUtf16Test, RoundTripsEveryScalarValue) {
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 7)) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x10000) {
            all.push_back(static_cast<char16_t>(c));
        } else {
            all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    const uint64_t size = ConvertUtf16ToUtf8(nullptr, all.c_str(), 0);
    std::vector<char> utf8(size);
    ASSERT_EQ(ConvertUtf16ToUtf8(utf8.data(), all.c_str(), size), size);
    const uint64_t back = ConvertUtf8ToUtf16(nullptr, utf8.data(), 0);
    ASSERT_EQ(back, (all.size() + 1) * 2);
    std::vector<char16_t> units(back / 2);
    ASSERT_EQ(ConvertUtf8ToUtf16(units.data(), utf8.data(), back), back);
    EXPECT_TRUE(std::u16string(units.data()) == all);
}

// ---- Shift_JIS ----

std::u16string DecodeShiftJis(const std::string& bytes) {
    const auto source = Exact(bytes);
    const uint64_t size = ConvertShiftJisToUtf16(nullptr, source.data());
    std::vector<char16_t> out(size / 2);
    EXPECT_EQ(ConvertShiftJisToUtf16(out.data(), source.data()), size);
    EXPECT_EQ(out.back(), 0);
    return std::u16string(out.data(), out.size() - 1);
}

struct DecodeCase {
    std::string bytes;
    std::u16string units;
};
class ShiftJisDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ShiftJisDecodeTest, DecodesThroughTheTable) {
    const auto& c = GetParam();
    EXPECT_TRUE(DecodeShiftJis(c.bytes) == c.units);
}
INSTANTIATE_TEST_SUITE_P(Table, ShiftJisDecodeTest, ::testing::Values(
    DecodeCase{"", u""},
    DecodeCase{"\x82\xA0", u"\u3042"},
    DecodeCase{"\x85\x40", u"\uFF1F"},           // not in the table
    DecodeCase{"a\\~\n", u"a\\\u203E\n"},        // backslash kept, tilde is the overline
    DecodeCase{"\t\x7F", u"\uFF1F\uFF1F"},       // control codes are not in the table
    DecodeCase{"\xA1\xB1\xDF", u"\uFF61\uFF71\uFF9F"},
    DecodeCase{"\xA5", u"\uFF65"},               // the half-width middle dot, not the yen sign
    DecodeCase{"\x88\x9F\xEA\xA4", u"\u4E9C\u7199"},  // first and last kanji of the set
    DecodeCase{"\x81\x5F\x81\x60", u"\uFF3C\u301C"},
    DecodeCase{"\xA0\xF0\x80", u"\uFF1F\uFF1F\uFF1F"},  // 0x80 leads
    DecodeCase{"ab\x82", u"ab\uFF1F"},           // a lead byte cut short by the terminator
    DecodeCase{"\xE0", u"\uFF1F"}));

struct EncodeCase {
    std::u16string units;
    std::string bytes;
};
class ShiftJisEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ShiftJisEncodeTest, EncodesUntilAnUnknownCharacter) {
    const auto& c = GetParam();
    const auto source = ExactUnits(c.units);
    EXPECT_EQ(ConvertUtf16ToShiftJis(nullptr, source.data(), 0), c.bytes.size() + 1);
    std::vector<char> out(c.bytes.size() + 1, 'x');
    EXPECT_EQ(ConvertUtf16ToShiftJis(out.data(), source.data(), out.size()), c.bytes.size() + 1);
    EXPECT_EQ(std::string(out.data()), c.bytes);
}
INSTANTIATE_TEST_SUITE_P(Table, ShiftJisEncodeTest, ::testing::Values(
    EncodeCase{u"", ""},
    EncodeCase{u"a\u3042", "a\x82\xA0"},
    EncodeCase{u"\u00A5\uFF65", "\xA5\xA5"},
    EncodeCase{u"ok\u00E9rest", "ok"},           // not in the table: the text ends there
    EncodeCase{u"~", ""},
    EncodeCase{u"\U0001F600", ""}));

TEST(ShiftJisEncodeTest, StopsBeforeACharacterThatCannotBeTerminated) {
    const auto source = ExactUnits(u"a\u3042b");
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToShiftJis(out, source.data(), 3), 2u);  // 'a' + terminator
    EXPECT_STREQ(out, "a");
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToShiftJis(out, source.data(), 4), 4u);
    EXPECT_STREQ(out, "a\x82\xA0");
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(ConvertUtf16ToShiftJis(out, source.data(), 1), 1u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(ConvertUtf16ToShiftJis(out, source.data(), 0), 0u);
}

TEST(ShiftJisTableTest, HoldsEveryCharacterOnceInBothOrders) {
    ASSERT_EQ(GetCodeConversionTableSize(), 7039u);
    const CodePair* bySjis = GetShiftJisTableByShiftJis();
    uint32_t twoByte = 0;
    for (uint32_t i = 0; i < kShiftJisTableSize; ++i) {
        if (i > 0) {
            EXPECT_LT(kShiftJisTableByUtf16[i - 1].utf16, kShiftJisTableByUtf16[i].utf16);
            EXPECT_LE(bySjis[i - 1].shiftJis, bySjis[i].shiftJis);
        }
        const uint16_t code = kShiftJisTableByUtf16[i].shiftJis;
        if (code > 0xFF) {
            ++twoByte;
            EXPECT_GE(code >> 8, 0x81);
            EXPECT_LE(code >> 8, 0xEA);
        }
    }
    EXPECT_EQ(twoByte, 6879u);
}

// The decoding order is written out apart from the encoding one: both must hold the same pairs,
// and of a code with two characters the higher UTF-16 code (0xA5's middle dot) comes first.
TEST(ShiftJisTableTest, DecodingOrderHoldsTheSamePairsHigherUnitFirst) {
    const auto key = [](const CodePair& pair) { return std::pair<uint16_t, int32_t>(pair.shiftJis, -pair.utf16); };
    std::vector<CodePair> expected(std::begin(kShiftJisTableByUtf16), std::end(kShiftJisTableByUtf16));
    std::sort(expected.begin(), expected.end(), [&](const CodePair& a, const CodePair& b) { return key(a) < key(b); });
    const CodePair* bySjis = GetShiftJisTableByShiftJis();
    for (uint32_t i = 0; i < kShiftJisTableSize; ++i) {
        ASSERT_EQ(bySjis[i].shiftJis, expected[i].shiftJis) << i;
        ASSERT_EQ(bySjis[i].utf16, expected[i].utf16) << i;
    }
    uint16_t unit = 0;
    ASSERT_TRUE(FindUtf16ForShiftJis(0xA5, &unit));
    EXPECT_EQ(unit, 0xFF65);
}

TEST(ShiftJisTableTest, EveryCharacterRoundTrips) {
    for (uint32_t i = 0; i < kShiftJisTableSize; ++i) {
        const CodePair pair = kShiftJisTableByUtf16[i];
        const char16_t unit[2] = {pair.utf16, 0};
        char bytes[3];
        ASSERT_EQ(ConvertUtf16ToShiftJis(bytes, unit, sizeof bytes), pair.shiftJis > 0xFF ? 3u : 2u);
        if (pair.utf16 == 0x00A5) continue;  // encodes as 0xA5, which reads back as U+FF65
        char16_t back[2];
        ConvertShiftJisToUtf16(back, bytes);
        EXPECT_EQ(back[0], pair.utf16) << std::hex << pair.shiftJis;
    }
}

// ---- DetectTextEncoding ----

struct DetectCase {
    std::string bytes;
    int32_t result;
};
class DetectTextEncodingTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTextEncodingTest, TellsShiftJisFromUtf8) {
    const auto& c = GetParam();
    EXPECT_EQ(DetectTextEncoding(Exact(c.bytes).data()), c.result);
}
INSTANTIATE_TEST_SUITE_P(Table, DetectTextEncodingTest, ::testing::Values(
    DetectCase{"", kTextEncodingUtf8},
    DetectCase{"plain ascii", kTextEncodingUtf8},
    DetectCase{"\xE3\x81\x82", kTextEncodingUtf8},
    DetectCase{"\x82\xA0", kTextEncodingShiftJis},
    DetectCase{"\xC3\xA9", kTextEncodingUtf8},
    DetectCase{"\xC3\xA9\x82\xA0", kTextEncodingShiftJis},  // decided by what follows the pair
    DetectCase{"\xC3\xA9\xC3\xA9!", kTextEncodingUtf8},
    DetectCase{"\xC3", kTextEncodingShiftJis},
    DetectCase{"\xC3" "A", kTextEncodingShiftJis},
    DetectCase{"\xE3\x81", kTextEncodingShiftJis},            // cut short by the terminator
    DetectCase{"\xE3\x81" "A", kTextEncodingShiftJis},
    DetectCase{"\xC1\x80", kTextEncodingShiftJis},
    DetectCase{"\xF0\x82", kTextEncodingUtf8},                // four-byte leads end the scan
    DetectCase{"\xFE\xFF\xFD", kTextEncodingUtf8},
    DetectCase{"\xFF\x82\xA0", kTextEncodingShiftJis}));

TEST(DetectTextEncodingTest, NullTextIsNotShiftJis) {
    EXPECT_EQ(DetectTextEncoding(nullptr), kTextEncodingUtf8);
}

// The decision written as the scan with its look-ahead: at a two-byte lead the answer is
// UTF-8 when the rest after the pair reads as UTF-8, else when the text from the trail byte
// on does not read as Shift_JIS.
int32_t DetectByLookAhead(const uint8_t* s) {
    for (;;) {
        const uint8_t b = *s;
        if (b == 0) return 1;
        if ((b >= 0x01 && b <= 0x7F) || b == 0xFE || b == 0xFF) {
            ++s;
        } else if (b >= 0xF0 && b <= 0xFD) {
            return 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (!(s[1] >= 0x80 && s[1] <= 0xBF) || !(s[2] >= 0x80 && s[2] <= 0xBF)) return 2;
            s += 3;
        } else if (b >= 0x80 && b <= 0xC1) {
            return 2;
        } else {
            if (!(s[1] >= 0x80 && s[1] <= 0xBF)) return 2;
            if (s[2] == 0) return 1;
            if (DetectByLookAhead(s + 2) == 1) return 1;
            return DetectByLookAhead(s + 1) != 2 ? 1 : 2;
        }
    }
}

TEST(DetectTextEncodingTest, AgreesWithTheLookAheadScanOnRandomTexts) {
    // Bytes drawn mostly from the boundaries of the classes so that every branch is hit.
    const uint8_t alphabet[] = {0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                0xDF, 0xE0, 0xEF, 0xF0, 0xFD, 0xFE, 0xFF, 0x01};
    std::mt19937 random(1234);
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<size_t> length(0, 12);
    int shiftJis = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const size_t n = length(random);
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(alphabet[pick(random)]));
        const auto text = Exact(bytes);
        const int32_t expected = DetectByLookAhead(reinterpret_cast<const uint8_t*>(text.data()));
        ASSERT_EQ(DetectTextEncoding(text.data()), expected) << ::testing::PrintToString(bytes);
        shiftJis += expected == 2;
    }
    EXPECT_GT(shiftJis, 1000);
    EXPECT_LT(shiftJis, 19000);
}

TEST(DetectTextEncodingTest, LongTextsNeedNoDeepStack) {
    std::string bytes;
    for (int i = 0; i < 4 * 1024 * 1024; ++i) bytes += "\xC3\xA9";
    EXPECT_EQ(DetectTextEncoding(bytes.c_str()), kTextEncodingUtf8);
    bytes += "\x82\xA0";
    EXPECT_EQ(DetectTextEncoding(bytes.c_str()), kTextEncodingShiftJis);
}

}  // namespace
}  // namespace qel::ut
