#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/debug/debug_draw_interfaces.h"

namespace rk::vadrel {
class PrimitiveRenderer;
}

namespace rk::gfx {

class RenderingEngine;
struct RenderableDrawInfo;

// What the developer tools register so that the render integration can make debug
// drawing's objects: a drawing context placed in memory of `contextSize` bytes (aligned
// for any object) on the primitive renderer, a debug mesh on an allocator, and the
// pipeline set the contexts draw with. A missing factory makes nothing.
struct DebugDrawFactories {
    using ContextFactory = IDebugDrawContext* (*)(void* memory, vadrel::PrimitiveRenderer* renderer);
    using MeshFactory = IDebugMesh* (*)(qel::fnd::IAllocator* allocator);
    using PipelineSetFactory = DebugPipelineSet* (*)(RenderingEngine& engine);

    ContextFactory makeContext = nullptr;
    size_t contextSize = 0;
    MeshFactory makeMesh = nullptr;
    PipelineSetFactory makePipelineSet = nullptr;
};

// The rendering engine's side of debug drawing. While a client is registered, a renderable
// of the engine's overlay place draws each view: it makes a drawing context in its scratch
// memory, attaches it to the frame's rendering context, begins it on the view's camera,
// hands it to every client in order, flushes and detaches it. Without clients the frame
// is drawn as if debug drawing were not there.
class DebugDrawRegistry {
public:
    // The renderable draws in the overlay place, over the HUD, after the other overlays.
    static constexpr uint8_t kRenderList = 9;
    static constexpr uint8_t kSortKey = 0xFF;
    static constexpr const char* kRenderableName = "DebugDraw Renderable";

    explicit DebugDrawRegistry(RenderingEngine& engine);
    ~DebugDrawRegistry();
    DebugDrawRegistry(const DebugDrawRegistry&) = delete;
    DebugDrawRegistry& operator=(const DebugDrawRegistry&) = delete;

    // Replaces the factories; the pipeline set made by older ones goes.
    void SetFactories(const DebugDrawFactories& factories);
    [[nodiscard]] const DebugDrawFactories& GetFactories() const { return factories_; }

    // A debug mesh from the registered factory (one reference for the caller); null
    // without a factory or memory.
    [[nodiscard]] IDebugMesh* CreateMesh(qel::fnd::IAllocator* allocator) const;
    // The pipeline set, made by its factory on first use once the device exists; null
    // until then.
    [[nodiscard]] const DebugPipelineSet* GetPipelineSet();

    // Registered clients are called in the order they came, until removed (a client may
    // leave while it draws). False for a null client or one already there, or when the
    // graphics context has no overlay list.
    bool AddClient(DebugDrawClient* client);
    void RemoveClient(DebugDrawClient* client);
    [[nodiscard]] size_t GetClientCount() const { return clients_.size(); }

    // One view's debug drawing, with the draw state the renderable is handed.
    void Draw(const RenderableDrawInfo& info);
    // Lets the pipeline set go (before the device does).
    void Shutdown();

private:
    class DebugRenderable final : public gfnd::Renderable {
    public:
        explicit DebugRenderable(DebugDrawRegistry& owner) : owner_(owner) {}
        void Render(int32_t viewIndex, void* drawState) override;

    private:
        DebugDrawRegistry& owner_;
    };

    void ReleasePipelineSet();

    RenderingEngine& engine_;
    DebugDrawFactories factories_;
    DebugPipelineSet* pipelineSet_ = nullptr;
    std::vector<DebugDrawClient*> clients_;
    bool drawing_ = false;
    DebugRenderable renderable_;
    vadrel::ScratchAllocator scratch_;
};

}  // namespace rk::gfx
