#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::font {

// A free or used rectangle of a glyph atlas page; the atlas keeps them in an intrusive list
// through the links.
class AtlasRect final : public fnd::ReferencedObject {
public:
    struct Links {
        AtlasRect* next = nullptr;
        AtlasRect* prev = nullptr;
    };
    struct Rect {
        uint16_t x = 0;
        uint16_t y = 0;
        uint16_t width = 0;
        uint16_t height = 0;
    };

    // A counted rectangle from the allocator, links and rectangle zero; null without memory.
    [[nodiscard]] static AtlasRect* Create(qel::fnd::IAllocator* allocator);

    explicit AtlasRect(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}

    Links links;
    Rect rect;
};

}  // namespace rk::font
