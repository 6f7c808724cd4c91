#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "platform/os/critical_section.h"

namespace rk::font {

class FreeRectNode;
class GlyphEntryPool;

// The record pools the scalable font engine's glyph cache and glyph atlas draw from: glyph
// entries (through the entry pool) and atlas rectangles. The text system adds the taking,
// returning and pre-filling operations on these fields.
class GlyphCachePool final : public fnd::ReferencedObject {
public:
    // The allocator must not be null.
    explicit GlyphCachePool(qel::fnd::IAllocator* allocator);
    ~GlyphCachePool() override;

    [[nodiscard]] GlyphEntryPool* GetEntryPool() const { return entryPool_; }
    [[nodiscard]] uint64_t GetFreeRectCount() const { return freeRects_.Count(); }
    [[nodiscard]] uint64_t GetRectsOut() const { return rectsOut_; }

private:
    GlyphEntryPool* entryPool_ = nullptr;
    qel::ut::Array<FreeRectNode*> freeRects_;
    uint64_t rectsOut_ = 0;
    platform::os::CriticalSection lock_;
};

}  // namespace rk::font
