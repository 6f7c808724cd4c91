#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

ReferencedObject::ReferencedObject() noexcept
    : allocationSize_(TakeRecordedSizeWord(this)), refCount_(0) {}

ReferencedObject::ReferencedObject(qel::fnd::IAllocator* allocator) noexcept
    : ReferencedObject() {
    AdoptAllocator(allocator);
}

ReferencedObject::~ReferencedObject() = default;

void ReferencedObject::AdoptAllocator(qel::fnd::IAllocator* allocator) noexcept {
    if (allocator != nullptr) {
        SetAllocator(allocator);
        allocationSize_ = kSizeFromConstructor;
    }
}

void ReferencedObject::Release() noexcept {
    if (allocationSize_ == 0) {
        return;
    }
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        DeleteObject(kDeleteFree);
    }
}

void ReleaseObjectArray(ReferencedObject* const* objects, uint32_t count) noexcept {
    for (uint32_t i = count; i > 0; --i) {
        objects[i - 1]->Release();
    }
}

}  // namespace rk::fnd
