#include "engine/render/fx/vignette_job.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/chromatic_aberration_job.h"

namespace rk::vadrel {
namespace {

constexpr float kVignetteDegrees = 3.14159265f / 180.0f;
constexpr uint32_t kVignetteDepthTarget = 1;

struct VignetteBlend {
    bool enabled;
    uint32_t source;
    uint32_t dest;
    bool sceneCopy;
};
constexpr VignetteBlend kVignetteBlends[5] = {
    {true, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha, false},
    {true, PostBlend::kSourceAlpha, PostBlend::kOne, false},
    {true, PostBlend::kZero, PostBlend::kSourceColor, false},
    {false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha, true},
    {false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha, true},
};

float VignetteReciprocal(float value) { return value != 0.0f && std::isfinite(1.0f / value) ? 1.0f / value : 0.0f; }

}  // namespace

int32_t VignettePassOfBlendMode(int32_t blendMode) {
    if (blendMode < 0 || blendMode > FxVignetteParameter::BLEND_MODE_OVERLAY) return -1;
    return blendMode <= FxVignetteParameter::BLEND_MODE_ADD ? 0 : blendMode - 1;
}

VignetteConstants ComputeVignetteConstants(const FxVignetteParameter& v, const FxDOFParameter& dof,
                                           TargetSize display, TargetSize view, float focusDepth,
                                           float lookAtDistance) {
    VignetteConstants k;
    const FxVfImageCircleParameter& circle = v.imageCircle;
    const FxVfDepthParameter& depth = v.depth;
    const float fx = display.width != 0 ? static_cast<float>(view.width) / static_cast<float>(display.width) : 0.0f;
    const float fy = display.height != 0 ? static_cast<float>(view.height) / static_cast<float>(display.height) : 0.0f;
    const float aspect = display.height != 0 ? static_cast<float>(display.width) / static_cast<float>(display.height)
                                             : 0.0f;
    const float rows[9][4] = {
        {v.color.x, v.color.y, v.color.z, v.opacity},
        {circle.centerX, circle.centerY, VignetteReciprocal(circle.scale * circle.scaleX),
         VignetteReciprocal(circle.scale * circle.scaleY)},
        {v.penumbraScale, v.intensity, depth.minPenumbraScale, depth.maxPenumbraScale},
        {depth.bokehScale, std::sin(circle.rotation * kVignetteDegrees), std::cos(circle.rotation * kVignetteDegrees),
         aspect},
        {focusDepth, depth.minOpacityScale, depth.maxOpacityScale, depth.minOpacityDist},
        {depth.maxOpacityDist, depth.minDofOpacityScale, depth.maxDofOpacityScale,
         static_cast<float>(v.gradationType)},
        {v.line.directionX, v.line.directionY, v.line.centerX, v.line.centerY},
        {std::sin(-v.line.rotation * kVignetteDegrees), std::cos(-v.line.rotation * kVignetteDegrees), 0.0f, 0.0f},
        {fx, fy, VignetteReciprocal(fx), VignetteReciprocal(fy)},
    };
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 4; ++c) k.vfParam[r][c] = rows[r][c];
    }
    if (dof.enableSWA) {
        const float swa[4] = {dof.swaFocus, dof.swaFocusRange, dof.swaNear, dof.swaFar};
        for (int c = 0; c < 4; ++c) k.vfDofParam[0][c] = swa[c];
    } else {
        const float focus = dof.useFocusLookAt ? lookAtDistance
                                               : (dof.foregroundBokehStartDepth + dof.backgroundBokehStartDepth) / 2.0f;
        k.vfDofParam[0][0] = focus;
        k.vfDofParam[0][1] = (dof.backgroundBokehStartDepth - dof.foregroundBokehStartDepth) / 2.0f;
        k.vfDofParam[0][2] = dof.foregroundBokehMaxDepth;
        k.vfDofParam[0][3] = dof.backgroundBokehMaxDepth;
    }
    k.vfDofParam[1][0] = dof.skyFocusDistance > 0.0f ? dof.skyFocusDistance : std::numeric_limits<float>::max();
    k.switches[0] = dof.enable && depth.enable ? 1.0f : 0.0f;
    k.switches[1] = dof.enableSWA ? 1.0f : 0.0f;
    return k;
}

VignetteJob::~VignetteJob() { VignetteJob::OnFinalize(); }

void VignetteJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    static constexpr const char* kShaders[kPassCount] = {"vignette_alphablend", "vignette_mul", "vignette_screen",
                                                         "vignette_overlay"};
    for (uint32_t i = 0; i < kPassCount; ++i) passes_[i] = MakePass(desc, kShaders[i]);
}

void VignetteJob::OnFinalize() {
    for (PostEffectDrawPass*& pass : passes_) ReleasePass(pass);
}

void VignetteJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxVignetteParameter>(view).enable, CurrentViewMask::ForView(view.viewIndex));
}

void VignetteJob::ExecuteImpl(RenderView& view) {
    const FxVignetteParameter& vignette = Fx<FxVignetteParameter>(view);
    const int32_t pass = VignettePassOfBlendMode(vignette.blendMode);
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (pass < 0 || passes_[pass] == nullptr || context == nullptr || table == nullptr) return;
    const VignetteBlend& blend = kVignetteBlends[vignette.blendMode];
    const bool antiAliased = Fx<FxAntiAliasing>(view).aaType != FxAntiAliasing::AATYPE_NONE;
    const uint32_t display = antiAliased ? kPostAntiAliasInputTarget : kPostFinalTarget;
    const uint32_t scratch = antiAliased ? kPostFinalTarget : kPostAntiAliasInputTarget;
    const TargetSize size = SizeOf(display);
    const TargetSize viewSize = ViewSizeOf(view);
    const TargetSize scissor = ScaledToTarget(view, size);
    if (blend.sceneCopy && !CopyDisplayRect(setup_, *table, display, scratch, viewSize)) return;
    VignetteConstants constants =
        ComputeVignetteConstants(vignette, Fx<FxDOFParameter>(view), size, viewSize, 0.0f, 0.0f);
    const uint32_t camera = view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0;
    const float n = view.frame.cameras[camera].nearDistance;
    const float f = view.frame.cameras[camera].farDistance;
    const float viewParam[4] = {n * f, f, n, n - f};
    std::copy(viewParam, viewParam + 4, constants.viewParam);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, ViewOf(scratch), &kPostLinearClamp);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kVignetteDepthTarget)), &kPostPointClamp);
    SetScissor(scissor.width, scissor.height);
    SetBlend(blend.enabled, blend.source, blend.dest);
    // The display image's alpha is never written; the mask stays for the jobs that follow.
    context->SetColorWriteMask(true, false);
    (void)DrawInto(display, passes_[pass], bindings);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
