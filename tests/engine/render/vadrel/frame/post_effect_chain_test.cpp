#include "engine/render/vadrel/frame/post_effect_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;

// A job of a test chain: its name, and how often it began and ran.
class RecordingJob final : public WorldRenderJob {
public:
    explicit RecordingJob(std::string name, uint32_t viewMask = CurrentViewMask::kAllViews) : name_(std::move(name)) {
        SetViewMask(viewMask);
    }
    void BeginFrame(RenderView& view) override {
        (void)view;
        ++begins;
    }
    void Execute(RenderView& view) override {
        (void)view;
        ++executions;
    }
    void Setup(const PipelineSetupDesc& desc) override {
        (void)desc;
        ++setups;
    }
    [[nodiscard]] const char* GetName() const override { return name_.c_str(); }
    uint32_t begins = 0;
    uint32_t executions = 0;
    uint32_t setups = 0;

private:
    std::string name_;
};

void AppendRecording(RenderingPipeline& pipeline, const char* name) {
    RefPtr<RecordingJob> job(new RecordingJob(name));
    pipeline.AddJob(job.Get());
}

// A post-effect layer of named jobs that records what the frame asks of it.
class RecordingBuilder final : public PostEffectChainBuilder {
public:
    void AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) override {
        (void)desc;
        AppendRecording(pipeline, "first");
        AppendRecording(pipeline, "second");
    }
    bool AppendPreDeferredEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc,
                                  RenderJobBase* occlusionBlur) override {
        (void)desc;
        AppendRecording(pipeline, "occlusion");
        pipeline.AddJob(occlusionBlur);
        AppendRecording(pipeline, "reflection");
        return true;
    }
    RenderJobBase* MakeUpscalerCopy() override { return new RecordingJob("copy"); }
    RenderJobBase* MakeUpscalerTaa(const PipelineSetupDesc& desc) override {
        (void)desc;
        return new RecordingJob("taa");
    }
    void SetUpscalerTaaOutput(RenderJobBase& taa, const RenderTargetHandle& output) override {
        taaOutput = &taa;
        taaOutputObject = output.GetObject();
    }
    RenderJobBase* taaOutput = nullptr;
    IRenderResource* taaOutputObject = nullptr;
};

std::vector<std::string> JobNames(const RenderingPipeline& pipeline) {
    std::vector<std::string> names;
    for (RenderJobBase* job : pipeline.GetJobs()) {
        if (dynamic_cast<CombineSeparateTranslucencyJob*>(job) != nullptr) {
            names.emplace_back("CombineSeparateTranslucencyJob");
        } else {
            names.emplace_back(job->GetName()[0] != '\0' ? job->GetName() : "other");
        }
    }
    return names;
}

TEST(PostEffectChain, ChainComesFromThePostEffectLayerAndIsBuiltOnce) {
    RecordingBuilder builder;
    RenderManager manager;
    manager.SetPostEffectChainBuilder(&builder);
    PipelineSetupDesc desc;
    desc.manager = &manager;
    RefPtr<PostEffectPipelineJob> job(new PostEffectPipelineJob());
    job->Setup(desc);
    ASSERT_NE(job->GetInnerPipeline(), nullptr);
    EXPECT_EQ(JobNames(*job->GetInnerPipeline()), (std::vector<std::string>{"first", "second"}));
    auto* first = dynamic_cast<RecordingJob*>(job->GetInnerPipeline()->GetJobs()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->setups, 1u);
    PostEffectPipeline* inner = job->GetInnerPipeline();
    job->Finalize();
    job->Setup(desc);
    EXPECT_EQ(job->GetInnerPipeline(), inner) << "the chain is built once and set up again";
    EXPECT_EQ(job->GetInnerPipeline()->GetJobs().size(), 2u);
    EXPECT_EQ(first->setups, 2u);
}

TEST(PostEffectChain, WithoutThePostEffectLayerOnlyTheTranslucencyCombineRuns) {
    RefPtr<PostEffectPipelineJob> job(new PostEffectPipelineJob());
    job->Setup(PipelineSetupDesc{});
    ASSERT_NE(job->GetInnerPipeline(), nullptr);
    EXPECT_EQ(JobNames(*job->GetInnerPipeline()), (std::vector<std::string>{"CombineSeparateTranslucencyJob"}));
}

TEST(PostEffectChain, JobsOffForTheViewBeginButDoNotRun) {
    RefPtr<PostEffectPipeline> pipeline(new PostEffectPipeline());
    RefPtr<RecordingJob> onForView1(new RecordingJob("on", CurrentViewMask::ForView(1)));
    RefPtr<RecordingJob> off(new RecordingJob("off", 0));
    pipeline->AddJob(onForView1.Get());
    pipeline->AddJob(off.Get());
    RenderView view;
    for (uint32_t index : {0u, 1u}) {
        view.viewIndex = index;
        pipeline->BeginFrameJobs(view);
        pipeline->ExecuteJobs(view);
    }
    EXPECT_EQ(onForView1->begins, 2u);
    EXPECT_EQ(onForView1->executions, 1u);
    EXPECT_EQ(off->begins, 2u);
    EXPECT_EQ(off->executions, 0u);
}

TEST(PostEffectChain, DeferredJobWrapsTheChainBeforeLighting) {
    RecordingBuilder builder;
    RenderManager manager;
    manager.SetPostEffectChainBuilder(&builder);
    PipelineSetupDesc desc;
    desc.manager = &manager;
    struct Case {
        PipelineSetupDesc desc;
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {desc, {"occlusion", "other", "reflection"}},
        {PipelineSetupDesc{}, {"other"}},  // the blur step alone without the layer
    };
    for (const Case& c : cases) {
        RefPtr<DefaultDeferredRenderJob> job(new DefaultDeferredRenderJob(0));
        EXPECT_EQ(job->GetSplitCount(), 5u);
        job->Setup(c.desc);
        ASSERT_NE(job->GetDeferredPipeline(), nullptr);
        const std::vector<RenderJobBase*>& wrappers = job->GetDeferredPipeline()->GetJobs();
        ASSERT_EQ(wrappers.size(), 2u);
        auto* afterModel = dynamic_cast<DeferredWrapperJob*>(wrappers[0]);
        auto* preDeferred = dynamic_cast<DeferredWrapperJob*>(wrappers[1]);
        ASSERT_NE(afterModel, nullptr);
        ASSERT_NE(preDeferred, nullptr);
        EXPECT_STREQ(afterModel->GetName(), "DefaultAfterModelRenderJob");
        EXPECT_TRUE(afterModel->GetInnerPipeline()->GetJobs().empty());
        EXPECT_EQ(JobNames(*preDeferred->GetInnerPipeline()), c.chain);
    }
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
    RecordingBuilder builder;
    RenderManager manager;
    manager.SetPostEffectChainBuilder(&builder);
    PipelineSetupDesc desc;
    desc.manager = &manager;
    struct Case {
        uint32_t aaType;
        bool upscaling;
        bool temporal;
    };
    for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}}) {
        builder.taaOutput = nullptr;
        RefPtr<TemporalUpscalerJob> job(new TemporalUpscalerJob());
        job->Setup(desc);
        auto* taa = dynamic_cast<RecordingJob*>(job->GetTaaJob());
        auto* copy = dynamic_cast<RecordingJob*>(job->GetCopyJob());
        ASSERT_NE(taa, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(taa->setups, 1u);
        EXPECT_EQ(copy->setups, 1u);
        FxParameterValues fx;
        fx.switches.antiAliasingType = c.aaType;
        fx.switches.taaEnableUpscaling = c.upscaling;
        RenderView view;
        view.fx = &fx;
        view.outputTarget = output.Get();
        job->Execute(view);
        EXPECT_EQ(taa->executions, c.temporal ? 1u : 0u) << c.aaType << c.upscaling;
        EXPECT_EQ(copy->executions, c.temporal ? 0u : 1u);
        if (c.temporal) {
            EXPECT_EQ(job->GetTaaOutput().GetObject(), output.Get());
            EXPECT_EQ(builder.taaOutput, taa);
            EXPECT_EQ(builder.taaOutputObject, output.Get());
        }
    }
}

TEST(PostEffectChain, UpscalerWithoutThePostEffectLayerDoesNothing) {
    RefPtr<TemporalUpscalerJob> job(new TemporalUpscalerJob());
    job->Setup(PipelineSetupDesc{});
    EXPECT_EQ(job->GetCopyJob(), nullptr);
    EXPECT_EQ(job->GetTaaJob(), nullptr);
    FxParameterValues fx;
    RenderView view;
    view.fx = &fx;
    job->Execute(view);
}

}  // namespace
