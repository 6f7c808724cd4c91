#pragma once
#include <cstdint>
#include <mutex>

#include "engine/framework/font/glyph_cache_entry.h"

namespace rk::font {

class FontFace;
class GlyphCache;
class GlyphPageSet;
struct AtlasAllocation;

// One scalable font at one pixel size: loads glyphs from the font's face into the glyph
// cache and the atlas pages, rasterised for drawing or as metrics for measuring.
class SizedFont {
public:
    SizedFont(GlyphCache* cache, GlyphPageSet* pageSet) : cache_(cache), pageSet_(pageSet) {}

    void Set(uint16_t fontId, uint16_t pixelSize, float topOffsetA, float topOffsetB, FontFace* face);
    void SetTopOffsets(float a, float b) {
        topOffsetA_ = a;
        topOffsetB_ = b;
    }

    bool RasterizeGlyph(uint16_t code, GlyphCacheEntry** out);
    bool LoadGlyphMetrics(uint16_t code, GlyphCacheEntry** out);
    // Rasterised and visible to drawing (pages uploaded and swapped at once); main thread.
    bool EnsureGlyph(uint16_t code);
    bool EvictForSpace(int32_t width, int32_t height, AtlasAllocation* out);

    [[nodiscard]] uint16_t GetFontId() const { return fontId_; }
    [[nodiscard]] uint16_t GetPixelSize() const { return pixelSize_; }
    [[nodiscard]] float GetTopOffsetA() const { return topOffsetA_; }
    [[nodiscard]] float GetTopOffsetB() const { return topOffsetB_; }

private:
    bool FindRoom(int32_t width, int32_t height, AtlasAllocation* out);

    uint16_t fontId_ = 0;
    uint16_t pixelSize_ = 0;
    float topOffsetA_ = 0.0f;
    float topOffsetB_ = 0.0f;
    FontFace* face_ = nullptr;
    GlyphCache* cache_;
    GlyphPageSet* pageSet_;
    std::recursive_mutex lock_;
};

}  // namespace rk::font
