#include "tools/game_data/bitmap_font_source.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "tools/game_data/utf.h"
#include "tools/pactool/bina_writer.h"

namespace game_data {
namespace {

constexpr uint32_t kTag = 0x42464E54u;  // the bytes "TNFB"
constexpr int64_t kMinPixelSize = 6;
constexpr int64_t kMaxPixelSize = 64;
constexpr uint32_t kColumns = 16;
constexpr char32_t kLastCode = 0xFFFF;  // codes are 16-bit
constexpr char32_t kDefaultCharacter = U'?';

// Record sizes and field offsets of the font file.
constexpr uint64_t kHeaderSize = 32;
constexpr uint64_t kHeaderFontCount = 8;
constexpr uint64_t kHeaderDefaultFont = 9;
constexpr uint64_t kHeaderDefaultCharacter = 10;
constexpr uint64_t kHeaderFonts = 24;
constexpr uint64_t kFontSize = 56;
constexpr uint64_t kFontDesignSize = 0;
constexpr uint64_t kFontPixelSize = 4;
constexpr uint64_t kFontGlyphCount = 6;
constexpr uint64_t kFontTextureCount = 10;
constexpr uint64_t kFontCodes = 16;
constexpr uint64_t kFontTextureNames = 24;
constexpr uint64_t kFontTextures = 32;
constexpr uint64_t kFontGlyphs = 40;
constexpr uint64_t kGlyphSize = 44;

std::u32string PrintableAscii() {
    std::u32string characters;
    for (char32_t c = U' '; c <= U'~'; ++c) characters.push_back(c);
    return characters;
}

struct Glyph {
    char32_t code;
    int32_t advance;
    uint32_t cell;  // the cell index on the page
};

class FontFileWriter {
public:
    FontFileWriter() : sink_(false) { sink_.Reserve(kHeaderSize); }

    pactool::Bytes Write(const std::string& pageName, uint32_t pixelSize, uint32_t cellSide, uint32_t pageWidth,
                         uint32_t pageHeight, const std::vector<Glyph>& glyphs) {
        sink_.Put32(0, kTag);
        sink_.Put8(kHeaderFontCount, 1);
        sink_.Put8(kHeaderDefaultFont, 0);
        sink_.Put16(kHeaderDefaultCharacter, static_cast<uint16_t>(kDefaultCharacter));
        const uint64_t fontList = Block(8, 8);
        Point(kHeaderFonts, fontList);
        const uint64_t font = Block(kFontSize, 8);
        Point(fontList, font);
        sink_.Put32(font + kFontDesignSize, std::bit_cast<uint32_t>(static_cast<float>(pixelSize)));
        sink_.Put16(font + kFontPixelSize, static_cast<uint16_t>(pixelSize));
        sink_.Put16(font + kFontGlyphCount, static_cast<uint16_t>(glyphs.size()));
        sink_.Put16(font + kFontTextureCount, 1);
        const uint64_t codes = Block(2 * glyphs.size(), 2);
        for (size_t i = 0; i < glyphs.size(); ++i) sink_.Put16(codes + 2 * i, static_cast<uint16_t>(glyphs[i].code));
        Point(font + kFontCodes, codes);
        const uint64_t names = Block(8, 8);
        Point(font + kFontTextureNames, names);
        Point(font + kFontTextures, Block(8, 8));  // resolved at load time
        const uint64_t records = Block(kGlyphSize * glyphs.size(), 4);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            PutGlyph(records + kGlyphSize * i, glyphs[i], cellSide, pageWidth, pageHeight);
        }
        Point(font + kFontGlyphs, records);
        Point(names, sink_.AppendText(pageName));
        sink_.Align(8);
        std::sort(offsets_.begin(), offsets_.end());
        pactool::BinaBlock block;
        block.data = sink_.Data();
        block.offsets = offsets_;
        pactool::Bytes out;
        std::string failure;
        pactool::WriteBina({block}, pactool::BinaOptions{}, &out, &failure);
        return out;
    }

private:
    uint64_t Block(uint64_t size, uint64_t alignment) {
        sink_.Align(alignment);
        const uint64_t at = sink_.Size();
        sink_.Reserve(at + size);
        return at;
    }
    void Point(uint64_t field, uint64_t target) {
        sink_.Put64(field, target);
        offsets_.push_back(field);
    }
    void Float(uint64_t at, float value) { sink_.Put32(at, std::bit_cast<uint32_t>(value)); }

    // The page index, then bitmap width and height, bearing x, top offset, advance x and y,
    // then the cell's texture coordinates. The cell is the bitmap: the glyph sits centred on
    // its advance inside it, hence the bearing.
    void PutGlyph(uint64_t at, const Glyph& glyph, uint32_t cellSide, uint32_t pageWidth, uint32_t pageHeight) {
        const auto side = static_cast<float>(cellSide);
        const float left = static_cast<float>((glyph.cell % kColumns) * cellSide);
        const float top = static_cast<float>((glyph.cell / kColumns) * cellSide);
        const auto bearing = static_cast<float>(-((static_cast<int32_t>(cellSide) - glyph.advance) / 2));
        sink_.Put32(at, 0);
        const float values[] = {side,
                                side,
                                bearing,
                                0.0f,
                                static_cast<float>(glyph.advance),
                                0.0f,
                                left / static_cast<float>(pageWidth),
                                top / static_cast<float>(pageHeight),
                                (left + side) / static_cast<float>(pageWidth),
                                (top + side) / static_cast<float>(pageHeight)};
        for (size_t i = 0; i < std::size(values); ++i) Float(at + 4 + 4 * i, values[i]);
    }

    pactool::ByteSink sink_;
    std::vector<uint64_t> offsets_;
};

// Ascending, without repeats, each a 16-bit code: the font's lookup bisects over them.
void CheckCharacters(SourceReader& reader, const YAML::Node& at, const std::u32string& characters) {
    if (characters.empty()) reader.Fail(at, "\"characters\" must name at least one character");
    for (size_t i = 0; i < characters.size() && !reader.Failed(); ++i) {
        if (characters[i] > kLastCode) {
            reader.Fail(at, "\"characters\" may only hold characters up to U+FFFF");
        } else if (i > 0 && characters[i] <= characters[i - 1]) {
            reader.Fail(at, "\"characters\" must be in ascending order without repeats");
        }
    }
}

}  // namespace

std::string BitmapFontPageName(const std::string& fontName) { return fontName + "_00"; }

bool ConvertBitmapFont(const SourceFile& file, const std::string& name, TextureImage* page, pactool::Bytes* font,
                       SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"file", "package", "licence", "pixel_size", "characters"});
    GlyphStrip strip;
    strip.fontFile = reader.String(root, "file");
    (void)reader.String(root, "package");
    (void)reader.String(root, "licence");
    strip.pixelSize = static_cast<uint32_t>(reader.Integer(root, "pixel_size", kMinPixelSize, kMaxPixelSize));
    strip.characters = root["characters"].IsDefined() ? DecodeUtf8(reader.String(root, "characters")) : PrintableAscii();
    if (!reader.Failed()) CheckCharacters(reader, root["characters"], strip.characters);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    // A quarter of the size around the glyph keeps wide letters inside their cell.
    const uint32_t side = strip.pixelSize + (strip.pixelSize + 3) / 4 * 2;
    const auto count = static_cast<uint32_t>(strip.characters.size());
    const uint32_t rows = (count + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * side, rows * side);
    strip.cellWidth = side;
    strip.cellHeight = side;
    strip.fill = Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Glyph> glyphs;
    for (uint32_t row = 0; row < rows; ++row) {
        GlyphStrip line = strip;
        line.characters = strip.characters.substr(size_t{row} * kColumns, kColumns);
        line.y = static_cast<float>(row * side);
        std::vector<int32_t> advances;
        std::string failure;
        if (!DrawGlyphStrip(canvas, line, &failure, &advances)) {
            reader.Fail(root["file"], failure);
            *error = reader.GetError();
            return false;
        }
        for (size_t i = 0; i < advances.size(); ++i) {
            glyphs.push_back({line.characters[i], advances[i], static_cast<uint32_t>(row * kColumns + i)});
        }
    }
    page->width = canvas.GetWidth();
    page->height = canvas.GetHeight();
    page->rgba = canvas.ToRgba8();
    page->mips = false;
    *font = FontFileWriter().Write(BitmapFontPageName(name), strip.pixelSize, side, page->width, page->height, glyphs);
    return true;
}

}  // namespace game_data
