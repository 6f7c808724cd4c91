#pragma once
#include <cstddef>
#include <cstdint>

#include "src/msg/hash_table.h"

// The FONTDATF description of one bitmap font: a header and a table of glyph entries, each
// naming the cell of the glyph sheets that holds it. Little-endian.
struct FifHeader {
    char magic[8];  // "FONTDATF"
    uint8_t unused8[8];
    uint32_t entryCount;
    uint8_t unused20[4];
    uint16_t sheetCount;
    uint16_t valueA;
    uint16_t valueB;
    uint8_t unused30[4];
    uint16_t cellsPerRow;
    uint16_t rowsPerSheet;
    uint16_t glyphWidth;
    uint16_t glyphHeight;
    uint16_t cellWidth;
    uint16_t cellHeight;
    uint8_t unused46[10];
};
static_assert(sizeof(FifHeader) == 56);
static_assert(offsetof(FifHeader, entryCount) == 16);
static_assert(offsetof(FifHeader, sheetCount) == 24);
static_assert(offsetof(FifHeader, cellsPerRow) == 34);
static_assert(offsetof(FifHeader, cellHeight) == 44);

struct FifGlyphEntry {
    int8_t leftBearing;
    uint8_t unused1[3];
    uint8_t inkWidth;
    uint8_t unused5[3];
    uint8_t rightBearing;
    uint8_t unused9[3];
    uint16_t code;
    uint16_t cell;
};
static_assert(sizeof(FifGlyphEntry) == 16);
static_assert(offsetof(FifGlyphEntry, code) == 12);

inline constexpr char kFifMagic[8] = {'F', 'O', 'N', 'T', 'D', 'A', 'T', 'F'};

// Finds glyph entries by character code. The header's counts are checked against the
// data before anything is read.
class FifParser {
public:
    // False for null data, a wrong magic, or an entry table that does not fit in the data;
    // the parser then answers no glyphs.
    bool Parse(const uint8_t* data, size_t size);
    [[nodiscard]] const FifGlyphEntry* FindGlyph(uint16_t code) const;
    // The sheet and the top-left pixel of an entry's cell; false for a cell number past the
    // entries or a header with empty sheets.
    bool GetCellPosition(const FifGlyphEntry* entry, uint16_t* sheet, uint16_t* x, uint16_t* y) const;
    [[nodiscard]] const FifHeader* GetHeader() const { return header_; }

private:
    const FifHeader* header_ = nullptr;
    const uint8_t* entries_ = nullptr;
    HashTable<uint16_t, uint16_t, HashTablePair<uint16_t, uint16_t>> table_;
};
