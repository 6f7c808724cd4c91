#include "engine/render/vadrel/frame/post_effect_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;

// "name@slot" (or "name@-" without a slot), with "+" for the jobs switched on.
std::vector<std::string> DescribeChain(const RenderingPipeline& pipeline) {
    std::vector<std::string> lines;
    for (RenderJobBase* job : pipeline.GetJobs()) {
        if (auto* named = dynamic_cast<NamedPostEffectJob*>(job)) {
            const std::string slot = named->GetOutputSlot() == NamedPostEffectJob::kNoOutput
                                         ? "-"
                                         : std::to_string(named->GetOutputSlot());
            lines.push_back(std::string(named->GetName()) + "@" + slot + (named->IsEnabled() ? "+" : ""));
        } else if (dynamic_cast<CombineSeparateTranslucencyJob*>(job) != nullptr) {
            lines.push_back("CombineSeparateTranslucencyJob");
        } else {
            lines.push_back("other");
        }
    }
    return lines;
}

TEST(PostEffectChain, ChainRunsFromDepthOfFieldToAntiAliasing) {
    RefPtr<PostEffectPipelineJob> job(new PostEffectPipelineJob());
    job->Setup(PipelineSetupDesc{});
    ASSERT_NE(job->GetInnerPipeline(), nullptr);
    const std::vector<std::string> expected = {
        "DOFJob@0",          "CombineSeparateTranslucencyJob", "GodrayJob@0",      "DownsampleJob@2+",
        "LuminanceJob@13+",  "BloomStarJob@16",                "ScreenSpaceGodrayJob@50", "CombineJob@59+",
        "MotionBlurJob@59",  "DirectionalRadialBlurJob@59",    "HeatHazeJob@59",   "ChromaticAberrationJob@-",
        "VignetteJob@-",     "FXAAJob@60",                     "TAAJob@60",        "SMAAJob@60"};
    EXPECT_EQ(DescribeChain(*job->GetInnerPipeline()), expected);
    PostEffectPipeline* inner = job->GetInnerPipeline();
    job->Finalize();
    job->Setup(PipelineSetupDesc{});
    EXPECT_EQ(job->GetInnerPipeline(), inner) << "the chain is built once and set up again";
    EXPECT_EQ(job->GetInnerPipeline()->GetJobs().size(), expected.size());
}

TEST(PostEffectChain, DeferredJobWrapsTheChainBeforeLighting) {
    RefPtr<DefaultDeferredRenderJob> job(new DefaultDeferredRenderJob(0));
    EXPECT_EQ(job->GetSplitCount(), 5u);
    job->Setup(PipelineSetupDesc{});
    ASSERT_NE(job->GetDeferredPipeline(), nullptr);
    const std::vector<RenderJobBase*>& wrappers = job->GetDeferredPipeline()->GetJobs();
    ASSERT_EQ(wrappers.size(), 2u);
    auto* afterModel = dynamic_cast<DeferredWrapperJob*>(wrappers[0]);
    auto* preDeferred = dynamic_cast<DeferredWrapperJob*>(wrappers[1]);
    ASSERT_NE(afterModel, nullptr);
    ASSERT_NE(preDeferred, nullptr);
    EXPECT_STREQ(afterModel->GetName(), "DefaultAfterModelRenderJob");
    EXPECT_TRUE(afterModel->GetInnerPipeline()->GetJobs().empty());
    EXPECT_EQ(DescribeChain(*preDeferred->GetInnerPipeline()),
              (std::vector<std::string>{"DeferredDecalJob@51+", "SSAOJob@33", "OcclusionCapsuleJob@33",
                                        "CloudShadowJob@33", "other", "HierarchicalZJob@-",
                                        "ScreenSpaceReflectionJob@47"}));
}

TEST(PostEffectChain, AmbientOcclusionBlurStepChoosesCopyOrKernel) {
    struct Case {
        uint32_t step;
        bool copy;
        uint32_t variant;
    };
    for (const Case& c : {Case{1, true, 0}, Case{0, false, 0}, Case{2, false, 0}, Case{5, false, 3},
                          Case{9, false, 7}, Case{12, false, 7}}) {
        const AmbientOcclusionBlurPlan plan = PlanAmbientOcclusionBlur(c.step);
        EXPECT_EQ(plan.copyOnly, c.copy) << c.step;
        if (!c.copy) {
            EXPECT_EQ(plan.variant, c.variant) << c.step;
        }
    }
}

TEST(PostEffectChain, ColourFilterConstantsComeInTheirFourRegisters) {
    FxColorFilterParameters parameters;
    parameters.protanopiaFactor = 0.1f;
    parameters.daltonizeFactor = 0.4f;
    parameters.brightness = 0.5f;
    parameters.contrast = 0.6f;
    for (int i = 0; i < 5; ++i) parameters.maskIntensity[i] = 1.0f + static_cast<float>(i);
    parameters.simulationType = 3;
    float packed[16];
    PackColorFilterParameters(parameters, packed);
    const float expected[16] = {0.1f, 0.0f, 0.0f, 0.4f, 0.5f, 0.6f, 1.0f, 1.0f,
                                2.0f, 3.0f, 4.0f, 5.0f, 3.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(packed[i], expected[i]) << i;
}

// A stand-in output target.
class UpscalerOutput final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

TEST(PostEffectChain, UpscalerTakesTheTemporalPathOnlyWhenItUpscales) {
    RefPtr<UpscalerOutput> output(new UpscalerOutput());
    struct Case {
        uint32_t aaType;
        bool upscaling;
        bool temporal;
    };
    for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}}) {
        RefPtr<TemporalUpscalerJob> job(new TemporalUpscalerJob());
        job->Setup(PipelineSetupDesc{});
        FxParameterValues fx;
        fx.switches.antiAliasingType = c.aaType;
        fx.switches.taaEnableUpscaling = c.upscaling;
        RenderView view;
        view.fx = &fx;
        view.outputTarget = output.Get();
        job->Execute(view);
        EXPECT_EQ(job->GetTaaJob()->GetExecutionCount(), c.temporal ? 1u : 0u) << c.aaType << c.upscaling;
        EXPECT_EQ(job->GetCopyJob()->GetExecutionCount(), c.temporal ? 0u : 1u);
        if (c.temporal) {
            EXPECT_EQ(job->GetTaaOutput().GetObject(), output.Get());
        }
    }
}

}  // namespace
