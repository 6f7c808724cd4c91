#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/matrix.h"
#include "engine/core/object/referenced_object.h"

namespace rk::gfx {
class DebugDrawContext;
class DebugMesh;
}  // namespace rk::gfx

namespace rk::dbg {

// Debug meshes drawn together under one transform in the views of its mask.
class DebugMeshGroup final : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kEveryView = 0xFFFFFFFFu;

    // Null when the allocator gives no memory.
    [[nodiscard]] static DebugMeshGroup* Create(qel::fnd::IAllocator* allocator);
    ~DebugMeshGroup() override;

    // Takes a reference on the mesh. False when there is no room.
    bool AddMesh(gfx::DebugMesh* mesh);
    [[nodiscard]] const qel::ut::Array<gfx::DebugMesh*>& GetMeshes() const { return meshes_; }
    // Every mesh in order under the group's transform.
    void Draw(gfx::DebugDrawContext& context) const;
    [[nodiscard]] bool IsShownInView(uint32_t viewIndex) const { return (viewMask & (1u << (viewIndex % 32))) != 0; }

    qel::math::Matrix44 transform = qel::math::IdentityMatrix();
    uint8_t flag = 0;
    uint32_t viewMask = kEveryView;
    uint32_t drawFlags = 0;

private:
    explicit DebugMeshGroup(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator), meshes_(allocator) {}

    qel::ut::Array<gfx::DebugMesh*> meshes_;
};

}  // namespace rk::dbg
