#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/font/atlas_rect.h"

namespace rk::font {

// Metrics and atlas place of one glyph, always copied as one block. The page index is 0 for
// a glyph loaded for measuring only; the texture coordinates exclude the one-pixel frame.
struct GlyphInfo {
    int32_t page = 0;
    float bitmapWidth = 0.0f;
    float bitmapHeight = 0.0f;
    float bearingX = 0.0f;
    float topOffset = 0.0f;
    float advanceX = 0.0f;
    float advanceY = 0.0f;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
};
static_assert(sizeof(GlyphInfo) == 44);

// One cached glyph of the scalable font engine. The pools of the font engine module make and
// recycle these; the text system's glyph cache fills and links them. A new entry has every
// flag clear, no pins, a zero info and no rectangle.
class GlyphCacheEntry final : public fnd::ReferencedObject {
public:
    explicit GlyphCacheEntry(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}

    GlyphCacheEntry* prev = nullptr;
    GlyphCacheEntry* next = nullptr;
    uint8_t loaded = 0;
    uint8_t hasBitmap = 0;
    uint8_t uploaded = 0;
    uint8_t idle = 0;
    uint16_t fontId = 0;
    uint16_t size = 0;
    uint16_t code = 0;
    uint16_t pinCount = 0;
    GlyphInfo info;
    // The padded rectangle (glyph plus a one-pixel frame) the entry owns in its page.
    AtlasRect rect;
};

}  // namespace rk::font
