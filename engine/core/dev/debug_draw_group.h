#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::dev {

// One shape of the debug-draw service.
class DebugDrawPrimitive {
public:
    virtual ~DebugDrawPrimitive() = default;
    // Handed the group's value by ForEachPrimitive.
    virtual void Apply(uintptr_t value) = 0;
};

// Shapes drawn together under one transform (identity when made). The debug-draw service
// calls it with its lock held.
class DebugDrawGroup final : public fnd::ReferencedObject {
public:
    explicit DebugDrawGroup(qel::fnd::IAllocator* allocator = nullptr) noexcept;

    // Not owned.
    void AddPrimitive(DebugDrawPrimitive* primitive) { primitives_.push_back(primitive); }
    // Apply(value) on every primitive in the order they were added.
    void ForEachPrimitive(uintptr_t value);
    void SetTransform(const float matrix[16]);
    [[nodiscard]] const float* GetTransform() const { return transform_; }

private:
    std::vector<DebugDrawPrimitive*> primitives_;
    float transform_[16];
};

}  // namespace rk::dev
