#include "engine/render/fx/hi_z_job.h"

#include <algorithm>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kHiZDepthTarget = 1;

// The smallest n with 2^n >= value (0 below 2).
int32_t HiZLevelsOver(uint32_t value) {
    int32_t n = 0;
    while (n < 31 && (1u << n) < value) ++n;
    return value < 2 ? 0 : n;
}

void HiZRelease(IRenderResource*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

HiZLayout PlanHiZLayout(uint32_t outputWidth, uint32_t outputHeight) {
    HiZLayout layout;
    const uint32_t w0 = outputWidth / 2;
    const uint32_t h0 = outputHeight / 2;
    const int32_t lx = HiZLevelsOver(w0);
    const int32_t ly = HiZLevelsOver(h0);
    layout.levels = std::min<int32_t>(std::max(lx, ly), HiZJob::kMaxLevels);
    layout.width = 1u << lx;
    layout.height = 1u << ly;
    layout.usedX = static_cast<float>(w0) / static_cast<float>(layout.width);
    layout.usedY = static_cast<float>(h0) / static_cast<float>(layout.height);
    return layout;
}

HiZJob::~HiZJob() {
    ReleasePyramid();
    HiZJob::OnFinalize();
}

void HiZJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    pass_ = MakePass(desc, "hierarchical_z");
    MakePyramid();
}

void HiZJob::OnFinalize() { ReleasePass(pass_); }

void HiZJob::ReleasePyramid() {
    for (uint32_t i = kMaxLevels; i-- > 0;) HiZRelease(shaderViews_[i]);
    for (uint32_t i = kMaxLevels; i-- > 0;) HiZRelease(targetViews_[i]);
    HiZRelease(texture_);
}

void HiZJob::MakePyramid() {
    ReleasePyramid();
    const TargetSize output = SizeOf(kPostFinalTarget);
    layout_ = PlanHiZLayout(output.width, output.height);
    ImplGpu::RenderingDeviceGpu* device = setup_.device;
    // Outputs of 3 x 3 pixels or less have no level: the job then draws nothing.
    if (device == nullptr || layout_.levels <= 0) return;
    TextureDesc desc;
    desc.surfaceFormat = kPyramidFormat;
    desc.width = layout_.width;
    desc.height = layout_.height;
    desc.mipLevels = static_cast<uint32_t>(layout_.levels);
    desc.bindFlags = kEngineBindShaderResource | kEngineBindRenderTarget;
    desc.debugName = "HiZ";
    texture_ = device->CreateRenderTarget(desc);
    if (texture_ == nullptr) return;
    texture_->AddRef();
    for (int32_t i = 0; i < layout_.levels; ++i) {
        ViewDesc view;
        view.surfaceFormat = kPyramidFormat;
        view.kind = kDimensionTexture2D;
        view.mip = static_cast<uint32_t>(i);
        view.mipCount = 1;
        targetViews_[i] = device->CreateRenderTargetView(view, texture_);
        if (targetViews_[i] != nullptr) targetViews_[i]->AddRef();
        shaderViews_[i] = device->CreateTextureView(view, texture_);
        if (shaderViews_[i] != nullptr) shaderViews_[i]->AddRef();
    }
}

void HiZJob::BeginFrame(RenderView& view) {
    const FxAtmosphereParameter& atmosphere = Fx<FxAtmosphereParameter>(view);
    const bool on = Fx<FxRLRParameter>(view).enable || (atmosphere.enable && atmosphere.cloudParam.enable);
    SetEnabledForCurrentView(on, CurrentViewMask::ForView(view.viewIndex));
    // The scene's resource gets the pyramid whether or not it is drawn this frame.
    RenderManagerBase* manager = view.manager != nullptr ? view.manager : setup_.manager;
    RenderScene* scene = manager != nullptr ? manager->FindScene(nullptr) : nullptr;
    if (SCPostEffectResource* resource = scene != nullptr ? scene->Find<SCPostEffectResource>() : nullptr) {
        resource->SetSharedTexture(texture_);
    }
}

void HiZJob::ExecuteImpl(RenderView& view) {
    (void)view;
    RenderTargetTable* table = Table();
    ImplGpu::RenderingContextGpu* context = Context();
    if (pass_ == nullptr || table == nullptr || context == nullptr || layout_.levels <= 0) return;
    for (int32_t level = 0; level < layout_.levels; ++level) {
        if (targetViews_[level] == nullptr) return;
        const float w = static_cast<float>(std::max(layout_.width >> level, 1u));
        const float h = static_cast<float>(std::max(layout_.height >> level, 1u));
        HiZConstants constants;
        PostEffectBindings bindings;
        bindings.constants = &constants;
        bindings.constantBytes = sizeof(constants);
        const float offset[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        std::copy(offset, offset + 4, constants.offset);
        if (level == 0) {
            const float info[4] = {1.0f / (w * layout_.usedX), 1.0f / (h * layout_.usedY), 1.0f / layout_.usedX,
                                   1.0f / layout_.usedY};
            std::copy(info, info + 4, constants.textureInfo);
            constants.firstLevel[0] = 1.0f;
            AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kHiZDepthTarget)), &kPostPointClamp);
        } else {
            const float info[4] = {1.0f / w, 1.0f / h, -1.0f, 0.0f};
            std::copy(info, info + 4, constants.textureInfo);
            AddTexture(bindings, shaderViews_[level - 1], &kPostPointClamp);
        }
        RenderTargetSetDesc targets;
        targets.Set(targetViews_[level], nullptr);
        targets.colorTargetCount = 1;
        context->SetRenderTargets(targets);
        const Viewport viewport(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        context->SetViewports(&viewport, 1);
        (void)pass_->Draw(context, bindings, false);
    }
}

}  // namespace rk::vadrel
