#include "engine/core/dev/debug_draw_group.h"

#include <cstring>

namespace rk::dev {

DebugDrawGroup::DebugDrawGroup(qel::fnd::IAllocator* allocator) noexcept
    : ReferencedObject(allocator), transform_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

void DebugDrawGroup::ForEachPrimitive(uintptr_t value) {
    for (DebugDrawPrimitive* primitive : primitives_) {
        primitive->Apply(value);
    }
}

void DebugDrawGroup::SetTransform(const float matrix[16]) { std::memcpy(transform_, matrix, sizeof(transform_)); }

}  // namespace rk::dev
