#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::font {

// One cached glyph of the scalable font engine. The glyph cache fills it; until then every
// field is 0. The pools of the framework's font engine module make and recycle these.
class GlyphEntry final : public fnd::ReferencedObject {
public:
    explicit GlyphEntry(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}

    // The glyph cache's fields; their layout is the text system's.
    uint8_t fields[80] = {};
};
static_assert(sizeof(GlyphEntry) == 104);

}  // namespace rk::font
