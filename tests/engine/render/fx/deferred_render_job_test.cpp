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

}  // namespace
