#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

// The two most recent frames' camera matrices of a view; right after a reset both slots
// hold the same camera.
struct CameraHistory {
    bool resetPending = true;
    uint8_t currentSlot = 0;
    uint32_t framesSinceReset = 0;
    float view[2][16] = {};
    float projection[2][16] = {};
    uint32_t values[2][2] = {};
};

struct ViewSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Renders one view: binds a scene (by name) to a rendering pipeline and keeps the view's
// FX parameter set, render view and camera history.
class ViewRenderer : public RefCountObject {
public:
    ViewRenderer(const char* name, RenderManagerBase* manager, uint8_t order = 0);
    ~ViewRenderer() override;

    virtual void PushParameters(RenderManagerBase* manager);
    virtual void PopParameters(RenderManagerBase* manager);
    [[nodiscard]] virtual bool CanRender(const ViewFrameData& frame) {
        (void)frame;
        return true;
    }
    virtual void OnBeginView(const ViewFrameData& frame) { (void)frame; }
    virtual void OnAfterRender(const ViewFrameData& frame) { (void)frame; }

    void Setup();
    // Leaves the old scene (when listed) and joins the new one (when listed).
    void SetScene(const char* name);
    void SetRenderingPipeline(RenderingPipeline* pipeline);
    void SetupPipelineJobs();
    void ReleasePipelineJobs();
    bool BeginFrame();
    // False when the view sits this frame out.
    bool BuildFrame(const ViewFrameData& frame);
    void FinishViewFrame(const ViewFrameData& frame);

    [[nodiscard]] RenderScene* GetScene() const;
    [[nodiscard]] NameSymbolEntry* GetName() const { return name_; }
    [[nodiscard]] NameSymbolEntry* GetSceneName() const { return sceneName_; }
    [[nodiscard]] RenderingPipeline* GetPipeline() const { return pipeline_; }
    [[nodiscard]] RenderManagerBase* GetManager() const { return manager_; }
    // The view's FX parameter set, made by the render manager's set factory at the first
    // set-up; null before, or when the manager has no factory.
    [[nodiscard]] FxParameterReader* GetFxParameters() const { return fx_.get(); }
    // Whether the set made at the first set-up gets its change handlers (on by default).
    void SetFxChangeHandling(bool on) { fxChangeHandling_ = on; }
    [[nodiscard]] RenderView& GetRenderView() { return view_; }
    [[nodiscard]] const CameraHistory& GetCameraHistory() const { return history_; }
    void SetCameraIndex(uint32_t index) { cameraIndex_ = index; }
    // The frame camera whose matrices the history keeps.
    [[nodiscard]] uint32_t GetCameraIndex() const { return cameraIndex_; }
    [[nodiscard]] uint8_t GetOrder() const { return order_; }
    [[nodiscard]] bool IsActive() const { return active_; }
    void SetSizes(ViewSize view, ViewSize render) {
        viewSize_ = view;
        renderSize_ = render;
    }
    [[nodiscard]] ViewSize GetViewSize() const { return viewSize_; }
    [[nodiscard]] ViewSize GetRenderSize() const { return renderSize_; }

protected:
    void BeginView(const ViewFrameData& frame);
    void AfterRender(const ViewFrameData& frame);

private:
    void EnsureFxParameters();

    RenderManagerBase* manager_;
    NameSymbolEntry* name_;
    NameSymbolEntry* sceneName_ = nullptr;
    RenderingPipeline* pipeline_ = nullptr;
    RenderView view_;
    ViewSize viewSize_;
    ViewSize renderSize_;
    std::unique_ptr<FxParameterReader> fx_;
    bool fxChangeHandling_ = true;
    uint8_t order_;
    bool setUp_ = false;
    CameraHistory history_;
    uint32_t cameraIndex_ = 0;
    bool active_ = false;
};

}  // namespace rk::vadrel
