// The deferred stage's job without a device: it assembles its pipeline once with its
// subclass's jobs at their places, runs it only for its own view, and with sub-views fills
// the G-buffer for each but runs the rest of the stage once, after the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/fx/deferred_render_job.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/fx/model_render_job.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

namespace {

using namespace rk::vadrel;

class CountingJob final : public RenderJobBase {
public:
    CountingJob(const char* name, uint64_t bits) : name_(name) { SetUserData(bits); }
    void BeginFrame(RenderView&) override { ++begins; }
    void ExecuteImpl(RenderView&) override { ++runs; }
    const char* GetName() const override { return name_; }
    uint32_t begins = 0;
    uint32_t runs = 0;

private:
    const char* name_;
};

class StageJob final : public DeferredRenderJob {
public:
    explicit StageJob(uint32_t viewIndex) : DeferredRenderJob(viewIndex) {}
    RefPtr<CountingJob> gbufferPart{new CountingJob("gbuffer part", DeferredRenderPipeline::kGBufferFilterBits)};
    RefPtr<CountingJob> before{new CountingJob("before shading", 0)};
    RefPtr<CountingJob> after{new CountingJob("after shading", 0)};

protected:
    void OnAfterModel(RenderingPipeline& pipeline) override { pipeline.AddJob(gbufferPart.Get()); }
    void OnPreDeferred(RenderingPipeline& pipeline) override { pipeline.AddJob(before.Get()); }
    void OnPostDeferred(RenderingPipeline& pipeline) override { pipeline.AddJob(after.Get()); }
};

TEST(DeferredRenderJob, AssemblesOnceWithTheSubclassJobsAtTheirPlaces) {
    RefPtr<StageJob> job(new StageJob(0));
    const PipelineSetupDesc desc;
    job->Setup(desc);
    std::vector<std::string> names;
    for (RenderJobBase* j : job->GetPipeline()->GetJobs()) names.emplace_back(j->GetName());
    const std::vector<std::string> expected = {"ModelRenderOpPtJob", "gbuffer part", "ResolveDepthJob",
                                               "before shading", "DeferredShadingJob", "after shading"};
    EXPECT_EQ(names, expected);
    EXPECT_NE(job->GetShadingJob(), nullptr);
    job->Finalize();
    job->Setup(desc);
    EXPECT_EQ(job->GetPipeline()->GetJobs().size(), expected.size()) << "a later set-up adds nothing";
    job->Finalize();
}

// Without a subclass's jobs the stage ends with the post-deferred holder of its view.
TEST(DeferredRenderJob, TheBaseStageEndsWithThePostDeferredHolder) {
    RefPtr<DeferredRenderJob> job(new DeferredRenderJob(2));
    job->Setup(PipelineSetupDesc{});
    std::vector<std::string> names;
    for (RenderJobBase* j : job->GetPipeline()->GetJobs()) names.emplace_back(j->GetName());
    const std::vector<std::string> expected = {"ModelRenderOpPtJob", "ResolveDepthJob", "DeferredShadingJob",
                                               "PostDeferredPostEffectJob"};
    EXPECT_EQ(names, expected);
    const auto* holder = dynamic_cast<const PostDeferredPostEffectJob*>(job->GetPipeline()->GetJobs().back());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetViewIndex(), 2u);
    job->Finalize();
}

TEST(DeferredRenderJob, RunsForItsViewAndFillsTheGBufferPerSubView) {
    struct Case {
        const char* name;
        uint32_t viewIndex, cameras, camera;
        uint32_t begins, gbufferRuns, otherRuns;
    };
    const Case cases[] = {
        {"one view", 0, 1, 0, 1, 1, 1},
        {"a frame without cameras is one view", 0, 0, 0, 1, 1, 1},
        {"the second view of a frame with one", 1, 1, 0, 0, 0, 0},
        {"the first of two sub-views", 0, 2, 0, 1, 1, 0},
        {"the last of two sub-views", 0, 2, 1, 1, 1, 1},
        {"the second view of two", 1, 2, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        RefPtr<StageJob> job(new StageJob(c.viewIndex));
        job->Setup(PipelineSetupDesc{});
        RenderView view;
        view.frame.cameraCount = c.cameras;
        view.cameraIndex = c.camera;
        job->BeginFrame(view);
        job->Execute(view);
        EXPECT_EQ(job->before->begins, c.begins) << c.name;
        EXPECT_EQ(job->gbufferPart->runs, c.gbufferRuns) << c.name;
        EXPECT_EQ(job->before->runs, c.otherRuns) << c.name;
        EXPECT_EQ(job->after->runs, c.otherRuns) << c.name;
        EXPECT_EQ(view.frame.cameraCount, c.cameras) << c.name << ": the view itself is left as it was";
        job->Finalize();
    }
}

// The viewport callback is asked for each frame, by the stage and by its shading.
TEST(DeferredRenderJob, AsksTheViewportCallbackEachFrame) {
    RefPtr<StageJob> job(new StageJob(0));
    uint32_t asked = 0;
    job->SetViewportCallback(
        [](RenderView&, void* user, uint32_t* width, uint32_t* height) {
            ++*static_cast<uint32_t*>(user);
            *width = 0;
            *height = 77;
        },
        &asked);
    job->Setup(PipelineSetupDesc{});
    RenderView view;
    job->BeginFrame(view);
    job->Execute(view);
    EXPECT_GE(asked, 1u);
    job->Finalize();
}

// The stage waits for the gather cells of the G-buffer's two lists in the view's list view:
// a list the view does not draw adds no joint, and a job told to wait for no cells has none.
TEST(DeferredRenderJob, WaitsForTheCellsOfItsGBufferLists) {
    rk::wolm::InitializeJobSystem(0, nullptr, false);
    RenderingPassGatherer gatherer(16);
    ASSERT_TRUE(gatherer.Begin(nullptr, 1, 1, 3, 2, 16, 0xFFFFFFFFu));
    uint32_t map[WorldPipelineViewState::kMapSize];
    std::fill(std::begin(map), std::end(map), 0xFFFFFFFFu);
    RenderView view;
    view.frame.cameraCount = 1;
    view.drawListMap = map;
    view.gatherer = &gatherer;
    RefPtr<StageJob> job(new StageJob(0));
    DeferredRenderJob::GatherLists lists;
    lists.listView = 1;
    lists.opaquePass = 3;
    lists.punchThroughPass = 4;
    job->SetGatherLists(lists);
    EXPECT_EQ(job->CollectWaitJoints(view, nullptr), 0u) << "neither list is drawn";

    map[4] = 2;  // only the punch-through list
    rk::wolm::MTSimpleJobJoint* joints[4] = {};
    EXPECT_EQ(job->CollectWaitJoints(view, nullptr), 1u);
    EXPECT_EQ(job->CollectWaitJoints(view, joints), 1u);
    EXPECT_EQ(joints[0], gatherer.GetCellJoint(2, 1));
    ASSERT_NE(joints[0], nullptr);

    map[3] = 0;  // both: the opaque list's first, the existing joint kept
    rk::wolm::MTSimpleJobJoint* both[4] = {};
    EXPECT_EQ(job->CollectWaitJoints(view, both), 2u);
    EXPECT_EQ(both[0], gatherer.GetCellJoint(0, 1));
    EXPECT_EQ(both[1], joints[0]);
    EXPECT_NE(both[0], both[1]);

    lists.listView = DeferredRenderJob::GatherLists::kNoListView;
    job->SetGatherLists(lists);
    EXPECT_EQ(job->CollectWaitJoints(view, both), 0u);
    gatherer.Prepare(0);
    gatherer.GatherRenderingPass(nullptr, 0);
    gatherer.End();
    rk::wolm::ReleaseJobSystem();
}

// Set up in a world pipeline, the stage asks it to gather its G-buffer lists and its decals'
// pass for a frame that has the stage's view, and nothing for a frame of fewer views.
TEST(DeferredRenderJob, AsksTheWorldPipelineForItsListsInFramesWithItsView) {
    struct Case {
        uint32_t jobView;
        uint32_t frameViews;
        bool marks;
    };
    const Case cases[] = {{0, 1, true}, {1, 2, true}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.jobView << " of " << c.frameViews);
        RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
        RefPtr<StageJob> job(new StageJob(c.jobView));
        DeferredRenderJob::GatherLists lists;
        lists.opaquePass = 5;
        lists.punchThroughPass = 6;
        lists.decalPass = 2;
        job->SetGatherLists(lists);
        PipelineSetupDesc desc;
        desc.pipeline = pipeline.Get();
        job->Setup(desc);
        ASSERT_EQ(pipeline->GetViewProviderCount(), 1u);
        ASSERT_NE(job->GetPassRequest(), nullptr);

        // The pipeline's frame gathers the lists its providers mark.
        WorldPipelineDesc world;
        world.drawListCount = 8;
        world.maxCameraCount = 2;
        pipeline->SetDescription(world);
        WorldPipelineViewState* state = pipeline->CreateViewState();
        RenderView view;
        view.frame.cameraCount = c.frameViews;
        view.viewIndex = c.jobView < c.frameViews ? c.jobView : 0;
        pipeline->BeginViewFrame(*state, view);
        std::vector<uint32_t> gathered;
        for (uint32_t list = 0; list < world.drawListCount; ++list) {
            if (state->drawListMap[list] != 0xFFFFFFFFu) gathered.push_back(list);
        }
        pipeline->FinishFrame(*state);
        delete state;
        EXPECT_EQ(gathered, c.marks ? std::vector<uint32_t>({5, 6}) : std::vector<uint32_t>{});
        pipeline->ReleaseJobs();
        EXPECT_EQ(pipeline->GetViewProviderCount(), 0u);
    }
}

// The first set-up chooses the job's scheduling word when none was given: recorded on the
// job threads, split with a wide pass; a word given before is kept.
TEST(DeferredRenderJob, TheFirstSetUpChoosesItsKind) {
    struct Case {
        const char* name;
        uint32_t given;
        bool widePass;
        uint32_t kind;
    };
    const Case cases[] = {
        {"parallel", 0, false, DeferredRenderJob::kParallelKind},
        {"a wide pass", 0, true, DeferredRenderJob::kWidePassKind},
        {"a word of the creator's", 0x10u, true, 0x10u},
    };
    static_assert(DeferredRenderJob::kParallelKind == WorldJobFlags::kParallel);
    static_assert(DeferredRenderJob::kWidePassKind == (WorldJobFlags::kParallel | WorldJobFlags::kSplittable));
    for (const Case& c : cases) {
        RefPtr<DeferredRenderJob> job(new DeferredRenderJob(0));
        job->SetKind(c.given);
        job->SetWidePass(c.widePass);
        job->Setup(PipelineSetupDesc{});
        EXPECT_EQ(job->GetKind(), c.kind) << c.name;
        job->Finalize();
        job->SetWidePass(!c.widePass);
        job->Setup(PipelineSetupDesc{});
        EXPECT_EQ(job->GetKind(), c.kind) << c.name << ": a later set-up keeps it";
        job->Finalize();
    }
}

// The stage's frame listener gives the copies of its own sub-view the shading job's light
// lists, and turns the alpha test off for the opaque pass and on for the punch-through pass.
class DeferredFrameListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewSet_ = CreateFrameParameterSet();
        ASSERT_NE(viewSet_, nullptr);
        viewSet_->AddRef();
        // Marks that show what the listener wrote and what it left.
        const float mark[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        (void)viewSet_->Set().SetFloat4ArrayByName("g_alphathreshold", mark, 1);
        (void)viewSet_->Set().SetBoolByName("enable_alpha_threshold", 7);
        DeferredPipelineOwner owner;
        owner.entries[0].ids[3] = 3;  // the opaque listener pass
        owner.entries[1].ids[3] = 4;  // the punch-through listener pass
        job_ = RefPtr<DeferredRenderJob>(new DeferredRenderJob(1));
        job_->SetOwnerSettings(owner);
        job_->Setup(PipelineSetupDesc{});
        ASSERT_NE(job_->GetFrameListener(), nullptr);
    }
    void TearDown() override {
        job_->Finalize();
        if (viewSet_ != nullptr) viewSet_->Release();
    }
    // A copy of the view's set told to the listener for (sub-view, pass).
    TransientParameterValueSet Tell(uint32_t subView, uint32_t pass) {
        TransientParameterValueSet copy;
        EXPECT_TRUE(ParameterValueSet::MakeTransientCopy(&copy, viewSet_->Set(), scratch_));
        const NameSymbol indices("s_LocalLightIndexData");
        (void)copy.set->SetTextureById(indices.GetEntry(), Marker());
        job_->GetFrameListener()->OnSubViewSceneParameters(copy, RenderView{}, subView, pass);
        return copy;
    }
    static float Threshold(const ParameterValueSet& set) {
        const NameSymbol name("g_alphathreshold");
        return set.GetFloat4ArrayData(set.FindIndex(name.GetEntry()))[0];
    }
    static uint32_t AlphaTest(const ParameterValueSet& set) {
        for (uint32_t i = 0; i < set.GetCount(kParameterBool); ++i) {
            if (std::string(set.GetName(kParameterBool, i)->GetText()) == "enable_alpha_threshold") return set.GetBool(i);
        }
        return 0xDEADu;
    }
    static IRenderResource* LightIndices(const ParameterValueSet& set) {
        for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) {
            if (std::string(set.GetName(kParameterTexture, i)->GetText()) == "s_LocalLightIndexData") {
                return set.GetTexture(i);
            }
        }
        return nullptr;
    }
    // Stands for a texture a copy held before; never drawn with.
    IRenderResource* Marker() { return reinterpret_cast<IRenderResource*>(&markerStorage_); }

    alignas(16) uint8_t markerStorage_[16] = {};
    ScratchAllocator scratch_;
    ParameterValueSetObject* viewSet_ = nullptr;
    RefPtr<DeferredRenderJob> job_;
};

TEST_F(DeferredFrameListenerTest, ActsOnItsSubViewAndThePassesOfItsMask) {
    struct Case {
        const char* name;
        uint32_t subView, pass;
        uint64_t mask;
        bool acts;
        float threshold;
        uint32_t alphaTest;
    };
    const Case cases[] = {
        {"the opaque pass", 1, 3, DeferredRenderJob::kDefaultListenerPassMask, true, -1.0f, 0},
        {"the punch-through pass", 1, 4, DeferredRenderJob::kDefaultListenerPassMask, true, 0.5f, 1},
        {"another pass: the light lists alone", 1, 0, DeferredRenderJob::kDefaultListenerPassMask, true, 9.0f, 7},
        {"another sub-view", 0, 3, DeferredRenderJob::kDefaultListenerPassMask, false, 9.0f, 7},
        {"a pass the mask leaves out", 1, 3, ~uint64_t{1u << 3}, false, 9.0f, 7},
        {"a pass past the default mask", 1, 40, DeferredRenderJob::kDefaultListenerPassMask, false, 9.0f, 7},
        {"a pass past any mask", 1, 64, ~uint64_t{0}, false, 9.0f, 7},
    };
    for (const Case& c : cases) {
        job_->SetListenerPassMask(c.mask);
        const TransientParameterValueSet copy = Tell(c.subView, c.pass);
        ASSERT_NE(copy.set, nullptr);
        // Without a device the shading job has no light lists: the listener hands over null.
        EXPECT_EQ(LightIndices(*copy.set), c.acts ? job_->GetShadingJob()->GetLightIndexBuffer() : Marker()) << c.name;
        EXPECT_EQ(Threshold(*copy.set), c.threshold) << c.name;
        EXPECT_EQ(AlphaTest(*copy.set), c.alphaTest) << c.name;
        EXPECT_EQ(Threshold(viewSet_->Set()), 9.0f) << c.name << ": the view's own set is left";
    }
}

TEST_F(DeferredFrameListenerTest, IsRegisteredWithTheWorldPipelineAndLetGoByItsJob) {
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    PipelineSetupDesc desc;
    desc.pipeline = pipeline.Get();
    job_->Finalize();
    job_->Setup(desc);
    ASSERT_EQ(pipeline->GetSceneParameterListeners().size(), 1u);
    EXPECT_EQ(pipeline->GetSceneParameterListeners()[0], job_->GetFrameListener());
    RefPtr<DeferredRenderFrameListener> listener(job_->GetFrameListener());
    job_->Finalize();
    job_ = RefPtr<DeferredRenderJob>(new DeferredRenderJob(1));
    TransientParameterValueSet copy;
    ASSERT_TRUE(ParameterValueSet::MakeTransientCopy(&copy, viewSet_->Set(), scratch_));
    listener->OnSubViewSceneParameters(copy, RenderView{}, 1, 3);
    EXPECT_EQ(Threshold(*copy.set), 9.0f) << "a listener whose job is gone does nothing";
    pipeline->ReleaseJobs();
    EXPECT_TRUE(pipeline->GetSceneParameterListeners().empty());
}

}  // namespace
