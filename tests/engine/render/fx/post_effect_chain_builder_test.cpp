#include "engine/render/fx/post_effect_chain_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/fx/color_contrast_job.h"
#include "engine/render/fx/copy_color_job.h"
#include "engine/render/fx/copy_to_back_buffer_job.h"
#include "engine/render/fx/height_map_renderer.h"
#include "engine/render/fx/ibl_ggx_sampling_job.h"
#include "engine/render/fx/post_effect_job.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;

class ChainResource final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

// "name@target" for the jobs that draw into a table target, the name alone otherwise.
std::vector<std::string> DescribeChain(const RenderingPipeline& pipeline) {
    std::vector<std::string> lines;
    for (RenderJobBase* job : pipeline.GetJobs()) {
        std::string line = job->GetName()[0] != '\0' ? job->GetName() : "other";
        if (dynamic_cast<const CombineSeparateTranslucencyJob*>(job) != nullptr) line = "CombineSeparateTranslucencyJob";
        if (const auto* effect = dynamic_cast<const PostEffectJob*>(job)) {
            if (effect->GetTarget().GetKind() == RenderTargetHandle::kKindIndex) {
                line += "@" + std::to_string(effect->GetTarget().GetIndex());
            }
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(PostEffectChainBuilder, PostChainRunsFromDepthOfFieldToAntiAliasing) {
    DefaultPostEffectChainBuilder builder;
    RefPtr<PostEffectPipeline> pipeline(new PostEffectPipeline());
    builder.AppendPostEffects(*pipeline.Get(), PipelineSetupDesc{});
    const std::vector<std::string> expected = {
        "DepthOfFieldJob@0", "CombineSeparateTranslucencyJob", "GodrayJob@0",     "DownSampleJob@2",
        "CalcLuminanceJob@13", "BloomJob@16",               "ScreenSpaceGodrayJob@50", "CombineJob@59",
        "ScreenBlurJob@59",  "DirectionalRadialBlurJob@59", "HeatHazeJob@59",  "ChromaticAberrationJob",
        "VignetteJob",       "FXAAJob@60",                  "TAAJob@60",       "SMAAJob@60"};
    EXPECT_EQ(DescribeChain(*pipeline.Get()), expected);
}

// The three occlusion producers all draw into the raw occlusion (colour 31), which the blur
// step turns into the blurred one.
TEST(PostEffectChainBuilder, PreDeferredChainPutsTheOcclusionBlurBetweenProducersAndDepth) {
    DefaultPostEffectChainBuilder builder;
    RefPtr<PostEffectPipeline> pipeline(new PostEffectPipeline());
    RefPtr<RenderJobBase> blur(new RenderJobBase());
    EXPECT_TRUE(builder.AppendPreDeferredEffects(*pipeline.Get(), PipelineSetupDesc{}, blur.Get()));
    EXPECT_EQ(DescribeChain(*pipeline.Get()),
              (std::vector<std::string>{"DeferredDecalJob@51", "SSAOJob@31", "OcclusionCapsuleJob@31",
                                        "CloudShadowJob@31", "other", "HiZJob", "RLRJob@47"}));
    EXPECT_EQ(pipeline->GetJobs()[4], blur.Get());
}

TEST(PostEffectChainBuilder, UpscalerGetsTheCopyOfViewZeroAndAnUpscalingTaa) {
    DefaultPostEffectChainBuilder builder;
    RefPtr<RenderJobBase> copy(builder.MakeUpscalerCopy());
    auto* copyJob = dynamic_cast<CopyToBackBufferJob*>(copy.Get());
    ASSERT_NE(copyJob, nullptr);
    EXPECT_EQ(copyJob->GetViewIndex(), 0u);
    RefPtr<RenderJobBase> taa(builder.MakeUpscalerTaa(PipelineSetupDesc{}));
    auto* taaJob = dynamic_cast<TAAJob*>(taa.Get());
    ASSERT_NE(taaJob, nullptr);
    RefPtr<ChainResource> output(new ChainResource());
    builder.SetUpscalerTaaOutput(*taa.Get(), RenderTargetHandle::FromObject(output.Get()));
    EXPECT_EQ(taaJob->GetTarget().GetObject(), output.Get());
    // Any other job is left as it is.
    builder.SetUpscalerTaaOutput(*copy.Get(), RenderTargetHandle::FromObject(output.Get()));
}

TEST(PostEffectChainBuilder, ColourCorrectionCopiesIntoTheWorkTargetThenCorrectsBack) {
    DefaultPostEffectChainBuilder builder;
    RefPtr<RenderingPipeline> pipeline(new RenderingPipeline("RenderTexturePipeline"));
    RefPtr<ChainResource> source(new ChainResource());
    RefPtr<ChainResource> work(new ChainResource());
    RefPtr<ChainResource> workTexture(new ChainResource());
    RefPtr<ChainResource> target(new ChainResource());
    ColorCorrectionTargets targets;
    targets.source = source.Get();
    targets.work = work.Get();
    targets.workTexture = workTexture.Get();
    targets.target = target.Get();
    builder.AppendColorCorrection(*pipeline.Get(), targets);
    ASSERT_EQ(pipeline->GetJobs().size(), 2u);
    auto* copy = dynamic_cast<CopyColorJob*>(pipeline->GetJobs()[0]);
    auto* correction = dynamic_cast<ColorContrastJob*>(pipeline->GetJobs()[1]);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(copy->GetInput(0), source.Get());
    EXPECT_EQ(copy->GetOutput(0), work.Get());
    EXPECT_EQ(correction->GetInput(0), workTexture.Get());
    EXPECT_EQ(correction->GetOutput(0), target.Get());
}

// The manager tells the layer of its buffers: the environment prefilter follows every new
// set, the height map renderer is made and loaded once.
TEST(PostEffectChainBuilder, EachNewSetOfBuffersReachesThePrefilterTheHeightMapIsLoadedOnce) {
    platform::gpu::RecordingDevice* native = new platform::gpu::RecordingDevice();
    {
        RenderManager manager;
        DefaultPostEffectChainBuilder builder;
        manager.SetPostEffectChainBuilder(&builder);
        ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
        EXPECT_EQ(builder.GetEnvironmentPrefilter(), nullptr);
        ASSERT_TRUE(manager.CreateRenderBuffers(16, 16, 16, 16));
        IBLGGXSamplingJob* prefilter = builder.GetEnvironmentPrefilter();
        HeightMapRenderer* heightMap = builder.GetHeightMapRenderer();
        ASSERT_NE(prefilter, nullptr);
        ASSERT_NE(heightMap, nullptr);
        EXPECT_EQ(prefilter->GetRenderBuffers(), manager.GetRenderBuffers());
        ASSERT_TRUE(manager.CreateRenderBuffers(32, 32, 32, 32));
        EXPECT_EQ(builder.GetEnvironmentPrefilter(), prefilter);
        EXPECT_EQ(prefilter->GetRenderBuffers(), manager.GetRenderBuffers());
        EXPECT_EQ(builder.GetHeightMapRenderer(), heightMap);
        builder.ReleaseRenderers();
        EXPECT_EQ(builder.GetEnvironmentPrefilter(), nullptr);
        manager.SetPostEffectChainBuilder(nullptr);
    }
    EXPECT_EQ(native->GetLiveObjectCount(), 0u);
    native->Release();
}

}  // namespace
