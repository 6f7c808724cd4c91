#include "engine/render/vadrel/frame/world_pipeline_variants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/frame_buffer_capture_job.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/renderable_render_job.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;

std::string PassNameOf(const ModelRenderEntry& entry) {
    const auto* name = reinterpret_cast<const NameSymbolEntry*>(entry.passName);
    return name != nullptr ? name->GetText() : "";
}

// Each job as a short word: its kind and what tells it from its neighbours.
std::vector<std::string> DescribeJobs(const RenderingPipeline& pipeline) {
    std::vector<std::string> out;
    for (RenderJobBase* job : pipeline.GetJobs()) {
        if (auto* callback = dynamic_cast<ViewCallbackJob*>(job)) {
            out.push_back(callback->GetCallback() == &VariantWorldRenderingPipeline::ClearView ? "clear" : "viewport");
        } else if (dynamic_cast<ShadowMapRenderJob*>(job) != nullptr) {
            out.push_back("shadow");
        } else if (auto* renderable = dynamic_cast<RenderableRenderJob*>(job)) {
            out.push_back("renderable " + std::to_string(renderable->GetGroup()) + " " + renderable->GetMarker());
        } else if (auto* model = dynamic_cast<DefaultModelRenderJob*>(job)) {
            std::string word = "model " + PassNameOf(model->GetEntry(0));
            if (model->GetEntry(1).HasCell()) word += "+" + PassNameOf(model->GetEntry(1));
            if (model->GetEntry(0).alphaMode == 2) word += " blended";
            out.push_back(word);
        } else if (dynamic_cast<DefaultDeferredRenderJob*>(job) != nullptr) {
            out.push_back("deferred");
        } else if (dynamic_cast<FrameBufferCaptureJob*>(job) != nullptr) {
            out.push_back("capture");
        } else {
            out.push_back("?");
        }
    }
    return out;
}

const std::vector<std::string> kFullList = {
    "clear",
    "shadow",
    "renderable 1 Before3D Renderable",
    "model zprepass",
    "renderable 2 BeforeWorld Renderable",
    "deferred",
    "viewport",
    "model opaque+punchthrough",
    "renderable 3 AfterWorldOpaque Renderable",
    "model transparent",
    "capture",
    "model transparent blended",
};

std::vector<std::string> Without(std::vector<std::string> list, const std::vector<std::string>& gone) {
    for (const std::string& word : gone) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == word) {
                list.erase(it);
                break;
            }
        }
    }
    return list;
}

TEST(VariantWorldRenderingPipeline, VariantNameChoosesTheJobList) {
    const std::vector<std::string> probe = Without(kFullList, {"model opaque+punchthrough", "model transparent"});
    struct Case {
        const char* variant;
        std::vector<std::string> jobs;
    };
    const Case cases[] = {
        {"", kFullList},
        {"SkyTerrain", Without(kFullList, {"shadow"})},
        {"Probe", probe},
        {"ParallaxProbe", probe},
        {"Prob", kFullList},
        {"ParallaxProbes", kFullList},
        {"probe", kFullList},
    };
    for (const Case& c : cases) {
        RefPtr<VariantWorldRenderingPipeline> pipeline(new VariantWorldRenderingPipeline(nullptr, nullptr));
        pipeline->SetVariantName(c.variant);
        pipeline->Initialize();
        EXPECT_EQ(DescribeJobs(*pipeline.Get()), c.jobs) << c.variant;
        // A later name changes nothing.
        pipeline->SetVariantName("SkyTerrain");
        pipeline->Initialize();
        EXPECT_EQ(pipeline->GetJobs().size(), c.jobs.size()) << c.variant;
    }
}

TEST(VariantWorldRenderingPipeline, ModelEntriesAndShadowCascadesUseTheVariantsLists) {
    RefPtr<VariantWorldRenderingPipeline> pipeline(new VariantWorldRenderingPipeline(nullptr, nullptr));
    pipeline->Initialize();
    const std::vector<RenderJobBase*>& jobs = pipeline->GetJobs();
    ASSERT_EQ(jobs.size(), kFullList.size());
    const ShadowMapJobConfig& shadow = dynamic_cast<ShadowMapRenderJob&>(*jobs[1]).GetConfig();
    EXPECT_EQ(shadow.sortList, 0u);
    EXPECT_TRUE(shadow.punchThrough);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shadow.firstRecord[i], 6 + i);
        EXPECT_EQ(shadow.drawList[i], 6 + i);
        EXPECT_EQ(shadow.pass[i], 5 + i);
        EXPECT_EQ(shadow.secondMark[i], 1 + i);
        EXPECT_EQ(shadow.punchThroughFirstRecord[i], 10 + i);
        EXPECT_EQ(shadow.punchThroughDrawList[i], 10 + i);
    }
    struct Case {
        uint32_t job, entry;
        uint32_t firstKey, sortList, id, alphaMode, slot;
    };
    const uint32_t none = ModelRenderEntry::kUnset;
    const Case cases[] = {
        {3, 0, 5, 0, none, 0, 5}, {7, 0, 0, 1, none, 0, 0}, {7, 1, 1, 1, none, 0, 1},
        {9, 0, 2, 1, none, 0, 2}, {11, 0, 2, 0, 2, 2, 2},
    };
    for (const Case& c : cases) {
        const ModelRenderEntry& e = dynamic_cast<DefaultModelRenderJob&>(*jobs[c.job]).GetEntry(c.entry);
        EXPECT_EQ(e.firstKey, c.firstKey) << c.job;
        EXPECT_EQ(e.sortList, c.sortList) << c.job;
        EXPECT_EQ(e.passKey, 0u) << c.job;
        EXPECT_EQ(e.id, c.id) << c.job;
        EXPECT_EQ(e.alphaMode, c.alphaMode) << c.job;
        EXPECT_EQ(e.drawListSlot, c.slot) << c.job;
    }
}

TEST(ImpostorRenderingPipeline, OneModelJobOfTheCapturePass) {
    RefPtr<ImpostorRenderingPipeline> pipeline(new ImpostorRenderingPipeline(nullptr, nullptr));
    pipeline->Initialize();
    ASSERT_EQ(pipeline->GetJobs().size(), 1u);
    auto& job = dynamic_cast<DefaultModelRenderJob&>(*pipeline->GetJobs()[0]);
    EXPECT_EQ(std::string(job.GetMarker()), "impostorcapture");
    EXPECT_EQ(PassNameOf(job.GetEntry(0)), "impostorcapture");
    EXPECT_EQ(job.GetEntry(0).firstKey, 0u);
    EXPECT_EQ(job.GetEntry(0).id, ModelRenderEntry::kUnset);
    const WorldPipelineDesc& desc = pipeline->GetDescription();
    ASSERT_EQ(desc.drawListCount, 1u);
    EXPECT_EQ(desc.drawLists[0].viewMask, 1u);
    EXPECT_EQ(desc.drawLists[0].categoryCount, 1u);
    EXPECT_EQ(desc.drawLists[0].categories[0], job.GetEntry(0).passName);
    EXPECT_EQ(desc.drawLists[0].sortMode, 3u);
    EXPECT_EQ(desc.drawLists[0].extra, 1u);
    EXPECT_EQ(desc.maxCameraCount, 1u);
    EXPECT_EQ(desc.passesPerCamera, 9u);
    ASSERT_EQ(desc.cullViewsPerCamera, 5u);
    const uint32_t passes[5] = {0, 5, 6, 7, 8};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(desc.cullViews[i].passIndex, passes[i]);
    EXPECT_EQ(desc.occluderCullViewCount, 1u);
    EXPECT_EQ(desc.occluderCullViews[0], 0u);
    ASSERT_EQ(desc.sortListCount, 3u);
    EXPECT_EQ(desc.poolSortLists[2], 2u);
}

class VariantCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        view_.manager = manager_;
        view_.fx = &fx_;
        view_.frame.cameraCount = 1;
        native_->SetLogging(true);
    }
    void TearDown() override {
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }
    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    frame_test::FxParameterValues fx_;
    RenderView view_;
};

TEST_F(VariantCallbackTest, ClearViewClearsTheColourOnlyWhenAskedButAlwaysTheRest) {
    uint32_t clears[2] = {};
    for (bool clearColour : {false, true}) {
        fx_.renderOption.clearRenderTarget = clearColour;
        native_->ClearCalls();
        VariantWorldRenderingPipeline::ClearView(view_, 0, nullptr);
        clears[clearColour ? 1 : 0] = native_->CountCalls("ClearRenderTargetView");
    }
    EXPECT_GT(clears[1], clears[0]) << "the view's colour target is cleared only when asked";
    EXPECT_GT(clears[0], 0u) << "the geometry targets are cleared either way";
}

TEST_F(VariantCallbackTest, ImpostorTargetsAreBoundAndLetGo) {
    RefPtr<ImpostorRenderingPipeline> pipeline(new ImpostorRenderingPipeline(nullptr, nullptr));
    ImpostorCaptureTargets capture;
    capture.colorCount = 2;
    pipeline->SetCaptureTargets(&capture);
    view_.frame.cameras[0].values[0] = 8;
    view_.frame.cameras[0].values[1] = 4;
    native_->ClearCalls();
    ImpostorRenderingPipeline::BeginImpostorTargets(view_, 0, pipeline.Get(), 0);
    const uint32_t bound = native_->CountCalls("SetRenderTargets");
    EXPECT_GE(bound, 1u);
    EXPECT_GE(native_->CountCalls("SetViewports"), 1u);
    native_->ClearCalls();
    ImpostorRenderingPipeline::EndImpostorTargets(view_, pipeline.Get());
    EXPECT_EQ(native_->CountCalls("SetRenderTargets"), 1u);
    // Without a capture record the end binds nothing.
    pipeline->SetCaptureTargets(nullptr);
    native_->ClearCalls();
    ImpostorRenderingPipeline::EndImpostorTargets(view_, pipeline.Get());
    EXPECT_EQ(native_->CountCalls("SetRenderTargets"), 0u);
}

}  // namespace
