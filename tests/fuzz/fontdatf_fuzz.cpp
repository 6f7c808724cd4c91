#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/msg/fif_parser.h"

// A parsed font is asked for every code and the cell of every glyph it answers; an entry
// table that does not fit shows as a read past the copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0) std::memcpy(copy.get(), data, size);
    FifParser parser;
    if (!parser.Parse(copy.get(), size)) return 0;
    volatile uint32_t sink = 0;
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const FifGlyphEntry* entry = parser.FindGlyph(static_cast<uint16_t>(code));
        if (entry == nullptr) continue;
        uint16_t sheet = 0;
        uint16_t x = 0;
        uint16_t y = 0;
        if (parser.GetCellPosition(entry, &sheet, &x, &y)) sink = sink + sheet + x + y;
        sink = sink + entry->inkWidth;
    }
    return 0;
}
