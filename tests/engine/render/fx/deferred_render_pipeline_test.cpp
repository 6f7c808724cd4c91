#include "engine/render/fx/deferred_render_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/fx/pending_render_job.h"
#include "engine/render/fx/resolve_depth_job.h"

namespace rk::vadrel {
namespace {

std::vector<std::string> DeferredJobNames(const RenderingPipeline& pipeline) {
    std::vector<std::string> names;
    for (const RenderJobBase* job : pipeline.GetJobs()) names.emplace_back(job->GetName());
    return names;
}

void AddNamedDeferredJob(RenderingPipeline& pipeline, void* user) {
    RefPtr<PendingRenderJob> job(new PendingRenderJob(static_cast<const char*>(user)));
    pipeline.AddJob(job.Get());
}

TEST(DeferredRenderPipelineTest, AnOwnerWithoutHooksGetsTheThreeFixedJobsInOrder) {
    RefPtr<DeferredRenderPipeline> pipeline(new DeferredRenderPipeline());
    DeferredPipelineOwner owner;
    owner.entries[0].ids[1] = 3;
    EXPECT_TRUE(pipeline->Assemble(owner));
    EXPECT_EQ(DeferredJobNames(*pipeline.Get()),
              (std::vector<std::string>{"ModelRenderOpPtJob", "ResolveDepthJob", "DeferredShadingJob"}));
    const auto* gbuffer = static_cast<const ModelRenderOpPtJob*>(pipeline->GetJobs()[0]);
    EXPECT_EQ(gbuffer->GetUserData(), DeferredRenderPipeline::kGBufferFilterBits);
    EXPECT_EQ(gbuffer->GetBindCallback(), &DeferredRenderPipeline::BindGBuffer);
    EXPECT_EQ(gbuffer->GetDrawEntry(0).ids[1], 3u);
    EXPECT_NE(dynamic_cast<const ResolveDepthJob*>(pipeline->GetJobs()[1]), nullptr);
    ASSERT_NE(dynamic_cast<const DeferredShadingJob*>(pipeline->GetJobs()[2]), nullptr);
    EXPECT_EQ(pipeline->GetJobs()[2]->GetViewMask(), owner.viewMask);
    // A second set-up adds nothing.
    EXPECT_FALSE(pipeline->Assemble(owner));
    EXPECT_EQ(pipeline->GetJobs().size(), 3u);
}

TEST(DeferredRenderPipelineTest, HooksAndDecalsTakeTheirPlaces) {
    RefPtr<DeferredRenderPipeline> pipeline(new DeferredRenderPipeline());
    DeferredPipelineOwner owner;
    owner.decals = true;
    owner.afterModel = &AddNamedDeferredJob;
    owner.preDeferred = &AddNamedDeferredJob;
    owner.postDeferred = &AddNamedDeferredJob;
    owner.user = const_cast<char*>("Hook");
    ASSERT_TRUE(pipeline->Assemble(owner));
    EXPECT_EQ(DeferredJobNames(*pipeline.Get()),
              (std::vector<std::string>{"ModelRenderOpPtJob", "Hook", "ResolveDepthJob", "ModelRenderOpPtJob", "Hook",
                                        "DeferredShadingJob", "Hook"}));
    const auto* decal = static_cast<const ModelRenderOpPtJob*>(pipeline->GetJobs()[3]);
    EXPECT_EQ(decal->GetBindCallback(), &DeferredRenderPipeline::BindDecals);
}

TEST(ModelRenderOpPtJobTest, PartsSplitEntryZeroAndTheLastDrawsEntryOne) {
    ModelRenderOpPtJob::PartDraw draws[2];
    ASSERT_EQ(ModelRenderOpPtJob::PlanPart(0, 1, draws), 2u);
    EXPECT_EQ(draws[0].entry, 0u);
    EXPECT_EQ(draws[1].entry, 1u);
    EXPECT_EQ(draws[0].slices, 1u);
    struct Case {
        uint32_t part;
        uint32_t entry;
        uint32_t slice;
        uint32_t slices;
    };
    for (const Case c : {Case{0, 0, 0, 2}, Case{1, 0, 1, 2}, Case{2, 1, 0, 1}}) {
        ASSERT_EQ(ModelRenderOpPtJob::PlanPart(c.part, 3, draws), 1u);
        EXPECT_EQ(draws[0].entry, c.entry) << c.part;
        EXPECT_EQ(draws[0].slice, c.slice) << c.part;
        EXPECT_EQ(draws[0].slices, c.slices) << c.part;
    }
}

TEST(ModelRenderOpPtJobTest, ExecutionDrawsTheSetEntriesThenCallsTheAfterCallback) {
    struct Log {
        std::vector<std::string> calls;
    } log;
    ModelRenderOpPtJob job(1);
    ModelDrawEntry opaque;
    opaque.ids[1] = 1;
    job.SetDrawEntry(0, opaque);  // entry 1 stays unset and is skipped
    job.SetBindCallback([](RenderView&, uint32_t, void* user) { static_cast<Log*>(user)->calls.push_back("bind"); },
                        &log);
    job.SetEntryDrawer(
        [](RenderView&, const ModelRenderOpPtJob&, const ModelDrawEntry& entry, uint32_t, uint32_t, void* user) {
            static_cast<Log*>(user)->calls.push_back("draw" + std::to_string(entry.ids[1]));
        },
        &log);
    job.SetAfterCallback([](RenderView&, uint32_t, void* user) { static_cast<Log*>(user)->calls.push_back("after"); },
                         &log);
    // The frame is recorded in two parts: the first splits entry 0, the last draws entry 1.
    RenderView view;
    view.splitCount = 2;
    view.splitIndex = 0;
    job.Execute(view);
    view.splitIndex = 1;
    job.Execute(view);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"bind", "draw1", "bind", "after"}));
    // An unsplit frame draws both entries and finishes in one part.
    log.calls.clear();
    view.splitCount = 1;
    view.splitIndex = 0;
    job.Execute(view);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"bind", "draw1", "after"}));
}

}  // namespace
}  // namespace rk::vadrel
