#include "engine/render/fx/post_effect_chain_builder.h"

#include "engine/render/fx/bloom_job.h"
#include "engine/render/fx/calc_luminance_job.h"
#include "engine/render/fx/chromatic_aberration_job.h"
#include "engine/render/fx/color_contrast_job.h"
#include "engine/render/fx/combine_job.h"
#include "engine/render/fx/copy_color_job.h"
#include "engine/render/fx/copy_to_back_buffer_job.h"
#include "engine/render/fx/deferred_decal_job.h"
#include "engine/render/fx/depth_of_field_job.h"
#include "engine/render/fx/directional_radial_blur_job.h"
#include "engine/render/fx/down_sample_job.h"
#include "engine/render/fx/fxaa_job.h"
#include "engine/render/fx/godray_job.h"
#include "engine/render/fx/height_map_renderer.h"
#include "engine/render/fx/heat_haze_job.h"
#include "engine/render/fx/hi_z_job.h"
#include "engine/render/fx/ibl_ggx_sampling_job.h"
#include "engine/render/fx/occlusion_capsule_job.h"
#include "engine/render/fx/rlr_job.h"
#include "engine/render/fx/screen_blur_job.h"
#include "engine/render/fx/screen_space_godray_job.h"
#include "engine/render/fx/smaa_job.h"
#include "engine/render/fx/ssao_job.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/fx/vignette_job.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kUpscaledView = 0;
constexpr uint8_t kUpscalingOutput = 1;

void AppendChainJob(RenderingPipeline& pipeline, RenderJobBase* job) {
    job->AddRef();
    pipeline.AddJob(job);
    job->Release();
}

template <class Job>
void AppendPostJob(PostEffectPipeline& pipeline, uint32_t target) {
    auto* job = new Job();
    job->SetTarget(RenderTargetHandle(target));
    AppendChainJob(pipeline, job);
}

}  // namespace

DefaultPostEffectChainBuilder::DefaultPostEffectChainBuilder() = default;

DefaultPostEffectChainBuilder::~DefaultPostEffectChainBuilder() { ReleaseRenderers(); }

void DefaultPostEffectChainBuilder::ReleaseRenderers() {
    if (prefilter_) prefilter_->Finalize();
    prefilter_ = RefPtr<IBLGGXSamplingJob>();
    heightMap_ = RefPtr<HeightMapRenderer>();
}

void DefaultPostEffectChainBuilder::OnRenderBuffersCreated(RenderManagerBase& manager, RenderBufferSet& buffers) {
    PipelineSetupDesc desc;
    desc.device = manager.GetRenderingDevice();
    desc.renderBuffers = &buffers;
    desc.manager = &manager;
    if (!prefilter_) prefilter_ = RefPtr<IBLGGXSamplingJob>(new IBLGGXSamplingJob(&buffers));
    prefilter_->Setup(desc);
    if (!heightMap_) {
        heightMap_ = RefPtr<HeightMapRenderer>(new HeightMapRenderer(&manager));
        heightMap_->Load(desc.device);
    }
}

void DefaultPostEffectChainBuilder::AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) {
    (void)desc;
    AppendPostJob<DepthOfFieldJob>(pipeline, 0);
    auto* translucency = new CombineSeparateTranslucencyJob();
    translucency->SetOutput(RenderTargetHandle(0u));
    AppendChainJob(pipeline, translucency);
    AppendPostJob<GodrayJob>(pipeline, 0);
    AppendPostJob<DownSampleJob>(pipeline, DownSampleJob::kOutputTarget);
    AppendPostJob<CalcLuminanceJob>(pipeline, CalcLuminanceJob::kAdaptedTarget);
    AppendPostJob<BloomJob>(pipeline, BloomJob::kBloomTarget);
    AppendPostJob<ScreenSpaceGodrayJob>(pipeline, ScreenSpaceGodrayJob::kRayTarget);
    AppendPostJob<CombineJob>(pipeline, kPostAntiAliasInputTarget);
    AppendPostJob<ScreenBlurJob>(pipeline, kPostAntiAliasInputTarget);
    AppendPostJob<DirectionalRadialBlurJob>(pipeline, kPostAntiAliasInputTarget);
    AppendPostJob<HeatHazeJob>(pipeline, kPostAntiAliasInputTarget);
    AppendChainJob(pipeline, new ChromaticAberrationJob());
    AppendChainJob(pipeline, new VignetteJob());
    AppendPostJob<FXAAJob>(pipeline, kPostFinalTarget);
    AppendPostJob<TAAJob>(pipeline, kPostFinalTarget);
    AppendPostJob<SMAAJob>(pipeline, kPostFinalTarget);
}

bool DefaultPostEffectChainBuilder::AppendPreDeferredEffects(PostEffectPipeline& pipeline,
                                                             const PipelineSetupDesc& desc,
                                                             RenderJobBase* occlusionBlur) {
    (void)desc;
    AppendPostJob<DeferredDecalJob>(pipeline, DeferredDecalJob::kGBufferFirst);
    AppendPostJob<SSAOJob>(pipeline, SSAOJob::kOcclusionTarget);
    AppendPostJob<OcclusionCapsuleJob>(pipeline, OcclusionCapsuleJob::kOcclusionTarget);
    AppendPostJob<CloudShadowJob>(pipeline, CloudShadowJob::kOcclusionTarget);
    if (occlusionBlur != nullptr) pipeline.AddJob(occlusionBlur);
    AppendChainJob(pipeline, new HiZJob());
    AppendPostJob<RLRJob>(pipeline, RLRJob::kReflectionTarget);
    return true;
}

RenderJobBase* DefaultPostEffectChainBuilder::MakeUpscalerCopy() { return new CopyToBackBufferJob(kUpscaledView); }

RenderJobBase* DefaultPostEffectChainBuilder::MakeUpscalerTaa(const PipelineSetupDesc& desc) {
    (void)desc;
    auto* taa = new TAAJob();
    taa->SetUpscaling(kUpscalingOutput);
    return taa;
}

void DefaultPostEffectChainBuilder::SetUpscalerTaaOutput(RenderJobBase& taa, const RenderTargetHandle& output) {
    if (auto* job = dynamic_cast<TAAJob*>(&taa)) job->SetTarget(output);
}

void DefaultPostEffectChainBuilder::AppendColorCorrection(RenderingPipeline& pipeline,
                                                          const ColorCorrectionTargets& targets) {
    auto* copy = new CopyColorJob();
    (void)copy->SetInput(0, targets.source);
    (void)copy->SetOutput(0, targets.work);
    AppendChainJob(pipeline, copy);
    auto* correction = new ColorContrastJob();
    (void)correction->SetInput(0, targets.workTexture);
    (void)correction->SetOutput(0, targets.target);
    AppendChainJob(pipeline, correction);
}

}  // namespace rk::vadrel
