#include "engine/text/glyph_set.h"

#include "engine/framework/font/font.h"

namespace rk::font {

void GlyphSet::Insert(uint16_t pixelSize, uint16_t code) {
    const uint16_t mapped = Font::MapFontCharacter(code);
    if (mapped != u'\n') {
        codes_[pixelSize].insert(mapped);
    }
}

}  // namespace rk::font
