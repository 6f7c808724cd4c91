#include "engine/render/vadrel/frame/pass_presets.h"

#include "engine/render/base/render_state_key.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kPassPresetsSourceAlpha = 2;
constexpr uint32_t kPassPresetsInverseSourceAlpha = 4;
constexpr uint32_t kPassPresetsOne = 1;
constexpr uint32_t kPassPresetsAdd = 0;
constexpr uint32_t kPassPresetsCullClockwiseFront = 2;
constexpr uint32_t kAntiAliasingTemporal = 1;
constexpr uint32_t kPassPresetsZero = 0;
constexpr uint32_t kSeparateTransparentTarget = 8;
constexpr uint64_t kForcedBlendBits[2] = {0x210800, 0};

struct PresetTargets {
    ImplGpu::RenderingContextGpu* context;
    RenderTargetTable* table;
};

PresetTargets TargetsOf(const RenderView& view) {
    RenderManagerBase* manager = view.manager;
    if (manager == nullptr) return {nullptr, nullptr};
    RenderBufferSet* buffers = manager->GetRenderBuffers();
    return {manager->GetRenderingContext(), buffers != nullptr ? &buffers->GetTable() : nullptr};
}

RenderTargetHandle ViewColor(const RenderView& view) {
    return RenderTargetHandle(view.outputColorIndex == RenderView::kNoOutputIndex ? 0u : view.outputColorIndex);
}

void Apply(const PresetTargets& targets, const PassPreset& preset) {
    ImplGpu::RenderingContextGpu* context = targets.context;
    if (context == nullptr) return;
    context->SetBlend(preset.blend, preset.blendSource, preset.blendDestination, preset.blendOperation);
    context->SetCullMode(preset.cullMode);
    context->SetDepthTestEnable(true);
    context->SetDepthWriteEnable(preset.depthWrite);
    context->SetDepthFunction(preset.depthFunction);
    context->SetSolidFill(true);
}

void SetCameraViewport(const PresetTargets& targets, const RenderView& view, uint32_t camera) {
    if (targets.context == nullptr) return;
    const FrameCamera& entry = view.frame.cameras[camera < ViewFrameData::kMaxCameras ? camera : 0];
    const Viewport viewport(entry.values[0], entry.values[1]);
    targets.context->SetViewports(&viewport, 1);
}

PassPreset Opaque() { return {false, kPassPresetsSourceAlpha, kPassPresetsInverseSourceAlpha, kPassPresetsAdd, kPassPresetsCullClockwiseFront, true, GetDepthTestFunction()}; }
PassPreset Blended() { return {true, kPassPresetsSourceAlpha, kPassPresetsInverseSourceAlpha, kPassPresetsAdd, kPassPresetsCullClockwiseFront, false, GetDepthTestFunction()}; }

void BindViewColor(const PresetTargets& targets, const RenderView& view) {
    if (targets.table != nullptr) targets.table->BindWithDepth(ViewColor(view), RenderTargetHandle(0u), true);
}

}  // namespace

RenderTargetHandle GetAntiAliasedColorTarget(const RenderView& view) {
    const bool upscaled = view.fx != nullptr && view.fx->GetSwitches().antiAliasingType == kAntiAliasingTemporal &&
                          view.fx->GetSwitches().taaEnableUpscaling;
    return RenderTargetHandle(upscaled ? kUpscaledColorTarget : kAntiAliasedColorTarget);
}

PassPreset SkyOpaquePreset(const RenderView& view) {
    PassPreset preset = Opaque();
    if (view.fx != nullptr && view.fx->GetSwitches().atmosphereEnable) preset.depthFunction = kDepthGreater;
    return preset;
}

void SetupSkyOpaquePass(RenderView& view) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, SkyOpaquePreset(view));
    BindViewColor(targets, view);
}

void SetupSkyTransparentPass(RenderView& view) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, Blended());
    BindViewColor(targets, view);
}

void SetupTransparentPass(RenderView& view) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, Blended());
    BindViewColor(targets, view);
    SetCameraViewport(targets, view, 0);
    if (targets.context == nullptr) return;
    targets.context->SetBlendSeparate(true, kPassPresetsSourceAlpha, kPassPresetsInverseSourceAlpha, kPassPresetsAdd, kPassPresetsOne, kPassPresetsInverseSourceAlpha, kPassPresetsAdd);
    targets.context->SetStateOverride(true, kForcedBlendBits);
}

void EndTransparentPass(RenderView& view) {
    const PresetTargets targets = TargetsOf(view);
    if (targets.context != nullptr) targets.context->SetStateOverride(false, kForcedBlendBits);
}

void SetupSeparateTransparentPass(RenderView& view) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, Blended());
    if (targets.context != nullptr) {
        targets.context->SetBlendSeparate(true, kPassPresetsSourceAlpha, kPassPresetsInverseSourceAlpha, kPassPresetsAdd,
                                          kPassPresetsZero, kPassPresetsInverseSourceAlpha, kPassPresetsAdd);
        targets.context->SetStateOverride(true, kForcedBlendBits);
    }
    const bool depthOfField = view.fx != nullptr && view.fx->GetSwitches().dofEnable;
    if (targets.table != nullptr) {
        const RenderTargetHandle colour = depthOfField ? RenderTargetHandle(kSeparateTransparentTarget) : ViewColor(view);
        targets.table->BindWithDepth(colour, RenderTargetHandle(0u), true);
    }
    SetCameraViewport(targets, view, 0);
}

void EndSeparateTransparentPass(RenderView& view) { BindViewColor(TargetsOf(view), view); }

void SetupAfterPostEffectOpaquePass(RenderView& view, uint32_t camera) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, Opaque());
    if (targets.table != nullptr) {
        targets.table->BindWithDepth(GetAntiAliasedColorTarget(view), RenderTargetHandle(0u), true);
    }
    SetCameraViewport(targets, view, camera);
}

void SetupAfterPostEffectTransparentPass(RenderView& view, uint32_t camera) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, Blended());
    if (targets.table != nullptr) {
        targets.table->BindWithDepth(GetAntiAliasedColorTarget(view), RenderTargetHandle(0u), true);
    }
    SetCameraViewport(targets, view, camera);
}

void SetupDepthOnlyPass(RenderView& view, uint32_t camera) {
    const PresetTargets targets = TargetsOf(view);
    Apply(targets, Opaque());
    if (targets.table != nullptr) {
        targets.table->ClearDepthStencil(RenderTargetHandle(0u), IsReverseDepth());
        targets.table->BindDepthOnly(RenderTargetHandle(0u), true);
    }
    SetCameraViewport(targets, view, camera);
}

}  // namespace rk::vadrel
