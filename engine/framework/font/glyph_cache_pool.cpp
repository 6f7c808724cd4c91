#include "engine/framework/font/glyph_cache_pool.h"

#include "engine/framework/font/free_rect_node.h"
#include "engine/framework/font/glyph_entry_pool.h"

namespace rk::font {

GlyphCachePool::GlyphCachePool(qel::fnd::IAllocator* allocator)
    : fnd::ReferencedObject(allocator), freeRects_(allocator) {
    entryPool_ = new (allocator) GlyphEntryPool(allocator);
    if (entryPool_ != nullptr) {
        entryPool_->AddRef();
    }
}

GlyphCachePool::~GlyphCachePool() {
    lock_.Enter();
    for (FreeRectNode* rect : freeRects_) {
        rect->Release();
    }
    freeRects_.Clear();
    lock_.Leave();
    // Rectangles still out belong to the atlas pages, which give them back as they go.
    if (entryPool_ != nullptr) {
        entryPool_->Release();
    }
}

}  // namespace rk::font
