#include "engine/text/glyph_cache.h"

#include "engine/framework/font/glyph_entry_pool.h"

namespace rk::font {

GlyphCache::GlyphCache(GlyphEntryPool* pool) : pool_(pool) {}

GlyphCache::~GlyphCache() {
    std::lock_guard guard(lock_);
    for (List* list : {&active_, &idle_}) {
        while (list->head != nullptr) {
            GlyphCacheEntry* entry = list->head;
            Unlink(*list, entry);
            pool_->ReleaseEntry(entry);
        }
    }
    map_.clear();
}

void GlyphCache::PushBack(List& list, GlyphCacheEntry* entry) {
    entry->prev = list.tail;
    entry->next = nullptr;
    (list.tail != nullptr ? list.tail->next : list.head) = entry;
    list.tail = entry;
}

void GlyphCache::Unlink(List& list, GlyphCacheEntry* entry) {
    (entry->prev != nullptr ? entry->prev->next : list.head) = entry->next;
    (entry->next != nullptr ? entry->next->prev : list.tail) = entry->prev;
    entry->prev = nullptr;
    entry->next = nullptr;
}

GlyphCacheEntry* GlyphCache::Create(uint64_t key, uint16_t fontId, uint16_t size, uint16_t code) {
    GlyphCacheEntry* entry = pool_->Acquire();
    if (entry == nullptr) {
        return nullptr;
    }
    // Pooled entries keep their rectangle field; everything else starts over.
    entry->loaded = 0;
    entry->hasBitmap = 0;
    entry->uploaded = 0;
    entry->idle = 0;
    entry->fontId = fontId;
    entry->size = size;
    entry->code = code;
    entry->pinCount = 0;
    entry->info = GlyphInfo{};
    map_[key] = entry;
    PushBack(active_, entry);
    return entry;
}

void GlyphCache::Drop(List& list, GlyphCacheEntry* entry) {
    Unlink(list, entry);
    map_.erase(MakeGlyphKey(entry->fontId, entry->size, entry->code));
    pool_->ReleaseEntry(entry);
}

GlyphCacheEntry* GlyphCache::Obtain(uint16_t fontId, uint16_t size, uint16_t code) {
    std::lock_guard guard(lock_);
    const uint64_t key = MakeGlyphKey(fontId, size, code);
    const auto found = map_.find(key);
    return found != map_.end() ? found->second : Create(key, fontId, size, code);
}

GlyphCacheEntry* GlyphCache::Pin(uint16_t fontId, uint16_t size, uint16_t code) {
    std::lock_guard guard(lock_);
    GlyphCacheEntry* entry = Obtain(fontId, size, code);
    if (entry == nullptr) {
        return nullptr;
    }
    if (entry->pinCount == 0 && entry->idle) {
        Unlink(idle_, entry);
        PushBack(active_, entry);
        entry->idle = 0;
    }
    ++entry->pinCount;
    return entry;
}

void GlyphCache::Unpin(uint16_t fontId, uint16_t size, uint16_t code) {
    std::lock_guard guard(lock_);
    const auto found = map_.find(MakeGlyphKey(fontId, size, code));
    if (found == map_.end()) {
        return;
    }
    GlyphCacheEntry* entry = found->second;
    if (entry->pinCount > 0) {
        --entry->pinCount;
    }
    if (entry->pinCount != 0 || entry->idle) {
        return;
    }
    if (entry->loaded && entry->hasBitmap) {
        Unlink(active_, entry);
        PushBack(idle_, entry);
        entry->idle = 1;
    } else {
        Drop(active_, entry);
    }
}

bool GlyphCache::Find(uint16_t fontId, uint16_t size, uint16_t code, GlyphCacheEntry** out) {
    std::lock_guard guard(lock_);
    const auto found = map_.find(MakeGlyphKey(fontId, size, code));
    if (found == map_.end()) {
        return false;
    }
    if (out != nullptr) {
        *out = found->second;
    }
    return true;
}

bool GlyphCache::FindReady(uint16_t fontId, uint16_t size, uint16_t code, const GlyphInfo** out) {
    std::lock_guard guard(lock_);
    GlyphCacheEntry* entry = nullptr;
    if (!Find(fontId, size, code, &entry) || !entry->loaded || !entry->hasBitmap || !entry->uploaded) {
        return false;
    }
    if (out != nullptr) {
        *out = &entry->info;
    }
    return true;
}

bool GlyphCache::TakeIdleSlot(float width, float height, AtlasRect* outRect, int32_t* outPage) {
    std::lock_guard guard(lock_);
    for (GlyphCacheEntry* entry = idle_.head; entry != nullptr; entry = entry->next) {
        if (entry->info.bitmapWidth < width || entry->info.bitmapHeight < height) {
            continue;
        }
        if (outRect != nullptr) {
            *outRect = entry->rect;
        }
        if (outPage != nullptr) {
            *outPage = entry->info.page;
        }
        entry->idle = 0;
        Drop(idle_, entry);
        return true;
    }
    return false;
}

void GlyphCache::DropEntries(const std::vector<GlyphCacheEntry*>& entries) {
    std::lock_guard guard(lock_);
    for (GlyphCacheEntry* entry : entries) {
        entry->idle = 0;
        Drop(idle_, entry);
    }
}

void GlyphCache::CollectIdle(std::vector<GlyphCacheEntry*>* out) {
    std::lock_guard guard(lock_);
    for (GlyphCacheEntry* entry = idle_.head; entry != nullptr; entry = entry->next) {
        out->push_back(entry);
    }
}

void GlyphCache::CollectByFont(uint16_t fontId, std::vector<GlyphCacheEntry*>* out) {
    std::lock_guard guard(lock_);
    for (const List* list : {&active_, &idle_}) {
        for (GlyphCacheEntry* entry = list->head; entry != nullptr; entry = entry->next) {
            if (entry->fontId == fontId) {
                out->push_back(entry);
            }
        }
    }
}

void GlyphCache::CollectIdleByFont(uint16_t fontId, std::vector<GlyphCacheEntry*>* out) {
    std::lock_guard guard(lock_);
    for (GlyphCacheEntry* entry = idle_.head; entry != nullptr; entry = entry->next) {
        if (entry->fontId == fontId) {
            out->push_back(entry);
        }
    }
}

uint32_t GlyphCache::CountFree() {
    std::lock_guard guard(lock_);
    uint32_t count = 0;
    for (GlyphCacheEntry* entry = idle_.head; entry != nullptr; entry = entry->next) {
        ++count;
    }
    for (GlyphCacheEntry* entry = active_.head; entry != nullptr; entry = entry->next) {
        count += entry->pinCount == 0 ? 1 : 0;
    }
    return count;
}

uint32_t GlyphCache::CountEntries() {
    std::lock_guard guard(lock_);
    return static_cast<uint32_t>(map_.size());
}

void GlyphCache::Reserve(uint64_t keys) {
    std::lock_guard guard(lock_);
    map_.reserve(keys);
}

}  // namespace rk::font
