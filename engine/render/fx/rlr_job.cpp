#include "engine/render/fx/rlr_job.h"

#include <algorithm>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/hi_z_job.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/vadrel/frame/gaussian_blur.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"

namespace rk::vadrel {
namespace {

void RlrRelease(IRenderResource*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

IRenderResource* RlrHold(IRenderResource* object) {
    if (object != nullptr) object->AddRef();
    return object;
}

bool RlrInverse(const float source[16], float out[4][4]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, source, sizeof(m.m));
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(m, &inverse)) return false;
    std::memcpy(out, inverse.m, sizeof(inverse.m));
    return true;
}

TargetSize RlrLevelSize(TargetSize size, uint32_t level) {
    return {std::max(size.width >> level, 1u), std::max(size.height >> level, 1u)};
}

}  // namespace

RLRJob::~RLRJob() {
    RLRJob::OnFinalize();
    ReleaseWorkTexture();
    RlrRelease(pyramidView_);
}

void RLRJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    ray_ = MakePass(desc, "screen_space_reflection");
    resolve_ = MakePass(desc, "ssr_resolve");
    copy_ = MakePass(desc, "copy_color");
    MakeWorkTexture();
    if (desc.renderBuffers == nullptr || desc.device == nullptr) return;
    blur_ = new GaussianBlur(desc.renderBuffers);
    blur_->AddRef();
    if (!blur_->InitializeDefault(desc.device)) {
        blur_->Release();
        blur_ = nullptr;
    }
}

void RLRJob::OnFinalize() {
    ReleasePass(ray_);
    ReleasePass(resolve_);
    ReleasePass(copy_);
    if (blur_ != nullptr) blur_->Release();
    blur_ = nullptr;
}

void RLRJob::ReleaseWorkTexture() {
    for (uint32_t i = kLevels; i-- > 0;) {
        RlrRelease(levels_[i].reflectionTarget);
        RlrRelease(levels_[i].reflectionShader);
        RlrRelease(levels_[i].workTarget);
        RlrRelease(levels_[i].workShader);
    }
    RlrRelease(work_);
}

void RLRJob::MakeWorkTexture() {
    ReleaseWorkTexture();
    ImplGpu::RenderingDeviceGpu* device = setup_.device;
    const TargetSize output = SizeOf(kPostFinalTarget);
    if (device == nullptr || output.width == 0 || output.height == 0) return;
    TextureDesc desc;
    desc.surfaceFormat = kFormat;
    desc.width = output.width;
    desc.height = output.height;
    desc.mipLevels = kLevels;
    desc.bindFlags = kEngineBindShaderResource | kEngineBindRenderTarget;
    desc.debugName = "RLR";
    work_ = RlrHold(device->CreateRenderTarget(desc));
    if (work_ == nullptr) return;
    IRenderResource* reflections = Table() != nullptr ? Table()->Get(RenderTargetHandle(kReflectionTarget)) : nullptr;
    // A small output gives the reflection target fewer levels than the work texture: a view
    // of a level it does not have would be refused by the device.
    const auto* reflectionInfo = dynamic_cast<const ImplGpu::ViewObjectGpu*>(reflections);
    const uint32_t reflectionLevels = reflectionInfo != nullptr ? reflectionInfo->Info().mipLevels : 0;
    for (uint32_t i = 0; i < kLevels; ++i) {
        ViewDesc view;
        view.surfaceFormat = kFormat;
        view.kind = kDimensionTexture2D;
        view.mip = i;
        view.mipCount = 1;
        levels_[i].workShader = RlrHold(device->CreateTextureView(view, work_));
        levels_[i].workTarget = RlrHold(device->CreateRenderTargetView(view, work_));
        if (i == 0 || reflections == nullptr || i >= reflectionLevels) continue;
        levels_[i].reflectionShader = RlrHold(device->CreateTextureView(view, reflections));
        levels_[i].reflectionTarget = RlrHold(device->CreateRenderTargetView(view, reflections));
    }
}

void RLRJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxRLRParameter>(view).enable, CurrentViewMask::ForView(view.viewIndex));
}

IRenderResource* RLRJob::PyramidView(const RenderView& view) {
    RenderManagerBase* manager = view.manager != nullptr ? view.manager : setup_.manager;
    RenderScene* scene = manager != nullptr ? manager->FindScene(nullptr) : nullptr;
    const SCPostEffectResource* resource = scene != nullptr ? scene->Find<SCPostEffectResource>() : nullptr;
    IRenderResource* pyramid = resource != nullptr ? resource->GetSharedTexture() : nullptr;
    const HiZLayout layout = PlanHiZLayout(SizeOf(kPostFinalTarget).width, SizeOf(kPostFinalTarget).height);
    if (pyramid != pyramid_ || pyramidLevels_ != static_cast<uint32_t>(std::max(layout.levels, 0))) {
        RlrRelease(pyramidView_);
        pyramid_ = pyramid;
        pyramidLevels_ = static_cast<uint32_t>(std::max(layout.levels, 0));
        if (pyramid != nullptr && pyramidLevels_ != 0 && setup_.device != nullptr) {
            ViewDesc desc;
            desc.surfaceFormat = HiZJob::kPyramidFormat;
            desc.kind = kDimensionTexture2D;
            desc.mipCount = pyramidLevels_;
            pyramidView_ = RlrHold(setup_.device->CreateTextureView(desc, pyramid));
        }
    }
    return pyramidView_;
}

void ComputeRlrJitterOffset(const FxAntiAliasing& antiAliasing, const FxTAAParameter& taa, uint32_t frameCount,
                            float out[4]) {
    std::fill(out, out + 4, 0.0f);
    if (antiAliasing.aaType == FxAntiAliasing::AATYPE_TAA) TAAJob::GetJitterOffsets(frameCount, taa.jitterScale, out);
}

bool RLRJob::FillCamera(const RenderView& view, RlrPassConstants& constants) const {
    const FrameCamera& camera = CameraOf(view);
    if (!RlrInverse(camera.projection, constants.invProjection) || !RlrInverse(camera.view, constants.invView)) {
        return false;
    }
    const uint32_t frameCount = view.manager != nullptr ? view.manager->GetFrameCount() : 0;
    ComputeRlrJitterOffset(Fx<FxAntiAliasing>(view), Fx<FxTAAParameter>(view), frameCount, constants.jitterOffset);
    std::memcpy(constants.viewMatrix, camera.view, sizeof(constants.viewMatrix));
    std::memcpy(constants.projectionMatrix, camera.projection, sizeof(constants.projectionMatrix));
    return true;
}

void RLRJob::Copy(IRenderResource* source, IRenderResource* target, TargetSize size) const {
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr || copy_ == nullptr || source == nullptr || target == nullptr) return;
    context->SetMarker(" CopyColor::Render");
    RenderTargetSetDesc targets;
    targets.Set(target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(size.width, size.height);
    context->SetViewports(&viewport, 1);
    PostEffectBindings bindings;
    AddTexture(bindings, source, &kPostLinearClamp);
    (void)copy_->Draw(context, bindings, false);
}

void RLRJob::BuildBlurredLevels(TargetSize size) {
    drawnLevels_ = 0;
    for (uint32_t i = 1; i < kLevels; ++i) {
        const Level& level = levels_[i];
        if (level.reflectionShader == nullptr || level.reflectionTarget == nullptr) return;
        const TargetSize levelSize = RlrLevelSize(size, i);
        IRenderResource* source = i == 1 ? levels_[0].workShader : levels_[i - 1].reflectionShader;
        Copy(source, level.reflectionTarget, levelSize);
        if (blur_ != nullptr && level.workShader != nullptr && level.workTarget != nullptr) {
            (void)blur_->BlurVariantWithTargets(kBlurVariant, levelSize.width, levelSize.height,
                                                level.reflectionShader, level.reflectionTarget, level.workShader,
                                                level.workTarget);
        }
        drawnLevels_ = i;
    }
}

void RLRJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || ray_ == nullptr || resolve_ == nullptr ||
        levels_[0].workTarget == nullptr) {
        return;
    }
    IRenderResource* pyramid = PyramidView(view);
    RlrPassConstants constants;
    // Without the depth pyramid or a camera that can be inverted nothing is traced, and the
    // reflections keep what they held.
    if (pyramid == nullptr || !FillCamera(view, constants)) return;
    const HiZLayout layout = PlanHiZLayout(SizeOf(kPostFinalTarget).width, SizeOf(kPostFinalTarget).height);
    RlrSizes sizes;
    sizes.rays = SizeOf(kRayTarget);
    sizes.pyramid = {layout.width, layout.height};
    sizes.reflections = SizeOf(kReflectionTarget);
    sizes.view = ViewSizeOf(view);
    constants.rlr = ComputeRlrConstants(Fx<FxRLRParameter>(view), sizes);
    constants.pyramidLevels[0] = static_cast<float>(pyramidLevels_);
    context->SetMarker("RLR");
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    IRenderResource* depth = table->GetDepthStencilView(RenderTargetHandle(kDepthTarget));
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, depth, &kPostPointClamp);
    AddTexture(bindings, ViewOf(kGBuffer1), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kGBuffer3), &kPostLinearClamp);
    AddTexture(bindings, pyramid, &kPostPointClamp);
    (void)DrawInto(kRayTarget, ray_, bindings);

    AddTexture(bindings, ViewOf(table->GetMainColorIndex()), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kReflectionTarget), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kRayTarget), &kPostPointClamp);
    (void)DrawIntoTexture(levels_[0].workTarget, resolve_, bindings);

    const TargetSize workSize = SizeOf(kPostFinalTarget);
    IRenderResource* reflections = table->Get(RenderTargetHandle(kReflectionTarget));
    Copy(levels_[0].workShader, reflections, workSize);
    BuildBlurredLevels(table->GetSize(RenderTargetHandle(kReflectionTarget)));

    table->BindWithDepth(RenderTargetHandle(table->GetMainColorIndex()), RenderTargetHandle(0u), true);
    context->SetDepthTestEnable(true);
}

}  // namespace rk::vadrel
