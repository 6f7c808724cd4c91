// The main pipeline's job list: the places of the world's stages hold the jobs that draw
// them (shadow maps, deferred stage, model passes, clouds, frame capture), each a scene
// stage, so that a frame without the world leaves them out.
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/fx/pending_render_job.h"
#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"
#include "engine/render/gfx/pipeline/main_pipeline_layout.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"

namespace rk::gfx {
namespace {

using vadrel::DefaultModelRenderJob;
using vadrel::ModelRenderEntry;

class MainRenderingPipelineJobs : public ::testing::Test {
protected:
    void SetUp() override {
        pipeline_ = new MainRenderingPipeline(&manager_);
        pipeline_->AddRef();
        pipeline_->Initialize();
        ASSERT_EQ(pipeline_->GetJobs().size(), MainPipelineLayout::Jobs().size());
    }
    void TearDown() override { pipeline_->Release(); }

    // The job at the place of the layout's first slot of this class and label.
    [[nodiscard]] vadrel::RenderJobBase* JobAt(const char* jobClass, const char* label) const {
        const auto slots = MainPipelineLayout::Jobs();
        for (size_t i = 0; i < slots.size(); ++i) {
            if (std::strcmp(slots[i].jobClass, jobClass) == 0 && std::strcmp(slots[i].label, label) == 0) {
                return pipeline_->GetJobs()[i];
            }
        }
        return nullptr;
    }

    vadrel::RenderManager manager_;
    MainRenderingPipeline* pipeline_ = nullptr;
};

TEST_F(MainRenderingPipelineJobs, TheWorldsPlacesHoldSceneStageJobsOfTheirClass) {
    const struct {
        const char* jobClass;
        const char* label;
    } places[] = {
        {"ShadowMapRenderJob", ""},
        {"DefaultDeferredRenderJob", ""},
        {"DefaultModelRenderJob", "SkyOpPt"},
        {"DefaultModelRenderJob", "SkyTr"},
        {"FrameBufferCaptureJob", ""},
        {"DefaultModelRenderJob", "Transparent"},
        {"DefaultModelRenderJob", "Force Transparent"},
        {"DefaultModelRenderJob", "Separate Transparent"},
        {"Cloud", ""},
        {"DefaultModelRenderJob", "AfterPostEffectOpPt"},
        {"DefaultModelRenderJob", "AfterPostEffectTr"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(std::string(place.jobClass) + " " + place.label);
        vadrel::RenderJobBase* job = JobAt(place.jobClass, place.label);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(dynamic_cast<vadrel::PendingRenderJob*>(job), nullptr) << "a place that draws nothing";
        if (std::strcmp(place.jobClass, "DefaultModelRenderJob") != 0) {
            EXPECT_STREQ(job->GetName(), place.jobClass);
        }
        EXPECT_TRUE(job->PassesFilter(MainRenderingPipeline::kSceneStageBit, true)) << "runs in 2D frames";
    }
    // The renderable groups and the colour filter draw in every frame.
    for (const auto* label : {"HUD Renderable", "Before3D Renderable"}) {
        vadrel::RenderJobBase* job = JobAt("RenderableRenderJob", label);
        ASSERT_NE(job, nullptr) << label;
        EXPECT_TRUE(job->PassesFilter(MainRenderingPipeline::kSceneStageBit, false)) << label;
    }
}

TEST_F(MainRenderingPipelineJobs, TheShadowJobDrawsTheEnginesCascadeLists) {
    auto* shadow = dynamic_cast<vadrel::ShadowMapRenderJob*>(JobAt("ShadowMapRenderJob", ""));
    ASSERT_NE(shadow, nullptr);
    const vadrel::ShadowMapJobConfig expected = vadrel::EngineShadowMapJobConfig();
    const vadrel::ShadowMapJobConfig& config = shadow->GetConfig();
    EXPECT_EQ(config.sortList, expected.sortList);
    EXPECT_TRUE(config.punchThrough);
    for (uint32_t k = 0; k < vadrel::kShadowCascadeCount; ++k) {
        EXPECT_EQ(config.drawList[k], 9 + k) << k;
        EXPECT_EQ(config.pass[k], expected.pass[k]) << k;
        EXPECT_EQ(config.punchThroughDrawList[k], 13 + k) << k;
    }
}

// The deferred place runs the whole stage: the G-buffer fill, the depth resolve, the decals,
// the frame's effects before the lighting, the lighting and the post-deferred place.
TEST_F(MainRenderingPipelineJobs, TheDeferredPlaceRunsTheWholeStage) {
    auto* deferred = dynamic_cast<EngineDeferredRenderJob*>(JobAt("DefaultDeferredRenderJob", ""));
    ASSERT_NE(deferred, nullptr);
    deferred->Setup(vadrel::PipelineSetupDesc{});
    std::vector<std::string> names;
    for (vadrel::RenderJobBase* job : deferred->GetPipeline()->GetJobs()) names.emplace_back(job->GetName());
    const std::vector<std::string> expected = {"ModelRenderOpPtJob",       "ResolveDepthJob",
                                               "ModelRenderOpPtJob",       "DefaultDeferredRenderJob",
                                               "DeferredShadingJob",       "PostDeferredPostEffectJob"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(deferred->GetPipeline()->GetJobs()[3],
              static_cast<vadrel::RenderJobBase*>(deferred->GetPreDeferredEffects()));
    EXPECT_NE(deferred->GetShadingJob(), nullptr);
    deferred->Finalize();
}

// Each model job draws the lists of its passes with the pipeline's pass names; the other
// entries stay unused.
TEST_F(MainRenderingPipelineJobs, ModelJobsDrawTheirPassesWithThePipelinesNames) {
    using Name = MainRenderingPipeline::PassName;
    const struct {
        const char* label;
        uint32_t entry;
        uint32_t list;
        uint32_t category;
        uint32_t callbackPass;
        Name name;
        uint32_t depthMode;
        uint32_t waitList;
    } passes[] = {
        {"SkyOpPt", 0, 0, 1, ModelRenderEntry::kUnset, Name::kOpaque, 0, 0},
        {"SkyOpPt", 1, 1, 1, ModelRenderEntry::kUnset, Name::kPunchThrough, 0, 1},
        {"SkyTr", 0, 4, 1, ModelRenderEntry::kUnset, Name::kTransparent, 0, 4},
        {"Transparent", 0, 4, 0, 4, Name::kTransparent, 2, 4},
        {"Force Transparent", 0, 3, 0, 3, Name::kForceTransparent, 2, 3},
        {"Separate Transparent", 0, 4, 3, 4, Name::kTransparent, 2, 4},
        {"AfterPostEffectOpPt", 0, 6, 2, 6, Name::kPunchThrough, 1, 1},
        {"AfterPostEffectOpPt", 1, 5, 2, 5, Name::kOpaque, 0, 0},
        {"AfterPostEffectTr", 0, 4, 2, 4, Name::kTransparent, 2, 4},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(std::string(pass.label) + " entry " + std::to_string(pass.entry));
        auto* job = dynamic_cast<DefaultModelRenderJob*>(JobAt("DefaultModelRenderJob", pass.label));
        ASSERT_NE(job, nullptr);
        EXPECT_STREQ(job->GetMarker(), pass.label);
        const ModelRenderEntry& entry = job->GetEntry(pass.entry);
        EXPECT_EQ(entry.firstKey, pass.list);
        EXPECT_EQ(entry.sortList, pass.category);
        EXPECT_EQ(entry.passKey, 0u);
        EXPECT_EQ(entry.id, pass.callbackPass);
        EXPECT_EQ(entry.alphaMode, pass.depthMode);
        EXPECT_EQ(entry.drawListSlot, pass.waitList);
        const auto* name = reinterpret_cast<const vadrel::NameSymbolEntry*>(entry.passName);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name, pipeline_->GetPassName(pass.name));
        EXPECT_STREQ(name->GetText(),
                     MainRenderingPipeline::kPassNameTexts[static_cast<uint32_t>(pass.name)]);
        const bool twoPasses = std::strcmp(pass.label, "SkyOpPt") == 0 || std::strcmp(pass.label, "AfterPostEffectOpPt") == 0;
        EXPECT_FALSE(job->GetEntry(twoPasses ? 2 : 1).HasCell()) << "an entry the layout does not give";
    }
}

}  // namespace
}  // namespace rk::gfx
