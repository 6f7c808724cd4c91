#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/text/glyph_page.h"

namespace rk::font {

// The atlas pages shared by every scalable font. It starts with a fixed number of pages and
// grows by one whenever a glyph finds no room even after eviction; pages are never removed.
class GlyphPageSet {
public:
    // `device` may be null (no uploads: the pixels stay on the CPU side).
    GlyphPageSet(uint16_t pageWidth, uint16_t pageHeight, GlyphTextureDevice* device);

    void CreatePages(uint32_t count);
    bool Allocate(int32_t width, int32_t height, AtlasAllocation* out);
    bool AddPage(int32_t width, int32_t height, AtlasAllocation* out);
    void FreeRect(int32_t pageIndex, const AtlasRect& rect);
    bool Reallocate(int32_t pageIndex, const AtlasRect& oldRect, int32_t width, int32_t height,
                    AtlasAllocation* out);
    bool TryMerge(int32_t width, int32_t height);
    void UploadAll();
    void SwapAll();

    [[nodiscard]] GlyphTextureRef* GetPageTexture(int32_t pageIndex);
    [[nodiscard]] GlyphPage* GetPage(int32_t pageIndex);
    [[nodiscard]] uint32_t GetPageCount();
    [[nodiscard]] uint16_t GetPageWidth() const { return pageWidth_; }
    [[nodiscard]] uint16_t GetPageHeight() const { return pageHeight_; }
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }

private:
    // Large glyphs search from the newest page, small ones from the oldest.
    static constexpr int32_t kLargeGlyph = 100;

    uint16_t pageWidth_;
    uint16_t pageHeight_;
    GlyphTextureDevice* device_;
    std::vector<std::unique_ptr<GlyphPage>> pages_;
    std::recursive_mutex lock_;
};

}  // namespace rk::font
