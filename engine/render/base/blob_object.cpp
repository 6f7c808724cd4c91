#include "engine/render/base/blob_object.h"

#include <limits>

#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {

BlobObject* BlobObject::Create(uint64_t size) {
    if (size > std::numeric_limits<uint64_t>::max() - sizeof(BlobObject)) {
        return nullptr;
    }
    void* block = AllocateAligned(sizeof(BlobObject) + size, 16);
    if (block == nullptr) {
        return nullptr;
    }
    return new (block) BlobObject(size);
}

}  // namespace rk::vadrel
