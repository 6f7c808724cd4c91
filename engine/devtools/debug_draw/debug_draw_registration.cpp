#include "engine/devtools/debug_draw/debug_draw_registration.h"

#include <new>

#include "engine/devtools/debug_draw/debug_draw_context.h"
#include "engine/devtools/debug_draw/debug_mesh.h"
#include "engine/render/gfx/debug/debug_pipeline_set.h"
#include "engine/render/gfx/rendering_engine.h"

namespace rk::gfx {
namespace {

IDebugDrawContext* PlaceDebugDrawContext(void* memory, vadrel::PrimitiveRenderer* renderer) {
    return new (memory) DebugDrawContext(renderer);
}

IDebugMesh* MakeRegisteredDebugMesh(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) return nullptr;
    auto* mesh = new (allocator) DebugMesh(allocator);
    if (mesh != nullptr) mesh->AddRef();
    return mesh;
}

DebugPipelineSet* MakeRegisteredPipelineSet(RenderingEngine& engine) { return DebugPipelineSet::Create(engine); }

}  // namespace

void RegisterDebugDrawFactories(RenderingEngine& engine) {
    DebugDrawFactories factories;
    factories.makeContext = &PlaceDebugDrawContext;
    factories.contextSize = sizeof(DebugDrawContext);
    factories.makeMesh = &MakeRegisteredDebugMesh;
    factories.makePipelineSet = &MakeRegisteredPipelineSet;
    engine.GetDebugDraw().SetFactories(factories);
}

}  // namespace rk::gfx
