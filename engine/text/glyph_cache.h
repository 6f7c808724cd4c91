#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/framework/font/glyph_cache_entry.h"

namespace rk::font {

class GlyphEntryPool;

// font id << 32 | pixel size << 16 | code unit.
[[nodiscard]] constexpr uint64_t MakeGlyphKey(uint16_t fontId, uint16_t size, uint16_t code) {
    return static_cast<uint64_t>(fontId) << 32 | static_cast<uint64_t>(size) << 16 | code;
}

// Every glyph the scalable fonts were asked for, keyed by font, pixel size and code unit.
// Pinned glyphs (and fresh ones) sit in the active list; a glyph with a bitmap whose last pin
// goes turns idle, keeps its atlas place and is the first to give it away.
class GlyphCache {
public:
    explicit GlyphCache(GlyphEntryPool* pool);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    GlyphCacheEntry* Pin(uint16_t fontId, uint16_t size, uint16_t code);
    void Unpin(uint16_t fontId, uint16_t size, uint16_t code);
    bool Find(uint16_t fontId, uint16_t size, uint16_t code, GlyphCacheEntry** out = nullptr);
    bool FindReady(uint16_t fontId, uint16_t size, uint16_t code, const GlyphInfo** out);
    GlyphCacheEntry* Obtain(uint16_t fontId, uint16_t size, uint16_t code);
    // Hands over the atlas place of the oldest idle glyph at least width x height.
    bool TakeIdleSlot(float width, float height, AtlasRect* outRect, int32_t* outPage);
    void DropEntries(const std::vector<GlyphCacheEntry*>& entries);
    void CollectIdle(std::vector<GlyphCacheEntry*>* out);
    void CollectByFont(uint16_t fontId, std::vector<GlyphCacheEntry*>* out);
    void CollectIdleByFont(uint16_t fontId, std::vector<GlyphCacheEntry*>* out);
    [[nodiscard]] uint32_t CountFree();
    [[nodiscard]] uint32_t CountEntries();
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }
    void Reserve(uint64_t keys);

    [[nodiscard]] static bool IsReady(const GlyphCacheEntry& entry) { return entry.loaded && entry.hasBitmap; }

private:
    struct List {
        GlyphCacheEntry* head = nullptr;
        GlyphCacheEntry* tail = nullptr;
    };
    static void PushBack(List& list, GlyphCacheEntry* entry);
    static void Unlink(List& list, GlyphCacheEntry* entry);
    GlyphCacheEntry* Create(uint64_t key, uint16_t fontId, uint16_t size, uint16_t code);
    void Drop(List& list, GlyphCacheEntry* entry);

    GlyphEntryPool* pool_;
    std::unordered_map<uint64_t, GlyphCacheEntry*> map_;
    List active_;
    List idle_;
    std::recursive_mutex lock_;
};

// Pins a glyph for the scope's life so that it cannot be dropped while it is filled.
class ScopedGlyphPin {
public:
    ScopedGlyphPin(GlyphCache& cache, uint16_t fontId, uint16_t size, uint16_t code)
        : cache_(cache), fontId_(fontId), size_(size), code_(code), entry_(cache.Pin(fontId, size, code)) {}
    ~ScopedGlyphPin() { cache_.Unpin(fontId_, size_, code_); }
    ScopedGlyphPin(const ScopedGlyphPin&) = delete;
    ScopedGlyphPin& operator=(const ScopedGlyphPin&) = delete;
    [[nodiscard]] GlyphCacheEntry* GetEntry() const { return entry_; }

private:
    GlyphCache& cache_;
    uint16_t fontId_;
    uint16_t size_;
    uint16_t code_;
    GlyphCacheEntry* entry_;
};

}  // namespace rk::font
