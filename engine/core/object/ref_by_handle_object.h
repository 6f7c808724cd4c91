#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

// Adds the 32-bit handle through which other code reaches the object without holding a
// pointer: 0 until a handle table registers the object, then generation << 16 | slot.
class RefByHandleObject : public ReferencedObject {
public:
    RefByHandleObject() noexcept = default;
    explicit RefByHandleObject(qel::fnd::IAllocator* allocator) noexcept
        : ReferencedObject(allocator) {}

    [[nodiscard]] uint32_t GetHandle() const { return handle_; }
    // Written by the handle table when it registers or re-registers the object.
    void SetHandle(uint32_t handle) { handle_ = handle; }

private:
    uint32_t handle_ = 0;
};

}  // namespace rk::fnd
