#include "src/system/system_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>
#include <string>

#include "src/system/file/file_language.h"

namespace {

// Texts by key; units U+E000..U+EFFF are one-unit markup tags and are dropped when made plain.
class SystemTablesTextSource final : public UiTextSource {
public:
    bool FindText(std::string_view key, std::u16string* out) override {
        const auto found = texts.find(std::string(key));
        if (found == texts.end()) return false;
        *out = found->second;
        return true;
    }
    void MakePlain(std::u16string_view text, std::u16string* out) override {
        out->clear();
        for (const char16_t c : text) {
            if (c < 0xE000 || c > 0xEFFF) out->push_back(c);
        }
    }

    std::map<std::string, std::u16string> texts;
};

class SystemTablesTextTest : public ::testing::Test {
protected:
    void SetUp() override { SetUiTextSource(&source_); }
    void TearDown() override { SetUiTextSource(nullptr); }

    SystemTablesTextSource source_;
};

TEST(SystemTablesTest, KeyButtonRecordsAndTheirEnd) {
    struct Case {
        uint32_t index;
        uint32_t buttons;
        uint32_t keyCode;
    };
    const Case cases[] = {
        {0, 0x2, 0x01},    {1, 0x1, 0x9C1C},  {15, 0x800, 0x26}, {30, 0x1, 0x9C1C}, {38, 0x400, 0x00},
        {41, 0x0, 0x00},   {42, 0x200, 0xCB}, {43, 0x100, 0xCD}, {44, 0x100, 0x1F}, {45, 0, 0},
        {0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        const KeyButtonRecord record = GetKeyButtonRecord(c.index);
        EXPECT_EQ(record.buttons, c.buttons) << "index " << c.index;
        EXPECT_EQ(record.keyCode, c.keyCode) << "index " << c.index;
    }
}

// Each record binds one pad button to one key; only the table's gap is empty. A record
// shifted into its neighbour's place or two flags merged breaks this.
TEST(SystemTablesTest, EveryKeyRecordNamesExactlyOneButton) {
    constexpr uint32_t kGap = 41;
    for (uint32_t index = 0; index < kKeyButtonRecordCount; ++index) {
        const KeyButtonRecord record = GetKeyButtonRecord(index);
        if (index == kGap) {
            EXPECT_EQ(record.buttons, 0u);
            EXPECT_EQ(record.keyCode, 0u);
            continue;
        }
        EXPECT_EQ(std::popcount(record.buttons), 1) << "index " << index;
    }
}

// The language captions are one per language, none repeated and none the unknown one.
TEST(SystemTablesTest, EveryLanguageHasACaptionOfItsOwn) {
    constexpr int32_t kLanguages = 9;
    std::set<std::string> seen;
    for (int32_t language = 0; language < kLanguages; ++language) {
        std::string caption;
        GetLanguageCaption(&caption, language);
        EXPECT_NE(caption, "???") << language;
        EXPECT_TRUE(seen.insert(caption).second) << caption << " repeated";
    }
}

TEST(SystemTablesTest, CaptionsAndTheirUnknownValue) {
    std::string caption;
    GetLanguageCaption(&caption, 0);
    EXPECT_EQ(caption, "English");
    GetLanguageCaption(&caption, 8);
    EXPECT_EQ(caption, "Japanese");
    GetLanguageCaption(&caption, 9);
    EXPECT_EQ(caption, "???");
    GetLanguageCaption(&caption, -1);
    EXPECT_EQ(caption, "???");
    GetKeyNameCaption(&caption, 18);
    EXPECT_EQ(caption, "NumPad_Multiplay");
    GetKeyNameCaption(&caption, 21);
    EXPECT_EQ(caption, "backSlash");
    GetKeyNameCaption(&caption, 22);
    EXPECT_EQ(caption, "???");
}

TEST(SystemTablesTest, DatesFollowTheDataLanguage) {
    struct Case {
        uint32_t language;
        DateYearWidth width;
        int32_t year;
        const char* expected;
    };
    const Case cases[] = {
        {6, DateYearWidth::kFourDigits, 2024, "07.05.2024"},  // German
        {1, DateYearWidth::kFourDigits, 2024, "05/07/2024"},  // English
        {0, DateYearWidth::kFourDigits, 2024, "2024/05/07"},  // Japanese
        {3, DateYearWidth::kFourDigits, 2024, "2024/05/07"},  // Korean
        {4, DateYearWidth::kFourDigits, 2024, "07/05/2024"},  // French
        {7, DateYearWidth::kTwoDigits, 24, "07/05/24"},       // Spanish
        {1, DateYearWidth::kTwoDigits, 4, "05/07/04"},
        {8, DateYearWidth::kTwoDigits, 24, "24/05/07"},
    };
    const uint32_t previous = File::GetLanguage();
    for (const Case& c : cases) {
        File::SetLanguage(c.language);
        char date[16];
        EXPECT_EQ(FormatLocalizedDate(date, sizeof(date), c.year, 5, 7, c.width),
                  static_cast<int32_t>(std::char_traits<char>::length(c.expected)));
        EXPECT_STREQ(date, c.expected) << "language " << c.language;
    }
    char small[6];
    File::SetLanguage(6);
    EXPECT_EQ(FormatLocalizedDate(small, sizeof(small), 2024, 5, 7, DateYearWidth::kFourDigits), -1);
    File::SetLanguage(previous);
}

TEST_F(SystemTablesTextTest, TextsLoseTheirMarkupAndMissingKeysAnswerFalse) {
    source_.texts["greeting"] = u"\xE001Hi\xE011 there";
    char16_t text[32] = u"stale";
    EXPECT_TRUE(GetUIText("greeting", text, 32));
    EXPECT_EQ(std::u16string(text), u"Hi there");

    text[0] = u'x';
    EXPECT_FALSE(GetUIText("absent", text, 32));
    EXPECT_EQ(text[0], 0);

    std::string utf8 = "stale";
    GetUITextUtf8("absent", &utf8);
    EXPECT_TRUE(utf8.empty());
}

TEST_F(SystemTablesTextTest, LongTextsAreCutAndTerminated) {
    source_.texts["long"] = u"abcdef";
    char16_t text[4] = {1, 1, 1, 1};
    EXPECT_TRUE(GetUIText("long", text, 4));
    EXPECT_EQ(std::u16string(text), u"abc");

    char bytes[8];
    const std::u16string accented = u"\xE002\u00E9t\u00E9";
    EXPECT_EQ(ResolveTextUtf8(accented.data(), accented.size(), bytes, sizeof(bytes)), 5u);
    EXPECT_STREQ(bytes, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ResolveTextUtf8(accented.data(), accented.size(), bytes, 4), 0u);
    EXPECT_STREQ(bytes, "");
}

TEST_F(SystemTablesTextTest, NumberedTextsUseTwoDigitKeys) {
    source_.texts["com_num03"] = u"COM 3";
    source_.texts["player_num12"] = u"\xE003P12";
    char16_t text[16];
    EXPECT_TRUE(GetComNumberText(3, text, 16));
    EXPECT_EQ(std::u16string(text), u"COM 3");
    EXPECT_TRUE(GetPlayerNumberText(12, text, 16));
    EXPECT_EQ(std::u16string(text), u"P12");
    EXPECT_FALSE(GetComNumberText(4, text, 16));

    std::string utf8;
    GetUITextUtf8("player_num12", &utf8);
    EXPECT_EQ(utf8, "P12");
}

TEST(SystemTablesTest, WithoutATextSystemTextsPassThroughAndKeysAreMissing) {
    ASSERT_EQ(GetUiTextSource(), nullptr);
    const std::u16string raw = u"plain";
    std::u16string out;
    ResolveText(raw.data(), raw.size(), &out);
    EXPECT_EQ(out, u"plain");
    char16_t text[8];
    EXPECT_FALSE(GetUIText("plain", text, 8));
}

}  // namespace
