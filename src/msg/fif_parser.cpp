#include "src/msg/fif_parser.h"

#include <cstring>

namespace {
FifGlyphEntry ReadEntry(const uint8_t* entries, uint32_t index) {
    FifGlyphEntry entry;
    std::memcpy(&entry, entries + static_cast<size_t>(index) * sizeof(FifGlyphEntry), sizeof(entry));
    return entry;
}
}  // namespace

bool FifParser::Parse(const uint8_t* data, size_t size) {
    header_ = nullptr;
    entries_ = nullptr;
    table_.Clear();
    if (data == nullptr || size < sizeof(FifHeader)) return false;
    if (std::memcmp(data, kFifMagic, sizeof(kFifMagic)) != 0) return false;
    const auto* header = reinterpret_cast<const FifHeader*>(data);
    const uint64_t room = (size - sizeof(FifHeader)) / sizeof(FifGlyphEntry);
    if (header->entryCount > room) return false;
    header_ = header;
    entries_ = data + sizeof(FifHeader);
    table_.Reset();
    table_.Reserve(header->entryCount);
    for (uint32_t i = 0; i < header->entryCount; ++i) {
        const FifGlyphEntry entry = ReadEntry(entries_, i);
        table_.Insert(entry.code, entry.cell);
    }
    return true;
}

const FifGlyphEntry* FifParser::FindGlyph(uint16_t code) const {
    const uint16_t* cell = table_.Find(code);
    // The cell number doubles as the index of the entry that holds the glyph.
    if (cell == nullptr || header_ == nullptr || *cell >= header_->entryCount) return nullptr;
    return reinterpret_cast<const FifGlyphEntry*>(entries_ + static_cast<size_t>(*cell) * sizeof(FifGlyphEntry));
}

bool FifParser::GetCellPosition(const FifGlyphEntry* entry, uint16_t* sheet, uint16_t* x, uint16_t* y) const {
    if (entry == nullptr || sheet == nullptr || x == nullptr || y == nullptr || header_ == nullptr) return false;
    const uint32_t cell = entry->cell;
    if (cell >= header_->entryCount) return false;
    const uint32_t perRow = header_->cellsPerRow;
    const uint32_t perSheet = perRow * header_->rowsPerSheet;
    if (perSheet == 0) return false;
    const uint32_t inSheet = cell % perSheet;
    *sheet = static_cast<uint16_t>(cell / perSheet);
    *x = static_cast<uint16_t>((inSheet % perRow) * header_->cellWidth);
    *y = static_cast<uint16_t>((inSheet / perRow) * header_->cellHeight);
    return true;
}
