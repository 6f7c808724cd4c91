#include "engine/render/vadrel/frame/render_texture_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/renderable_render_job.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;

// A named job of the test's post-effect layer.
class NamedTextureJob final : public RenderJobBase {
public:
    explicit NamedTextureJob(const char* name) : name_(name) {}
    const char* GetName() const override { return name_; }

private:
    const char* name_;
};

// Appends the colour post-processing as two named jobs and keeps the targets it was given.
class ColourCorrectionRecorder final : public PostEffectChainBuilder {
public:
    void AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) override {
        (void)pipeline;
        (void)desc;
    }
    void AppendColorCorrection(RenderingPipeline& pipeline, const ColorCorrectionTargets& given) override {
        targets = given;
        for (const char* name : {"CopyColorJob", "ColorContrastJob"}) {
            RefPtr<NamedTextureJob> job(new NamedTextureJob(name));
            pipeline.AddJob(job.Get());
        }
    }
    ColorCorrectionTargets targets;
};

std::string TextureJobWord(RenderJobBase* job) {
    if (dynamic_cast<ShadowMapRenderJob*>(job) != nullptr) return "shadow";
    if (auto* model = dynamic_cast<DefaultModelRenderJob*>(job)) {
        const auto* name = reinterpret_cast<const NameSymbolEntry*>(model->GetEntry(0).passName);
        return std::string("model ") + (name != nullptr ? name->GetText() : "");
    }
    if (auto* renderable = dynamic_cast<RenderableRenderJob*>(job)) {
        return "renderable " + std::to_string(renderable->GetGroup());
    }
    if (auto* named = dynamic_cast<NamedTextureJob*>(job)) return named->GetName();
    if (dynamic_cast<ResolveJob*>(job) != nullptr) return "resolve";
    return "?";
}

class RenderTexturePipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        manager_->SetPostEffectChainBuilder(&recorder_);
    }
    void TearDown() override {
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }
    RefPtr<CustomViewRenderer> MakeView(uint32_t flags) {
        const ColorTargetFormat format{1, 1};
        CustomViewRendererDesc desc;
        desc.width = 8;
        desc.height = 4;
        desc.formats = &format;
        desc.flags = flags;
        return RefPtr<CustomViewRenderer>(new CustomViewRenderer(desc, manager_));
    }
    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    ColourCorrectionRecorder recorder_;
};

TEST_F(RenderTexturePipelineTest, ViewFlagsAddTheResolveAndTheColourPostProcessing) {
    const std::vector<std::string> base = {"shadow", "model opaque", "model transparent", "renderable 4"};
    struct Case {
        uint32_t flags;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {0, {}},
        {CustomViewRendererDesc::kMultisample, {"resolve"}},
        {CustomViewRendererDesc::kExtraTarget, {"CopyColorJob", "ColorContrastJob"}},
        {CustomViewRendererDesc::kMultisample | CustomViewRendererDesc::kExtraTarget,
         {"resolve", "CopyColorJob", "ColorContrastJob"}},
    };
    for (const Case& c : cases) {
        RefPtr<CustomViewRenderer> view = MakeView(c.flags);
        RefPtr<RenderTexturePipeline> pipeline(new RenderTexturePipeline(nullptr, 7, view.Get()));
        pipeline->Initialize();
        std::vector<std::string> words;
        for (RenderJobBase* job : pipeline->GetJobs()) words.push_back(TextureJobWord(job));
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(words, expected) << c.flags;
    }
}

TEST_F(RenderTexturePipelineTest, ColourCorrectionReadsTheResolvedColourThroughTheWorkTarget) {
    for (const uint32_t flags : {CustomViewRendererDesc::kExtraTarget,
                                 CustomViewRendererDesc::kExtraTarget | CustomViewRendererDesc::kMultisample}) {
        const ColorTargetFormat format{1, 1};
        CustomViewRendererDesc desc;
        desc.width = 8;
        desc.height = 4;
        desc.formats = &format;
        desc.flags = flags;
        RefPtr<CustomViewRenderer> view(new CustomViewRenderer(desc, manager_));
        ASSERT_TRUE(view->CreateTargets(desc, manager_->GetRenderingDevice()));
        recorder_.targets = ColorCorrectionTargets{};
        RefPtr<RenderTexturePipeline> pipeline(new RenderTexturePipeline(nullptr, 0, view.Get()));
        pipeline->Initialize();
        const ColorCorrectionTargets& targets = recorder_.targets;
        EXPECT_EQ(targets.source, view->GetColorView(0)) << flags;
        EXPECT_EQ(targets.work, view->GetExtraTarget());
        EXPECT_EQ(targets.workTexture, view->GetExtraView());
        // The texture is read from the single-sample target, so the correction lands there.
        EXPECT_EQ(targets.target, view->GetSingleSampleTarget(0));
        EXPECT_NE(targets.target, nullptr);
        if ((flags & CustomViewRendererDesc::kMultisample) != 0) {
            EXPECT_NE(targets.target, view->GetColorTarget(0));
        }
    }
}

TEST_F(RenderTexturePipelineTest, WithoutThePostEffectLayerTheColourStaysAsDrawn) {
    manager_->SetPostEffectChainBuilder(nullptr);
    RefPtr<CustomViewRenderer> view = MakeView(CustomViewRendererDesc::kExtraTarget);
    RefPtr<RenderTexturePipeline> pipeline(new RenderTexturePipeline(nullptr, 0, view.Get()));
    pipeline->Initialize();
    EXPECT_EQ(pipeline->GetJobs().size(), 4u);
}

TEST_F(RenderTexturePipelineTest, DescriptionHoldsTheFiveListsOfOneCamera) {
    RefPtr<RenderTexturePipeline> pipeline(new RenderTexturePipeline(nullptr, 7, nullptr));
    const WorldPipelineDesc& desc = pipeline->GetDescription();
    EXPECT_EQ(desc.creatorWord, 7u);
    ASSERT_EQ(desc.drawListCount, 5u);
    struct Case {
        const char* name;
        uint32_t slot, sortMode;
        uint64_t extra;
    };
    const Case cases[] = {{"opaque", 0, 3, 1},
                          {"punchthrough", 1, 3, 1},
                          {"transparent", 2, 1, 1},
                          {"shadowpass", 3, 6, 0},
                          {"shadowpass_punchthrough", 3, 6, 0}};
    for (uint32_t i = 0; i < 5; ++i) {
        const DrawListDescriptor& list = desc.drawLists[i];
        EXPECT_EQ(list.viewMask, 1u) << i;
        EXPECT_EQ(list.cullView, 0u) << i;
        EXPECT_EQ(list.parameterSlot, cases[i].slot) << i;
        EXPECT_EQ(list.sortMode, cases[i].sortMode) << i;
        EXPECT_EQ(list.extra, cases[i].extra) << i;
        ASSERT_EQ(list.categoryCount, 1u);
        EXPECT_STREQ(reinterpret_cast<const NameSymbolEntry*>(list.categories[0])->GetText(), cases[i].name);
    }
    EXPECT_EQ(desc.maxCameraCount, 1u);
    EXPECT_EQ(desc.passesPerCamera, 4u);
    EXPECT_EQ(desc.cullViewsPerCamera, 1u);
    EXPECT_EQ(desc.cullViews[0].passIndex, 0u);
    EXPECT_EQ(desc.occluderCullViewCount, 0u);
    EXPECT_EQ(desc.sortListCount, 1u);
    pipeline->Initialize();
    const ShadowMapJobConfig& shadow = dynamic_cast<ShadowMapRenderJob&>(*pipeline->GetJobs()[0]).GetConfig();
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(shadow.drawList[k], 3u);
        EXPECT_EQ(shadow.pass[k], 3u);
        EXPECT_EQ(shadow.secondMark[k], 0u);
        EXPECT_EQ(shadow.punchThroughDrawList[k], 4u);
    }
    const auto& opaque = dynamic_cast<DefaultModelRenderJob&>(*pipeline->GetJobs()[1]);
    EXPECT_EQ(opaque.GetEntry(1).alphaMode, ModelRenderEntry::kPunchThrough);
    EXPECT_EQ(opaque.GetEntry(1).id, 1u);
    const auto& transparent = dynamic_cast<DefaultModelRenderJob&>(*pipeline->GetJobs()[2]);
    EXPECT_EQ(transparent.GetEntry(0).alphaMode, ModelRenderEntry::kTransparent);
    EXPECT_EQ(transparent.GetEntry(0).drawListSlot, 2u);
}

TEST_F(RenderTexturePipelineTest, OpaqueDrawsGoIntoTheViewsOwnTargets) {
    RefPtr<CustomViewRenderer> view = MakeView(0);
    RefPtr<RenderTexturePipeline> pipeline(new RenderTexturePipeline(nullptr, 0, view.Get()));
    RenderView render;
    render.manager = manager_;
    native_->SetLogging(true);
    native_->ClearCalls();
    RenderTexturePipeline::BeginOpaqueDraws(render, 0, pipeline.Get(), 0);
    EXPECT_EQ(native_->CountCalls("SetRenderTargets"), 1u);
    EXPECT_EQ(native_->CountCalls("SetViewports"), 1u);
    // A job without a view renderer resolves nothing.
    ResolveJob lone(nullptr);
    lone.Execute(render);
}

}  // namespace
