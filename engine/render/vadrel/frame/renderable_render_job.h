#pragma once
#include <cstdint>

#include "engine/render/resource/frustum.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}
class RenderBufferSet;

// A camera seen through a reversed-depth projection (depth 1 at the near plane, 0 at the
// far one), for one draw call.
class RenderCameraProxy {
public:
    void SetFrom(const FrameCamera& camera);
    [[nodiscard]] const Matrix44& GetProjection() const { return projection_; }
    void CopyProjection(Matrix44& out) const { out = projection_; }
    [[nodiscard]] const FrameCamera* GetCamera() const { return camera_; }

private:
    Matrix44 projection_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const FrameCamera* camera_ = nullptr;
};

// What a renderable is drawn with.
struct RenderableDrawContext {
    ImplGpu::RenderingContextGpu* context;  // null when only joints are collected
    const RenderCameraProxy* camera;        // null when the camera entry has no camera
    uint32_t cameraIndex;
    void* listTable;
    uint64_t zero;
    const FrameCamera* cameras;
    RenderView* view;  // null when only joints are collected
};

// An engine renderable as the scene's renderable groups hold it.
class SceneRenderable {
public:
    virtual ~SceneRenderable() = default;
    virtual uint32_t CollectWaitJoints(const RenderableDrawContext& context, wolm::MTSimpleJobJoint** out) {
        (void)context;
        (void)out;
        return 0;
    }
    virtual void Render(const RenderableDrawContext& context) = 0;
};

// Draws one group of the scene's renderables with the view's camera.
class RenderableRenderJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kCurrentCamera = 0;
    static constexpr uint32_t kNoCamera = 0xFFFFFFFFu;
    using DrawCallback = void (*)(RenderBufferSet* buffers, ImplGpu::RenderingContextGpu* context);

    RenderableRenderJob(uint32_t group, uint32_t cameraMode, const char* name = nullptr)
        : group_(group), cameraMode_(cameraMode), name_(name) {}
    ~RenderableRenderJob() override;

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void ExecuteShared(RenderView& view) override;
    void Execute(RenderView& view) override;
    uint32_t CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) override;

    void SetCallbacks(DrawCallback before, DrawCallback after) {
        before_ = before;
        after_ = after;
    }
    // Holds the job.
    void SetInnerJob(RenderJobBase* job);
    [[nodiscard]] uint32_t GetGroup() const { return group_; }
    [[nodiscard]] const char* GetMarker() const { return name_; }

    // The record the renderables are drawn with; `proxy` receives the camera.
    [[nodiscard]] RenderableDrawContext MakeDrawContext(RenderView& view, ImplGpu::RenderingContextGpu* context,
                                                        RenderCameraProxy& proxy, bool withView) const;

private:
    template <class Visit>
    void ForEachRenderable(const RenderView& view, Visit visit) const;

    uint32_t group_;
    uint32_t cameraMode_;
    const char* name_;
    DrawCallback before_ = nullptr;
    DrawCallback after_ = nullptr;
    RenderJobBase* inner_ = nullptr;
};

// A placeholder in the job list where debug drawing goes; draws nothing.
class DebugDrawJob final : public WorldRenderJob {};

}  // namespace rk::vadrel
