#include "engine/render/gfx/pipeline/main_pipeline_layout.h"

#include <cstddef>
#include <iterator>

namespace rk::gfx {
namespace {

constexpr const char* kRenderable = "RenderableRenderJob";
constexpr const char* kCallback = "CallbackJob";
constexpr const char* kModel = "DefaultModelRenderJob";

constexpr RenderableInsertionPoint kInsertionPoints[] = {
    {1, "Before3D Renderable"},       {2, "BeforeWorld Renderable"}, {3, "AfterWorldOpaque Renderable"},
    {4, "AfterWorldTrans Renderable"}, {5, "AfterPostEffect Renderable"}, {6, "BeforeHUD Renderable"},
    {7, "HUD Renderable"},            {8, "AfterHUD Renderable"},    {9, "EngineOverlay Renderable"},
};

constexpr MainPipelineJobSlot kJobs[] = {
    {"DebugDrawJob", "", 0, false},
    {kCallback, "ClearFrameTargets", 0, false},
    {"ShadowMapRenderJob", "", 0, false},
    {kRenderable, "Before3D Renderable", 1, true},
    {kCallback, "DrawTerrain", 0, false},
    {kRenderable, "BeforeWorld Renderable", 2, true},
    {"DefaultDeferredRenderJob", "", 0, false},
    {kCallback, "ResetViewport", 0, false},
    {kModel, "SkyOpPt", 0, false},
    {kRenderable, "AfterWorldOpaque Renderable", 3, true},
    {kModel, "SkyTr", 0, false},
    {"FrameBufferCaptureJob", "", 0, false},
    {kModel, "Transparent", 0, false},
    {kModel, "Force Transparent", 0, false},
    {kModel, "Separate Transparent", 0, false},
    {"Cloud", "", 0, false},
    {"ScatteringSky", "", 0, false},
    {kRenderable, "AfterWorldTrans Renderable", 4, true},
    {"PostEffectPipelineJob", "", 0, false},
    {kModel, "AfterPostEffectOpPt", 0, false},
    {kModel, "AfterPostEffectTr", 0, false},
    {kRenderable, "AfterPostEffect Renderable", 5, true},
    {"TemporalUpscalerJob", "", 0, false},
    {kCallback, "BeginOverlayTargets", 0, false},
    {kRenderable, "BeforeHUD Renderable", 6, true},
    {kRenderable, "HUD Renderable", 7, true},
    {kRenderable, "AfterHUD Renderable", 8, true},
    {kRenderable, "EngineOverlay Renderable", 9, true},
    {"RenderDebugScreenJob", "", 0, false},
    {kRenderable, "BeforeHUD Renderable", 6, false},
    {kRenderable, "HUD Renderable", 7, false},
    {kRenderable, "AfterHUD Renderable", 8, false},
    {kRenderable, "EngineOverlay Renderable", 9, false},
    {"ColorAccessibilityFiltereJob", "", 0, false},
    {"OcclusionCullingViewJob", "", 0, false},
};

}  // namespace

std::span<const MainPipelineJobSlot> MainPipelineLayout::Jobs() { return kJobs; }

std::span<const RenderableInsertionPoint> MainPipelineLayout::InsertionPoints() { return kInsertionPoints; }

int32_t MainPipelineLayout::FindRenderableJob(uint32_t group, bool currentView) {
    if (group < kFirstInsertionGroup || group > kLastInsertionGroup) {
        return kNoJob;
    }
    for (size_t i = 0; i < std::size(kJobs); ++i) {
        if (kJobs[i].renderableGroup == group && kJobs[i].currentView == currentView) {
            return static_cast<int32_t>(i);
        }
    }
    return kNoJob;
}

}  // namespace rk::gfx
