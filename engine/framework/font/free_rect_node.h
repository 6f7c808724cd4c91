#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/font/atlas_rect.h"

namespace rk::font {

// A node of a page's free-rectangle list; the pool makes and recycles them, the packer keeps
// them in an intrusive list through the links.
class FreeRectNode final : public fnd::ReferencedObject {
public:
    struct Links {
        FreeRectNode* next = nullptr;
        FreeRectNode* prev = nullptr;
    };

    // A counted node from the allocator, links and rectangle zero; null without memory.
    [[nodiscard]] static FreeRectNode* Create(qel::fnd::IAllocator* allocator);

    explicit FreeRectNode(qel::fnd::IAllocator* allocator) : fnd::ReferencedObject(allocator) {}

    Links links;
    AtlasRect rect;
};

}  // namespace rk::font
