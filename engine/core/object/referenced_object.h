#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/object/base_object.h"

namespace rk::fnd {

// Adds an intrusive, atomic reference count. Only objects that own their storage are
// counted: the allocation size is 0 for placed objects (counting off, never deleted by
// `Release`), the byte size given to the allocating operator new, or 0xFFFFFFFF when the
// constructor was handed the allocator.
class ReferencedObject : public BaseObject {
public:
    static constexpr uint32_t kSizeFromConstructor = 0xFFFFFFFFu;

    ReferencedObject() noexcept;
    // A non-null allocator makes the object counted and is recorded as its storage's
    // owner; null leaves what the operator new recorded.
    explicit ReferencedObject(qel::fnd::IAllocator* allocator) noexcept;
    ~ReferencedObject() override;

    void AddRef() noexcept {
        if (allocationSize_ != 0) {
            refCount_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // Drops one reference; the step from 1 to 0 deletes the object through its
    // allocator. Callers test for null themselves.
    void Release() noexcept;

    [[nodiscard]] uint32_t GetReferenceCount() const {
        return refCount_.load(std::memory_order_relaxed);
    }
    [[nodiscard]] uint32_t GetAllocationSize() const { return allocationSize_; }
    [[nodiscard]] bool IsCounted() const { return allocationSize_ != 0; }

protected:
    // The rule every constructor with an allocator argument applies after the count is
    // set up.
    void AdoptAllocator(qel::fnd::IAllocator* allocator) noexcept;

private:
    uint32_t allocationSize_;
    std::atomic<uint32_t> refCount_;
};

// Releases entries count-1 down to 0; every entry must be non-null.
void ReleaseObjectArray(ReferencedObject* const* objects, uint32_t count) noexcept;

}  // namespace rk::fnd
