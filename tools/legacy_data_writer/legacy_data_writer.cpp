#include "tools/legacy_data_writer/legacy_data_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/narc_writer/narc_writer.h"

namespace legacy_data_writer {
namespace {

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kFontHeaderSize = 56;
constexpr uint32_t kGlyphEntrySize = 16;
constexpr uint32_t kTableHeaderSize = 16;
constexpr uint32_t kSmallestSheetSide = 64;
constexpr uint32_t kBytesPerTexel = 4;

void Put16(Bytes& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes& out, size_t at, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put64(Bytes& out, size_t at, uint64_t value) {
    for (uint32_t i = 0; i < 8; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t RowBytes(int32_t width, uint32_t bits) { return (static_cast<uint32_t>(width) * bits + 31) / 32 * 4; }

}  // namespace

Bytes WriteBmpMask(const MaskImage& image, bool topDown, bool coreHeader) {
    const uint32_t bits = image.bitsPerPixel;
    if (image.width <= 0 || image.height <= 0 || (bits != 1 && bits != 4 && bits != 8) ||
        image.indices.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        return {};
    }
    const uint32_t headerSize = coreHeader ? kCoreHeaderSize : kInfoHeaderSize;
    const uint32_t paletteEntries = 1u << bits;
    const uint32_t paletteSize = paletteEntries * (coreHeader ? 3 : 4);
    const uint32_t pixelOffset = kBmpFileHeaderSize + headerSize + paletteSize;
    const uint32_t rowBytes = RowBytes(image.width, bits);
    Bytes out(pixelOffset + rowBytes * static_cast<uint32_t>(image.height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, pixelOffset);
    Put32(out, 14, headerSize);
    if (coreHeader) {
        Put16(out, 18, static_cast<uint16_t>(image.width));
        Put16(out, 20, static_cast<uint16_t>(topDown ? -image.height : image.height));
        Put16(out, 22, 1);
        Put16(out, 24, static_cast<uint16_t>(bits));
    } else {
        Put32(out, 18, static_cast<uint32_t>(image.width));
        Put32(out, 22, static_cast<uint32_t>(topDown ? -image.height : image.height));
        Put16(out, 26, 1);
        Put16(out, 28, static_cast<uint16_t>(bits));
        Put32(out, 34, rowBytes * static_cast<uint32_t>(image.height));
    }
    for (int32_t y = 0; y < image.height; ++y) {
        const int32_t storedRow = topDown ? y : image.height - 1 - y;
        uint8_t* row = out.data() + pixelOffset + static_cast<size_t>(storedRow) * rowBytes;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t value = image.indices[static_cast<size_t>(y) * image.width + x] & ((1u << bits) - 1);
            const uint32_t bit = static_cast<uint32_t>(x) * bits;
            row[bit / 8] |= static_cast<uint8_t>(value << (8 - bits - bit % 8));
        }
    }
    return out;
}

Bytes WriteFontDatf(const FontDescription& font) {
    Bytes out(kFontHeaderSize + font.glyphs.size() * kGlyphEntrySize, 0);
    std::memcpy(out.data(), "FONTDATF", 8);
    Put32(out, 16, static_cast<uint32_t>(font.glyphs.size()));
    Put16(out, 24, font.sheetCount);
    Put16(out, 26, font.valueA);
    Put16(out, 28, font.valueB);
    Put16(out, 34, font.cellsPerRow);
    Put16(out, 36, font.rowsPerSheet);
    Put16(out, 38, font.glyphWidth);
    Put16(out, 40, font.glyphHeight);
    Put16(out, 42, font.cellWidth);
    Put16(out, 44, font.cellHeight);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const GlyphEntry& glyph = font.glyphs[i];
        const size_t at = kFontHeaderSize + i * kGlyphEntrySize;
        out[at] = static_cast<uint8_t>(glyph.leftBearing);
        out[at + 4] = glyph.inkWidth;
        out[at + 8] = glyph.rightBearing;
        Put16(out, at + 12, glyph.code);
        Put16(out, at + 14, glyph.cell);
    }
    return out;
}

Bytes WriteFontArchive(const std::string& fontFile, uint32_t pixelHeight, const std::u16string& characters) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {};
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0) {
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return {};
    }
    FontDescription font;
    font.cellHeight = static_cast<uint16_t>(pixelHeight + pixelHeight / 4);
    font.cellWidth = font.cellHeight;
    font.glyphHeight = static_cast<uint16_t>(pixelHeight);
    font.glyphWidth = static_cast<uint16_t>(pixelHeight / 2);
    // One square sheet, a power of two large enough for every character.
    uint32_t sheetSide = kSmallestSheetSide;
    while ((sheetSide / font.cellWidth) * (sheetSide / font.cellHeight) < characters.size()) sheetSide *= 2;
    font.cellsPerRow = static_cast<uint16_t>(sheetSide / font.cellWidth);
    font.rowsPerSheet = static_cast<uint16_t>(sheetSide / font.cellHeight);
    const int32_t ascender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    default_texture_writer::DdsImage sheet;
    sheet.width = sheetSide;
    sheet.height = sheetSide;
    std::vector<uint8_t> texels(sheetSide * sheetSide * kBytesPerTexel, 0);
    const size_t capacity = static_cast<size_t>(font.cellsPerRow) * font.rowsPerSheet;
    for (size_t i = 0; i < characters.size() && i < capacity; ++i) {
        if (FT_Load_Char(face, characters[i], FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const auto cell = static_cast<uint16_t>(i);
        const uint32_t cellX = (cell % font.cellsPerRow) * font.cellWidth;
        const uint32_t cellY = (cell / font.cellsPerRow) * font.cellHeight;
        const int32_t left = std::max(0, slot->bitmap_left);
        const auto ink = static_cast<int32_t>(slot->bitmap.width);
        const auto advance = static_cast<int32_t>(slot->advance.x >> 6);
        GlyphEntry entry;
        entry.leftBearing = static_cast<int8_t>(left);
        entry.inkWidth = static_cast<uint8_t>(ink);
        entry.rightBearing = static_cast<uint8_t>(std::max(0, advance - left - ink));
        entry.code = characters[i];
        entry.cell = cell;
        font.glyphs.push_back(entry);
        // The ink sits at the cell's left edge plus its bearing, on the cell's baseline.
        for (uint32_t row = 0; row < slot->bitmap.rows; ++row) {
            const int32_t y = static_cast<int32_t>(cellY) + ascender - slot->bitmap_top + static_cast<int32_t>(row);
            for (int32_t col = 0; col < ink; ++col) {
                const int32_t x = static_cast<int32_t>(cellX) + left + col;
                if (y < 0 || y >= static_cast<int32_t>(cellY + font.cellHeight) || x >= static_cast<int32_t>(cellX + font.cellWidth)) {
                    continue;
                }
                uint8_t* texel = &texels[(static_cast<size_t>(y) * sheetSide + x) * kBytesPerTexel];
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = slot->bitmap.buffer[row * static_cast<uint32_t>(slot->bitmap.pitch) + col];
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    sheet.levels.push_back(std::move(texels));
    return narc_writer::Write({WriteFontDatf(font), default_texture_writer::WriteDds(sheet)});
}

Bytes WriteMessageTable(const std::vector<std::vector<std::u16string>>& groups, uint32_t headerValue) {
    size_t entries = 0;
    for (const auto& group : groups) entries += group.size();
    const size_t groupTable = kTableHeaderSize;
    const size_t entryTables = groupTable + groups.size() * 8;
    size_t textsStart = entryTables + entries * 8;
    Bytes out(textsStart, 0);
    Put32(out, 0, headerValue);
    Put64(out, 8, groupTable);
    size_t entry = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        Put64(out, groupTable + g * 8, entryTables + entry * 8);
        for (const std::u16string& text : groups[g]) {
            Put64(out, entryTables + entry * 8, out.size());
            for (char16_t unit : text) {
                out.push_back(static_cast<uint8_t>(unit));
                out.push_back(static_cast<uint8_t>(unit >> 8));
            }
            out.push_back(0);
            out.push_back(0);
            ++entry;
        }
    }
    return out;
}

}  // namespace legacy_data_writer
