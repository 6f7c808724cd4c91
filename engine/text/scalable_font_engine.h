#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/font/scalable_font_engine_app_module.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/glyph_page_set.h"

namespace rk::font {

class Font;
class GlyphEntryPool;

// The glyph machinery every scalable font shares: the pooled cache entries, the glyph cache,
// the atlas pages and the font list whose positions are the fonts' ids. The framework's
// module holds the application's instance.
class ScalableFontEngine {
public:
    static constexpr uint16_t kNoFontId = 0xFFFF;

    ScalableFontEngine(const ScalableFontEngineSetupInfo& setup, GlyphTextureDevice* device);
    ~ScalableFontEngine();
    ScalableFontEngine(const ScalableFontEngine&) = delete;
    ScalableFontEngine& operator=(const ScalableFontEngine&) = delete;

    // Uploads and swaps every page (the application's start).
    void Initialize();
    // The font's id, or kNoFontId when every id is taken.
    uint16_t RegisterFont(Font* font);
    void UnregisterFont(Font* font);

    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }
    [[nodiscard]] GlyphCache& GetCache() { return *cache_; }
    [[nodiscard]] GlyphPageSet& GetPages() { return pages_; }

private:
    qel::fnd::IAllocator* allocator_;
    GlyphEntryPool* pool_;
    std::unique_ptr<GlyphCache> cache_;
    GlyphPageSet pages_;
    std::vector<Font*> fonts_;
};

}  // namespace rk::font
