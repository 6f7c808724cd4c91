#include "engine/devtools/debug_draw/debug_mesh_group.h"

#include "engine/devtools/debug_draw/debug_mesh.h"

namespace rk::dbg {

DebugMeshGroup* DebugMeshGroup::Create(qel::fnd::IAllocator* allocator) {
    auto* group = new (allocator) DebugMeshGroup(allocator);  // on 32 bytes, as its matrix wants 16
    if (group == nullptr) return nullptr;
    group->AddRef();
    return group;
}

DebugMeshGroup::~DebugMeshGroup() {
    for (uint64_t i = meshes_.Count(); i-- > 0;) meshes_[i]->Release();
}

bool DebugMeshGroup::AddMesh(gfx::IDebugMesh* mesh) {
    if (mesh == nullptr || !meshes_.PushBack(mesh)) return false;
    mesh->AddRef();
    return true;
}

void DebugMeshGroup::Draw(gfx::IDebugDrawContext& context) const {
    for (const gfx::IDebugMesh* mesh : meshes_) mesh->Draw(context, transform);
}

}  // namespace rk::dbg
