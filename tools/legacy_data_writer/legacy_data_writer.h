#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writers of the legacy 2D layer's data files, for tests, fuzz seeds and data building:
// BMP hit masks, FONTDATF bitmap font archives and ".mtx" message tables.
namespace legacy_data_writer {

using Bytes = std::vector<uint8_t>;

// A palette-index bitmap: `indices` holds width x height values, top row first.
struct MaskImage {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 8;  // 1, 4 or 8
    std::vector<uint8_t> indices;
};

// The BMP file of the mask, with a 40-byte header (or the 12-byte core header) and rows
// stored bottom-up (or top-down, with a negative height).
[[nodiscard]] Bytes WriteBmpMask(const MaskImage& image, bool topDown = false, bool coreHeader = false);

struct GlyphEntry {
    int8_t leftBearing = 0;
    uint8_t inkWidth = 0;
    uint8_t rightBearing = 0;
    uint16_t code = 0;
    uint16_t cell = 0;
};

struct FontDescription {
    uint16_t sheetCount = 1;
    uint16_t valueA = 0;
    uint16_t valueB = 0;
    uint16_t cellsPerRow = 16;
    uint16_t rowsPerSheet = 16;
    uint16_t glyphWidth = 12;
    uint16_t glyphHeight = 24;
    uint16_t cellWidth = 16;
    uint16_t cellHeight = 24;
    std::vector<GlyphEntry> glyphs;
};

// The FONTDATF description of a font.
[[nodiscard]] Bytes WriteFontDatf(const FontDescription& font);

// A bitmap font rendered from a TrueType file: one glyph per character of `characters`
// (UTF-16 codes), cells on one sheet of white glyphs with coverage in alpha, stored as an
// uncompressed 32-bit DDS. The archive holds the description and then the sheet. Empty
// when the face cannot be read.
[[nodiscard]] Bytes WriteFontArchive(const std::string& fontFile, uint32_t pixelHeight,
                                     const std::u16string& characters);

// A message table of the groups' texts.
[[nodiscard]] Bytes WriteMessageTable(const std::vector<std::vector<std::u16string>>& groups,
                                      uint32_t headerValue = 0);

}  // namespace legacy_data_writer
