#pragma once
#include <cstdint>
#include <mutex>

#include "engine/framework/font/atlas_rect.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/rect_packer.h"

namespace rk::font {

// Where a glyph went: its page, the padded rectangle (the glyph plus a one-pixel frame) and
// the texture coordinates of the glyph's own pixels.
struct AtlasAllocation {
    int16_t page = -1;
    uint16_t slot = 0;
    AtlasRect rect;
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 0.0f;
    float vMax = 0.0f;
    GlyphAtlas* atlas = nullptr;
};

// One atlas page: its packer and its pixels.
class GlyphPage {
public:
    GlyphPage(uint16_t width, uint16_t height);

    bool Allocate(int32_t width, int32_t height, AtlasAllocation* out);
    bool Reallocate(const AtlasRect& oldRect, int32_t width, int32_t height, AtlasAllocation* out);
    void FreeRect(const AtlasRect& rect);
    bool TryMerge(int32_t width, int32_t height);
    void Upload(GlyphTextureDevice* device) { atlas_.Upload(device); }
    void Swap() { atlas_.SwapTexture(); }

    [[nodiscard]] int32_t GetFreeArea();
    [[nodiscard]] GlyphTextureRef* GetTexture() { return atlas_.GetTextureRef(); }
    [[nodiscard]] GlyphAtlas& GetAtlas() { return atlas_; }
    [[nodiscard]] const RectPacker& GetPacker() const { return packer_; }
    [[nodiscard]] uint16_t GetIndex() const { return index_; }
    void SetIndex(uint16_t index) { index_ = index; }

private:
    uint16_t index_ = 0xFFFF;
    RectPacker packer_;
    GlyphAtlas atlas_;
    std::recursive_mutex lock_;
};

}  // namespace rk::font
