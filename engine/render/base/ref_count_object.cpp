#include "engine/render/base/ref_count_object.h"

#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {

void* RefCountObject::operator new(std::size_t size) noexcept { return Allocate(size); }

void* RefCountObject::operator new(std::size_t size, std::align_val_t alignment) noexcept {
    return AllocateAligned(size, static_cast<uint64_t>(alignment));
}

void RefCountObject::operator delete(void* block) noexcept { Free(block); }

void RefCountObject::Release() noexcept {
    uint32_t count = refCount_.load(std::memory_order_acquire);
    for (;;) {
        if (count == 1) {
            DestroyThis();
            return;
        }
        if (refCount_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
            return;
        }
    }
}

bool RefCountObject::DropReferenceIfShared() noexcept {
    uint32_t count = refCount_.load(std::memory_order_acquire);
    while (count > 1) {
        if (refCount_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
            return true;
        }
    }
    return false;
}

void RefCountObject::DestroyThis() {
    if (RefCountObject* owner = GetMemoryOwner()) {
        owner->AddRef();
        DeleteThis(false);
        owner->Release();
    } else {
        DeleteThis(true);
    }
}

void RefCountObject::DeleteThis(bool freeMemory) {
    if (freeMemory) {
        delete this;
    } else {
        this->~RefCountObject();
    }
}

}  // namespace rk::vadrel
