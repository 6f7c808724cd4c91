#include "engine/render/gfx/debug/debug_draw_registry.h"

#include <algorithm>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/debug/debug_pipeline_set.h"
#include "engine/render/gfx/engine/engine_render_resources.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/rendering_engine.h"

namespace rk::gfx {
namespace {

// The scratch memory hands out what it is asked for: the context's size is rounded up to
// the alignment its members need.
constexpr size_t kDebugDrawContextAlignment = 16;
// Every view's pass draws the renderable; the pass bound to no view does not.
constexpr uint32_t kDebugDrawViewMask = ~gfnd::Renderable::kNoViewMaskBit;

size_t AlignedDebugContextSize(size_t size) {
    return (size + kDebugDrawContextAlignment - 1) / kDebugDrawContextAlignment * kDebugDrawContextAlignment;
}

}  // namespace

DebugDrawRegistry::DebugDrawRegistry(RenderingEngine& engine) : engine_(engine), renderable_(*this), scratch_(true) {
    renderable_.SetListIndex(kRenderList);
    renderable_.SetSortKey(kSortKey);
    renderable_.SetName(kRenderableName);
    renderable_.SetViewMask(kDebugDrawViewMask);
}

DebugDrawRegistry::~DebugDrawRegistry() {
    renderable_.Detach();
    ReleasePipelineSet();
}

void DebugDrawRegistry::SetFactories(const DebugDrawFactories& factories) {
    ReleasePipelineSet();
    factories_ = factories;
}

IDebugMesh* DebugDrawRegistry::CreateMesh(qel::fnd::IAllocator* allocator) const {
    return factories_.makeMesh != nullptr ? factories_.makeMesh(allocator) : nullptr;
}

const DebugPipelineSet* DebugDrawRegistry::GetPipelineSet() {
    if (pipelineSet_ == nullptr && factories_.makePipelineSet != nullptr && engine_.GetRenderingDevice() != nullptr) {
        pipelineSet_ = factories_.makePipelineSet(engine_);
        if (pipelineSet_ != nullptr) pipelineSet_->AddRef();
    }
    return pipelineSet_;
}

bool DebugDrawRegistry::AddClient(DebugDrawClient* client) {
    if (client == nullptr || std::find(clients_.begin(), clients_.end(), client) != clients_.end()) return false;
    if (renderable_.GetGroup() == nullptr) {
        gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance();
        if (graphics == nullptr || !graphics->AddRenderable(&renderable_)) return false;
    }
    clients_.push_back(client);
    return true;
}

void DebugDrawRegistry::RemoveClient(DebugDrawClient* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    // Without clients the overlay place is as it was before the first came. While the
    // overlay list is being drawn it must not change: the renderable then stays, drawing
    // nothing, until a client leaves outside a frame.
    if (clients_.empty() && !drawing_) renderable_.Detach();
}

void DebugDrawRegistry::Draw(const RenderableDrawInfo& info) {
    if (clients_.empty() || info.context == nullptr || factories_.makeContext == nullptr ||
        factories_.contextSize == 0) {
        return;
    }
    EngineRenderResources* resources = engine_.GetResources();
    vadrel::PrimitiveRenderer* renderer = resources != nullptr ? resources->GetPrimitiveRenderer() : nullptr;
    if (renderer == nullptr) return;
    const DebugPipelineSet* set = GetPipelineSet();
    void* memory = scratch_.Allocate(AlignedDebugContextSize(factories_.contextSize));
    IDebugDrawContext* context = memory != nullptr ? factories_.makeContext(memory, renderer) : nullptr;
    if (context != nullptr) {
        context->SetPipelineSet(set);
        context->Attach(info.context);
        context->BeginWorld(info.view, info.projection);
        // A client may leave while it draws: walk a copy.
        const std::vector<DebugDrawClient*> clients = clients_;
        drawing_ = true;
        for (DebugDrawClient* client : clients) client->DrawDebug(*context, info.viewIndex);
        drawing_ = false;
        context->Flush();
        context->Detach();
        // The memory is the scratch's: only the object ends here.
        context->~IDebugDrawContext();
    }
    scratch_.Reset();
}

void DebugDrawRegistry::Shutdown() { ReleasePipelineSet(); }

void DebugDrawRegistry::ReleasePipelineSet() {
    if (pipelineSet_ != nullptr) pipelineSet_->Release();
    pipelineSet_ = nullptr;
}

void DebugDrawRegistry::DebugRenderable::Render(int32_t viewIndex, void* drawState) {
    (void)viewIndex;
    if (drawState != nullptr) owner_.Draw(*static_cast<const RenderableDrawInfo*>(drawState));
}

}  // namespace rk::gfx
