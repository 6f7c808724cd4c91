#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/matrix.h"
#include "engine/core/object/referenced_object.h"
#include "engine/render/gfx/debug/debug_draw_interfaces.h"

namespace rk::dbg {

// Debug meshes (as the render integration's mesh factory makes them) drawn together under
// one transform in the views of its mask.
class DebugMeshGroup final : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kEveryView = 0xFFFFFFFFu;

    // Null when the allocator gives no memory.
    [[nodiscard]] static DebugMeshGroup* Create(qel::fnd::IAllocator* allocator);
    ~DebugMeshGroup() override;

    // Takes a reference on the mesh. False when there is no room.
    bool AddMesh(gfx::IDebugMesh* mesh);
    [[nodiscard]] const qel::ut::Array<gfx::IDebugMesh*>& GetMeshes() const { return meshes_; }
    // Every mesh in order under the group's transform.
    void Draw(gfx::IDebugDrawContext& context) const;
    [[nodiscard]] bool IsShownInView(uint32_t viewIndex) const { return (viewMask & (1u << (viewIndex % 32))) != 0; }

    qel::math::Matrix44 transform = qel::math::IdentityMatrix();
    uint8_t flag = 0;
    uint32_t viewMask = kEveryView;
    uint32_t drawFlags = 0;

private:
    explicit DebugMeshGroup(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator), meshes_(allocator) {}

    qel::ut::Array<gfx::IDebugMesh*> meshes_;
};

}  // namespace rk::dbg
