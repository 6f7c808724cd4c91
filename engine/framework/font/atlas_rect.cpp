#include "engine/framework/font/atlas_rect.h"

#include "engine/core/memory/allocator.h"

namespace rk::font {

AtlasRect* AtlasRect::Create(qel::fnd::IAllocator* allocator) {
    void* storage = allocator != nullptr ? allocator->Alloc(sizeof(AtlasRect), 8) : nullptr;
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage, allocator, fnd::ReferencedObject::kSizeFromConstructor) AtlasRect(allocator);
}

}  // namespace rk::font
