#include "engine/text/scalable_font_engine.h"

#include <algorithm>

#include "engine/framework/font/glyph_entry_pool.h"

namespace rk::font {

ScalableFontEngine::ScalableFontEngine(const ScalableFontEngineSetupInfo& setup, GlyphTextureDevice* device)
    : allocator_(setup.allocator),
      pool_(new (setup.allocator) GlyphEntryPool(setup.allocator)),
      pages_(setup.atlasPageWidth, setup.atlasPageHeight, device) {
    pool_->AddRef();
    cache_ = std::make_unique<GlyphCache>(pool_);
    cache_->Reserve(setup.glyphEntryCount);
    pages_.CreatePages(static_cast<uint32_t>(setup.atlasPageCount));
    fonts_.reserve(ScalableFontEngineAppModule::kFontReserve);
}

ScalableFontEngine::~ScalableFontEngine() {
    cache_.reset();
    pool_->Release();
}

void ScalableFontEngine::Initialize() {
    pages_.Lock();
    pages_.UploadAll();
    pages_.SwapAll();
    pages_.Unlock();
}

uint16_t ScalableFontEngine::RegisterFont(Font* font) {
    // Ids are never reused; the last value marks an unregistered font.
    if (fonts_.size() >= kNoFontId) {
        return kNoFontId;
    }
    fonts_.push_back(font);
    return static_cast<uint16_t>(fonts_.size() - 1);
}

void ScalableFontEngine::UnregisterFont(Font* font) {
    std::replace(fonts_.begin(), fonts_.end(), font, static_cast<Font*>(nullptr));
}

}  // namespace rk::font
