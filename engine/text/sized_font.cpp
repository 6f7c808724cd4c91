#include "engine/text/sized_font.h"

#include <vector>

#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/glyph_page_set.h"

namespace rk::font {

void SizedFont::Set(uint16_t fontId, uint16_t pixelSize, float topOffsetA, float topOffsetB, FontFace* face) {
    std::lock_guard guard(lock_);
    fontId_ = fontId;
    pixelSize_ = pixelSize;
    topOffsetA_ = topOffsetA;
    topOffsetB_ = topOffsetB;
    face_ = face;
}

bool SizedFont::FindRoom(int32_t w, int32_t h, AtlasAllocation* out) {
    if (pageSet_->Allocate(w, h, out)) {
        return true;
    }
    AtlasRect idleRect;
    int32_t idlePage = -1;
    if (cache_->TakeIdleSlot(static_cast<float>(w), static_cast<float>(h), &idleRect, &idlePage)) {
        if (pageSet_->Reallocate(idlePage, idleRect, w, h, out)) {
            out->atlas->ClearRect(idleRect);
            return true;
        }
    }
    return EvictForSpace(w, h, out) || pageSet_->AddPage(w, h, out);
}

bool SizedFont::RasterizeGlyph(uint16_t code, GlyphCacheEntry** out) {
    std::lock_guard guard(lock_);
    ScopedGlyphPin pin(*cache_, fontId_, pixelSize_, code);
    GlyphCacheEntry* entry = nullptr;
    if (cache_->Find(fontId_, pixelSize_, code, &entry) && GlyphCache::IsReady(*entry)) {
        if (out != nullptr) {
            *out = entry;
        }
        return true;
    }
    GlyphMetrics metrics;
    GlyphBitmap bitmap;
    if (face_ == nullptr || !face_->HasGlyph(code) ||
        !face_->LoadGlyph(code, pixelSize_, &metrics, FontFace::kRenderBitmap) ||
        !face_->GetBitmap(code, pixelSize_, &bitmap)) {
        return false;
    }
    AtlasAllocation allocation;
    if (!FindRoom(bitmap.width, bitmap.rows, &allocation)) {
        return false;  // larger than a page: refused rather than written past it
    }
    allocation.atlas->ClearFrame(allocation.rect, 1);
    if (bitmap.width != 0 && bitmap.rows != 0) {
        allocation.atlas->Blit(bitmap, allocation.rect.x + 1, allocation.rect.y + 1);
    }
    if (entry == nullptr) {
        entry = cache_->Obtain(fontId_, pixelSize_, code);
    }
    if (entry == nullptr) {
        return false;
    }
    entry->info = GlyphInfo{allocation.page, metrics.bitmapWidth, metrics.bitmapHeight, metrics.bearingX,
                            metrics.topOffset + topOffsetA_ + topOffsetB_, metrics.advanceX, metrics.advanceY,
                            allocation.uMin, allocation.vMin, allocation.uMax, allocation.vMax};
    entry->rect = allocation.rect;
    entry->loaded = 1;
    entry->hasBitmap = 1;
    entry->uploaded = 0;
    if (out != nullptr) {
        *out = entry;
    }
    return true;
}

bool SizedFont::LoadGlyphMetrics(uint16_t code, GlyphCacheEntry** out) {
    std::lock_guard guard(lock_);
    ScopedGlyphPin pin(*cache_, fontId_, pixelSize_, code);
    GlyphCacheEntry* entry = nullptr;
    if (cache_->Find(fontId_, pixelSize_, code, &entry) && entry->loaded) {
        if (out != nullptr) {
            *out = entry;
        }
        return true;
    }
    GlyphMetrics metrics;
    if (face_ == nullptr || !face_->HasGlyph(code) || !face_->LoadGlyph(code, pixelSize_, &metrics, 0)) {
        return false;
    }
    if (entry == nullptr) {
        entry = cache_->Obtain(fontId_, pixelSize_, code);
    }
    if (entry == nullptr) {
        return false;
    }
    entry->info = GlyphInfo{0, metrics.bitmapWidth, metrics.bitmapHeight, metrics.bearingX,
                            metrics.topOffset + topOffsetA_ + topOffsetB_, metrics.advanceX, metrics.advanceY,
                            0.0f, 0.0f, 0.0f, 0.0f};
    entry->loaded = 1;
    entry->hasBitmap = 0;
    entry->uploaded = 0;
    if (out != nullptr) {
        *out = entry;
    }
    return true;
}

bool SizedFont::EnsureGlyph(uint16_t code) {
    std::lock_guard guard(lock_);
    ScopedGlyphPin pin(*cache_, fontId_, pixelSize_, code);
    GlyphCacheEntry* entry = pin.GetEntry();
    if (entry == nullptr || !GlyphCache::IsReady(*entry)) {
        entry = nullptr;
        if (!RasterizeGlyph(code, &entry)) {
            return false;
        }
    }
    if (GlyphCache::IsReady(*entry) && !entry->uploaded) {
        pageSet_->UploadAll();
        pageSet_->SwapAll();
        entry->uploaded = 1;
    }
    return GlyphCache::IsReady(*entry);
}

bool SizedFont::EvictForSpace(int32_t w, int32_t h, AtlasAllocation* out) {
    cache_->Lock();
    pageSet_->Lock();
    std::vector<GlyphCacheEntry*> idle;
    cache_->CollectIdle(&idle);
    std::vector<GlyphCacheEntry*> evicted;
    bool found = false;
    for (GlyphCacheEntry* entry : idle) {
        evicted.push_back(entry);
        pageSet_->FreeRect(entry->info.page, entry->rect);
        if (pageSet_->Allocate(w, h, out)) {
            found = true;
            break;
        }
    }
    cache_->DropEntries(evicted);
    if (!found && pageSet_->TryMerge(w, h)) {
        found = pageSet_->Allocate(w, h, out);
    }
    pageSet_->Unlock();
    cache_->Unlock();
    return found;
}

}  // namespace rk::font
