#include "engine/framework/font/free_rect_node.h"

#include "engine/core/memory/allocator.h"

namespace rk::font {

FreeRectNode* FreeRectNode::Create(qel::fnd::IAllocator* allocator) {
    void* storage = allocator != nullptr ? allocator->Alloc(sizeof(FreeRectNode), 8) : nullptr;
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage, allocator, fnd::ReferencedObject::kSizeFromConstructor) FreeRectNode(allocator);
}

}  // namespace rk::font
