#include "src/msg/res_archive_font.h"

#include <gtest/gtest.h>

#include "src/system/file/narc_archive.h"
#include "tests/src/graphic/recording_render_bridge.h"
#include "tools/legacy_data_writer/legacy_data_writer.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

using legacy_data_writer::FontDescription;
using legacy_data_writer::GlyphEntry;

std::vector<uint8_t> Sheet(uint32_t side) {
    std::vector<uint8_t> dds(128, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    std::memcpy(dds.data() + 12, &side, 4);
    std::memcpy(dds.data() + 16, &side, 4);
    return dds;
}

FontDescription SmallFont() {
    FontDescription font;
    font.cellsPerRow = 4;
    font.rowsPerSheet = 2;
    font.cellWidth = 16;
    font.cellHeight = 20;
    font.glyphWidth = 10;
    font.glyphHeight = 18;
    font.valueA = 7;
    // Entry 4 names a cell past the entries.
    font.glyphs = {GlyphEntry{1, 8, 2, 0x0041, 0}, GlyphEntry{-2, 9, 1, 0x0141, 1},
                   GlyphEntry{0, 3, 0, 0x0041, 2}, GlyphEntry{0, 4, 0, 0x0042, 3},
                   GlyphEntry{0, 4, 0, 0x0043, 8}, GlyphEntry{0, 5, 0, 0x0044, 5}};
    return font;
}

class FifParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = legacy_data_writer::WriteFontDatf(SmallFont());
        ASSERT_TRUE(parser_.Parse(bytes_.data(), bytes_.size()));
    }
    std::vector<uint8_t> bytes_;
    FifParser parser_;
};

TEST_F(FifParserTest, TheFirstEntryOfACodeWinsAndCodesSharingABucketAreBothFound) {
    const FifGlyphEntry* a = parser_.FindGlyph(0x0041);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->inkWidth, 8u);
    const FifGlyphEntry* lStroke = parser_.FindGlyph(0x0141);
    ASSERT_NE(lStroke, nullptr);
    EXPECT_EQ(lStroke->inkWidth, 9u);
    EXPECT_EQ(parser_.FindGlyph(0x0045), nullptr);
}

TEST_F(FifParserTest, CellsRunAlongRowsThenSheets) {
    uint16_t sheet = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    ASSERT_TRUE(parser_.GetCellPosition(parser_.FindGlyph(0x0044), &sheet, &x, &y));
    EXPECT_EQ(sheet, 0u);
    EXPECT_EQ(x, 16u);
    EXPECT_EQ(y, 20u);
    // Cell 8 would be the first cell of sheet 1, but the font has six entries.
    FifGlyphEntry past{};
    past.cell = 6;
    EXPECT_FALSE(parser_.GetCellPosition(&past, &sheet, &x, &y));
    EXPECT_EQ(parser_.FindGlyph(0x0043), nullptr);  // cell 8 is past the entries
}

struct DamagedFont {
    const char* what;
    size_t at;
    uint8_t value;
    size_t cut;
};
class FifDamageTest : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(FifDamageTest, AnswersNoGlyphs) {
    const DamagedFont& c = GetParam();
    auto bytes = legacy_data_writer::WriteFontDatf(SmallFont());
    bytes[c.at] = c.value;
    bytes.resize(bytes.size() - c.cut);
    FifParser parser;
    EXPECT_FALSE(parser.Parse(bytes.data(), bytes.size())) << c.what;
    EXPECT_EQ(parser.FindGlyph(0x0041), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Table, FifDamageTest,
                         ::testing::Values(DamagedFont{"wrong magic", 0, 'X', 0},
                                           DamagedFont{"entry count past the data", 17, 1, 0},
                                           DamagedFont{"entry table cut short", 16, 6, 1},
                                           DamagedFont{"header cut short", 16, 0, 6 * 16 + 1}));

class ResArchiveFontTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (archive_ != File::kNoArchive) File::CloseMemoryArchive(archive_);
    }
    void Open(const std::vector<std::vector<uint8_t>>& members) {
        bytes_ = narc_writer::Write(members);
        archive_ = File::OpenArchiveFromMemory("font.narc", bytes_.data(), static_cast<uint32_t>(bytes_.size()));
        ASSERT_NE(archive_, File::kNoArchive);
    }

    graphic_test::RecordingRenderBridge bridge_;
    std::vector<uint8_t> bytes_;
    int32_t archive_ = File::kNoArchive;
};

TEST_F(ResArchiveFontTest, FiveMembersMakeTwoFontsAndGlyphsComeFromTheFirstThatHasThem) {
    FontDescription second = SmallFont();
    second.glyphs = {GlyphEntry{0, 6, 1, 0x0045, 0}};
    Open({legacy_data_writer::WriteFontDatf(SmallFont()), Sheet(64), legacy_data_writer::WriteFontDatf(second),
          Sheet(32), {1, 2, 3, 4}});
    ResArchiveFont font(nullptr);
    ASSERT_TRUE(font.LoadFromArchive(archive_));
    EXPECT_EQ(font.GetFontCount(), 2u);
    EXPECT_EQ(font.GetFontHeight(), 18u);
    EXPECT_EQ(font.GetCharWidth(0x0041), 11u);
    EXPECT_EQ(font.GetCharWidth(0x0045), 7u);
    EXPECT_EQ(font.GetCharWidth(0x3042), 12u);  // nobody has it

    GlyphRecord record{};
    font.DrawGlyph(&record, 0x0141);
    EXPECT_NE(record.pixels, nullptr);
    EXPECT_EQ(record.x, 14u);  // cell x 16 plus a bearing of -2
    EXPECT_EQ(record.font, 0u);
    EXPECT_EQ(record.valueA, 7u);
    EXPECT_EQ(record.centringX, 3);
    EXPECT_EQ(font.GetGlyphSheet(&record), font.GetFontSheet(0, 0));
    font.DrawGlyph(&record, 0x0045);
    EXPECT_EQ(record.font, 1u);
    EXPECT_EQ(record.sheetTexture, font.GetFontSheet(1, 0));
}

TEST_F(ResArchiveFontTest, AMissingGlyphGivesTheFallbackRecord) {
    Open({legacy_data_writer::WriteFontDatf(SmallFont()), Sheet(64)});
    ResArchiveFont font(nullptr);
    ASSERT_TRUE(font.LoadFromArchive(archive_));
    GlyphRecord record{};
    font.DrawGlyph(&record, 0x3042);
    EXPECT_EQ(record.pixels, nullptr);
    EXPECT_EQ(record.sheet, 0xFFFFu);
    EXPECT_EQ(record.x, 16u);
    EXPECT_EQ(record.heightByte, 10u);
    EXPECT_EQ(record.advance, 12u);
    EXPECT_EQ(font.GetFontSheet(0, 1), nullptr);
    EXPECT_EQ(font.GetFontSheet(3, 0), nullptr);
}

TEST_F(ResArchiveFontTest, ALooseFontFileOrAMissingArchiveLoadsNothing) {
    ResArchiveFont font(nullptr);
    EXPECT_FALSE(font.Load("olddata/font/main.fnt", 0));
    EXPECT_FALSE(font.Load("olddata/font/missing.narc", 0));
    EXPECT_FALSE(font.Load(nullptr, 0));
    EXPECT_EQ(font.GetFontCount(), 0u);
    EXPECT_EQ(font.GetFontHeight(), 24u);
    EXPECT_EQ(font.GetFontWidth(), 12u);
}

}  // namespace
