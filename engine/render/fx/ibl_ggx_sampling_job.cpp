#include "engine/render/fx/ibl_ggx_sampling_job.h"

#include <algorithm>

#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/post_effect_job.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

constexpr SamplerDescription kGgxTrilinearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
// Roughness runs from 0 at mip 0 to 1 at mip 6.
constexpr float kGgxRoughestMip = 6.0f;
constexpr float kGgxLeastAlpha = 0.01f;
// The two smallest source levels are too coarse to sample from.
constexpr int32_t kGgxUnsampledLevels = 2;
constexpr uint32_t kGgxBlendOne = 1;
constexpr uint32_t kGgxBlendZero = 0;
constexpr uint32_t kGgxBlendAdd = 0;

}  // namespace

GgxSamplingConstants ComputeGgxSamplingConstants(uint32_t face, uint32_t mip, uint32_t sourceLevels,
                                                 uint32_t sourceWidth, bool performanceMode) {
    const float roughness = static_cast<float>(mip) / kGgxRoughestMip;
    const float alpha = std::max(roughness * roughness, kGgxLeastAlpha);
    const int32_t levels = std::max(static_cast<int32_t>(sourceLevels) - kGgxUnsampledLevels, 0);
    GgxSamplingConstants constants{};
    constants.samplingInfo[0] = static_cast<float>(face);
    constants.samplingInfo[1] = alpha;
    constants.samplingInfo[2] = static_cast<float>(levels);
    constants.samplingInfo[3] = static_cast<float>(sourceWidth);
    constants.performanceMode = performanceMode ? 1u : 0u;
    return constants;
}

IBLGGXSamplingJob::~IBLGGXSamplingJob() { IBLGGXSamplingJob::OnFinalize(); }

void IBLGGXSamplingJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    pass_ = PostEffectJob::MakePass(desc, kPixelShader, kVertexShader);
}

void IBLGGXSamplingJob::OnFinalize() { PostEffectJob::ReleasePass(pass_); }

bool IBLGGXSamplingJob::IsReady() const { return pass_ != nullptr && pass_->IsSetUp(); }

bool IBLGGXSamplingJob::Filter(const GgxFilterTarget& target, IRenderResource* source, bool performanceMode) {
    ImplGpu::RenderingContextGpu* context = GetRenderBuffers() != nullptr ? GetRenderBuffers()->GetContext() : nullptr;
    return Filter(context, target, source, performanceMode);
}

bool IBLGGXSamplingJob::Filter(ImplGpu::RenderingContextGpu* context, const GgxFilterTarget& target,
                               IRenderResource* source, bool performanceMode) {
    const auto* output = dynamic_cast<const ImplGpu::ViewObjectGpu*>(target.target);
    const auto* cube = dynamic_cast<const ImplGpu::ViewObjectGpu*>(source);
    if (context == nullptr || !IsReady() || output == nullptr || cube == nullptr) return false;
    const RefPtr<IRenderResource> held(source);
    const GgxSamplingConstants constants = ComputeGgxSamplingConstants(
        target.face, target.mip, cube->Info().mipLevels, cube->Info().width, performanceMode);
    context->SetBlendSeparate(false, kGgxBlendOne, kGgxBlendZero, kGgxBlendAdd, kGgxBlendOne, kGgxBlendZero,
                              kGgxBlendAdd);
    RenderTargetSetDesc targets;
    targets.Set(target.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(output->Info().width, output->Info().height);
    context->SetViewports(&viewport, 1);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = source;
    bindings.samplers[0] = &kGgxTrilinearClamp;
    bindings.textureCount = 1;
    return pass_->Draw(context, bindings, false);
}

}  // namespace rk::vadrel
