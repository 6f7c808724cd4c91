#include "engine/render/vadrel/frame/default_model_render_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"

namespace {

using namespace rk::vadrel;

std::vector<std::string> ModelShareList(const uint32_t counts[4], uint32_t piece, uint32_t pieces) {
    const uint32_t alpha[4] = {0, 1, 2, 0};
    ModelDrawShare shares[64];
    const uint32_t n = PlanModelDrawShares(counts, alpha, piece, pieces, shares);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < n; ++i) {
        out.push_back(std::to_string(shares[i].entry) + ":" + std::to_string(shares[i].share) + "/" +
                      std::to_string(shares[i].shareCount));
    }
    return out;
}

TEST(DefaultModelRenderJob, SharesSplitTheCellsOverThePieces) {
    struct Case {
        const char* what;
        uint32_t counts[4];
        uint32_t piece;
        uint32_t pieces;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"one piece draws every share", {10, 30, 0, 0}, 0, 1, {"0:0/2", "0:1/2", "1:0/2", "1:1/2"}},
        {"middle piece", {100, 0, 0, 0}, 1, 3, {"0:1/4"}},
        {"last piece takes the rest", {100, 0, 0, 0}, 2, 3, {"0:2/4", "0:3/4"}},
        {"more shares for more pieces", {10, 0, 0, 0}, 7, 8, {"0:7/8"}},
        {"nothing to draw", {0, 0, 0, 0}, 0, 2, {}},
        {"zero pieces count as one", {3, 0, 0, 0}, 0, 0, {"0:0/2", "0:1/2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ModelShareList(c.counts, c.piece, c.pieces), c.expected) << c.what;
    const uint32_t counts[4] = {5, 5, 5, 0};
    const uint32_t alpha[4] = {0, 1, 2, 0};
    ModelDrawShare shares[64];
    ASSERT_EQ(PlanModelDrawShares(counts, alpha, 0, 1, shares), 6u);
    EXPECT_STREQ(shares[0].marker, ">Model_OP");
    EXPECT_STREQ(shares[2].marker, ">Model_PTTR");
    EXPECT_STREQ(shares[4].marker, ">Model_PTTR");
}

TEST(DefaultModelRenderJob, EntriesSplitCountAndCameraSlot) {
    RefPtr<DefaultModelRenderJob> job(new DefaultModelRenderJob(1, "Transparent"));
    EXPECT_EQ(job->GetSplitCount(), 1u) << "split count 0 is one piece";
    job->SetSplitCount(3);
    EXPECT_EQ(job->GetSplitCount(), 3u);
    ModelRenderEntry entry;
    entry.alphaMode = 3;
    EXPECT_FALSE(job->SetEntry(0, entry)) << "no alpha values beyond transparent";
    entry.alphaMode = 2;
    EXPECT_FALSE(job->SetEntry(4, entry));
    EXPECT_TRUE(job->SetEntry(3, entry));

    uint32_t stateCalls = 0;
    job->SetStateCallback([](RenderView&, uint32_t, void* count, uint32_t) { ++*static_cast<uint32_t*>(count); },
                          &stateCalls);
    RenderView view;
    view.frame.cameraCount = 1;
    job->Execute(view);
    EXPECT_EQ(stateCalls, 0u) << "pass slot 1 needs a second camera";
    view.frame.cameraCount = 2;
    job->Execute(view);
    EXPECT_EQ(stateCalls, 1u);
}

TEST(DefaultModelRenderJob, DrawHookWritesTheAlphaValuesOfItsPasses) {
    RefPtr<DefaultModelRenderJob> job(new DefaultModelRenderJob(0, nullptr));
    for (uint32_t mode = 0; mode < 3; ++mode) {
        ModelRenderEntry entry;
        entry.id = 10 + mode;
        entry.alphaMode = mode;
        ASSERT_TRUE(job->SetEntry(mode, entry));
    }
    ModelDrawHook hook(job.Get());
    ScratchAllocator scratch(true);
    RenderView view;
    view.scratch = &scratch;
    struct Case {
        uint32_t pass;
        bool threshold;
        float first;
    };
    for (const Case& c : {Case{10, false, -1.0f}, Case{11, true, 0.5f}, Case{12, true, 0.0001f}}) {
        ModelPassConstants block;
        block.enableDeferredRendering = true;
        hook.UpdatePass(block, view, 0, c.pass);
        EXPECT_EQ(block.enableAlphaThreshold, c.threshold) << c.pass;
        ASSERT_NE(block.alphaThreshold, nullptr);
        EXPECT_EQ(block.alphaThreshold[0], c.first);
        EXPECT_EQ(block.alphaRegisterCount, 1u);
        EXPECT_FALSE(block.enableDeferredRendering) << "negated flag 1 turns deferred rendering off";
    }
    float own[4] = {};
    ModelPassConstants block;
    block.alphaOverride = own;
    job->SetNegatedFlag(0);
    hook.UpdatePass(block, view, 0, 12);
    EXPECT_EQ(own[1], 0.0f);
    EXPECT_EQ(own[0], 0.0001f);
    EXPECT_EQ(block.alphaThreshold, nullptr) << "the block's own storage takes the values";
    EXPECT_TRUE(block.enableDeferredRendering);
    ModelPassConstants untouched;
    hook.UpdatePass(untouched, view, 0, 99);
    EXPECT_FALSE(untouched.enableDeferredRendering) << "a pass the job has no entry for";
}

// Counts the entries its shares cover, on whatever thread draws them.
class CountingCellDrawer final : public ModelCellDrawer {
public:
    void DrawShare(RenderView&, const RenderingPassGatherer& gatherer, uint32_t drawList, uint32_t sortList,
                   const ModelDrawShare& share) override {
        const uint32_t count = gatherer.GetSortedEntryCount(drawList, sortList);
        const uint32_t begin = count * share.share / share.shareCount;
        const uint32_t end = count * (share.share + 1) / share.shareCount;
        drawn.fetch_add(end - begin);
        shares.fetch_add(1);
    }
    std::atomic<uint32_t> drawn{0};
    std::atomic<uint32_t> shares{0};
};

// Registers a number of bound-less instances into the view's gather.
class ModelJobInstanceFeeder final : public WorldParameterProvider {
public:
    explicit ModelJobInstanceFeeder(uint32_t count) {
        model_ = ModelData::Create(1, 2, 1, 1, 0);
        model_->AddRef();
        model_->Groups()[0] = {0, 1, 2, 0};
        model_->Meshes()[0] = {{0, 0, 0, 0}, 2, 0};
        for (uint32_t k = 0; k < 2; ++k) model_->DrawItems()[k] = {nullptr, ModelDrawItemRecord::kNoBinding, {0, k}};
        for (uint32_t i = 0; i < count; ++i) instances_.emplace_back().modelData = model_;
    }
    ~ModelJobInstanceFeeder() override { model_->Release(); }
    void UpdateViewConstants(RenderView&, RenderingPassGatherer& gatherer) override {
        for (ModelInstance& instance : instances_) (void)gatherer.RegisterInstance(&instance, 0, 1);
    }

private:
    ModelData* model_;
    std::deque<ModelInstance> instances_;
};

TEST(DefaultModelRenderJobInPipeline, PiecesOnTheWorkersDrawEveryGatheredEntryOnce) {
    rk::wolm::InitializeJobSystem(2, nullptr, true);
    {
        const DrawListDescriptor lists[2] = {{1, kGatherNoIndex, 0, 0, nullptr, 0, 1, nullptr, 0},
                                             {1, kGatherNoIndex, 1, 0, nullptr, 0, 0, nullptr, 0}};
        WorldPipelineDesc desc;
        desc.drawListCount = 2;
        desc.drawLists = lists;
        desc.sortListCount = 1;
        RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
        pipeline->SetDescription(desc);
        auto* job = new DefaultModelRenderJob(0, ">Model");
        job->SetKind(WorldJobFlags::kParallel | WorldJobFlags::kSplittable);
        job->SetSplitCount(3);
        ModelRenderEntry opaque;
        opaque.firstKey = 0;
        opaque.sortList = 0;
        opaque.passKey = 0;
        opaque.drawListSlot = 1;
        ASSERT_TRUE(job->SetEntry(0, opaque));
        CountingCellDrawer drawer;
        job->SetDrawer(&drawer);
        pipeline->AddJob(job);
        PipelineSetupDesc setup;
        setup.pipeline = pipeline.Get();
        pipeline->SetupJobs(setup);
        EXPECT_EQ(pipeline->GetViewProviderCount(), 1u);
        EXPECT_EQ(pipeline->GetParameterProviderCount(), 1u);
        RefPtr<ModelJobInstanceFeeder> feeder(new ModelJobInstanceFeeder(300));
        pipeline->AddParameterProvider(feeder.Get());

        WorldPipelineViewState* state = pipeline->CreateViewState();
        RenderView view;
        view.frame.cameraCount = 1;
        pipeline->Render(view, *state);
        EXPECT_EQ(drawer.drawn.load(), 600u) << "300 instances of two draw items, each drawn once";
        EXPECT_GE(drawer.shares.load(), 3u);
        delete state;
        pipeline->ReleaseJobs();
        EXPECT_EQ(pipeline->GetViewProviderCount(), 0u);
    }
    rk::wolm::ReleaseJobSystem();
}

}  // namespace
