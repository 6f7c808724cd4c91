#include "engine/render/fx/shadow_model_render_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/base/render_state_key.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

TEST(ShadowModelRenderJob, CascadesToDrawFollowCountAndMask) {
    struct Case {
        uint32_t count;
        uint64_t mask, expected;
    };
    const Case cases[] = {
        {2, 1, 1}, {2, 2, 2}, {2, 4, 0}, {2, 8, 0}, {4, 0xF, 0xF}, {0, 1, 0}, {3, 0xFF, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ShadowCascadesToDraw(c.count, c.mask), c.expected) << c.count << " " << c.mask;
}

struct DrawnEntry {
    uint64_t mask;
    uint32_t id;
};

void RecordShadowDraw(RenderView& view, const ShadowModelRenderJob& job, const ModelDrawEntry& entry, void* user) {
    (void)view;
    static_cast<std::vector<DrawnEntry>*>(user)->push_back({job.GetCascadeMask(), entry.ids[0]});
}

class ShadowModelRenderJobFrame : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        ASSERT_TRUE(manager_.CreateRenderBuffers(32, 32, 32, 32));
        SetCurrentThreadContext(manager_.GetImmediateContext());
        fx_.SetupDefaults();
        manager_.GetRenderBuffers()->GetFxStack().SetBottom(&fx_);
        ASSERT_TRUE(manager_.GetRenderBuffers()->GetTable().Setup(manager_.GetRenderingDevice(), nullptr, 32, 32, 32, 32));
        view_.manager = &manager_;
        view_.fx = &fx_;
        fx_.Find<FxShadowMapParameter>()->enabled = true;
        for (uint32_t k = 0; k < 4; ++k) {
            jobs_.emplace_back(new ShadowModelRenderJob(0xFFFFFFFFu, true, uint64_t{1} << k));
            for (uint32_t e = 0; e < ModelRenderJob::kEntryCount; ++e) {
                ModelDrawEntry entry;
                entry.ids[0] = e;
                jobs_.back()->SetDrawEntry(e, entry);
            }
            jobs_.back()->SetEntryDrawer(&RecordShadowDraw, &drawn_);
        }
    }
    void TearDown() override {
        jobs_.clear();
        SetCurrentThreadContext(nullptr);
    }
    void RunAll() {
        drawn_.clear();
        for (auto& job : jobs_) job->Execute(view_);
    }

    RenderManager manager_;
    FxParameterSet fx_;
    RenderView view_;
    std::vector<RefPtr<ShadowModelRenderJob>> jobs_;
    std::vector<DrawnEntry> drawn_;
};

TEST_F(ShadowModelRenderJobFrame, OnlyTheCascadesOfTheLevelDraw) {
    fx_.Find<FxShadowMapParameter>()->value.cascadeLevel = 2;
    RunAll();
    // Jobs 0 and 1, each its opaque and then its punch-through entry.
    ASSERT_EQ(drawn_.size(), 4u);
    EXPECT_EQ(drawn_[0].mask, 1u);
    EXPECT_EQ(drawn_[0].id, 0u);
    EXPECT_EQ(drawn_[1].id, 4u);
    EXPECT_EQ(drawn_[2].mask, 2u);
    EXPECT_EQ(drawn_[2].id, 1u);
    EXPECT_EQ(drawn_[3].id, 5u);
}

TEST_F(ShadowModelRenderJobFrame, PlanarModeCountsItsLights) {
    auto& shadow = fx_.Find<FxShadowMapParameter>()->value;
    shadow.renderingType = FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP;
    fx_.Find<FxPlanarProjectionShadowParameter>()->value.lightCount = 3;
    RunAll();
    EXPECT_EQ(drawn_.size(), 6u);
}

TEST_F(ShadowModelRenderJobFrame, DisabledBlockOrSwitchedOffShadowsDrawNothing) {
    fx_.Find<FxShadowMapParameter>()->value.cascadeLevel = 4;
    fx_.Find<FxShadowMapParameter>()->enabled = false;
    RunAll();
    EXPECT_TRUE(drawn_.empty());
    fx_.Find<FxShadowMapParameter>()->enabled = true;
    fx_.Find<FxShadowMapParameter>()->value.enable = false;
    RunAll();
    EXPECT_TRUE(drawn_.empty());
}

// A material's program that asks for no culling, as the drawer merges it for each entry,
// and the cull mode the draw then has.
struct CullSeen {
    std::vector<uint32_t> modes;
};
void DrawWithCullingMaterial(RenderView& view, const ShadowModelRenderJob&, const ModelDrawEntry&, void* user) {
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    RenderStateKey material;
    (void)material.Set(RenderStateKey::kCull, 0);
    context->MergeProgramKey(material);
    uint64_t key[2];
    context->GetStateKey(key);
    RenderStateKey seen;
    seen.word[0] = key[0];
    static_cast<CullSeen*>(user)->modes.push_back(seen.Get(RenderStateKey::kCull));
}

// With back-face shadows the front faces stay culled whatever the materials ask, and the
// lock is let go after the cascades; otherwise the materials' culling holds.
TEST_F(ShadowModelRenderJobFrame, BackFaceShadowsKeepTheirCullingAgainstTheMaterials) {
    auto& shadow = fx_.Find<FxShadowMapParameter>()->value;
    shadow.cascadeLevel = 1;
    struct Case {
        bool backFaces;
        uint32_t cull;
    };
    for (const Case c : {Case{true, 1u}, Case{false, 0u}}) {
        shadow.enableBackFaceShadow = c.backFaces;
        CullSeen seen;
        jobs_[0]->SetEntryDrawer(&DrawWithCullingMaterial, &seen);
        jobs_[0]->Execute(view_);
        ASSERT_EQ(seen.modes.size(), 2u) << c.backFaces;
        for (uint32_t mode : seen.modes) EXPECT_EQ(mode, c.cull) << c.backFaces;
        uint64_t locked[2];
        manager_.GetImmediateContext()->GetStateOverride(locked);
        EXPECT_EQ(locked[0], 0u) << "nothing stays locked";
    }
}

// A cascade job whose entries draw the passes of cascade k, opaque and punch-through, as the
// shadow map job hands them: the fourth id is the pass.
RefPtr<ShadowModelRenderJob> CascadeJobDrawingPass(uint32_t k, uint32_t pass) {
    RefPtr<ShadowModelRenderJob> job(new ShadowModelRenderJob(0xFFFFFFFFu, true, uint64_t{1} << k));
    for (uint32_t e : {k, k + ShadowModelRenderJob::kPunchThroughEntries}) {
        ModelDrawEntry entry;
        entry.ids[0] = 9 + e;
        entry.ids[1] = 0;
        entry.ids[2] = 1 + k;
        entry.ids[3] = pass;
        job->SetDrawEntry(e, entry);
    }
    return job;
}

// Set up with a render buffer set, each cascade job answers the set's pass queries: the
// passes its entries draw are used, no other pass is, and the unset entries' all-ones ids
// stand for no pass.
TEST(ShadowModelRenderJob, TheBuffersPassQueryMarksThePassesTheEntriesDraw) {
    RefPtr<RenderBufferSet> buffers(new RenderBufferSet(16, 16, 16, 16));
    std::vector<RefPtr<ShadowModelRenderJob>> jobs;
    PipelineSetupDesc desc;
    desc.renderBuffers = buffers.Get();
    for (uint32_t k = 0; k < 4; ++k) {
        jobs.push_back(CascadeJobDrawingPass(k, 5 + k));
        jobs.back()->Setup(desc);
        jobs.back()->Setup(desc);
    }
    EXPECT_EQ(buffers->GetFrameListenerCount(), 4u) << "a set-up again registers once";
    struct Case {
        uint32_t pass;
        bool used;
    };
    const Case cases[] = {{5, true}, {6, true}, {7, true}, {8, true}, {4, false}, {9, false}, {0, false},
                          {ModelDrawEntry::kUnset, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(buffers->QueryPass(c.pass).IsPassUsed(), c.used) << c.pass;
        RenderPassQuery own;
        jobs[1]->OnPassQuery(own, c.pass);
        EXPECT_EQ(own.IsPassUsed(), c.pass == 6) << c.pass;
    }
}

// A job set up with new buffers leaves the old set; a job that ends leaves its set, and a
// set that ends first leaves its listeners pointing at nothing.
TEST(ShadowModelRenderJob, ItsFrameListenerFollowsTheBuffersAndEndsWithTheJob) {
    RefPtr<RenderBufferSet> first(new RenderBufferSet(16, 16, 16, 16));
    RefPtr<RenderBufferSet> second(new RenderBufferSet(16, 16, 16, 16));
    RefPtr<ShadowModelRenderJob> job = CascadeJobDrawingPass(0, 5);
    PipelineSetupDesc desc;
    desc.renderBuffers = first.Get();
    job->Setup(desc);
    ASSERT_NE(job->GetFrameListener(), nullptr);
    EXPECT_EQ(job->GetFrameListener()->GetRegisteredSet(), first.Get());
    desc.renderBuffers = second.Get();
    job->Setup(desc);
    EXPECT_EQ(first->GetFrameListenerCount(), 0u);
    EXPECT_FALSE(first->QueryPass(5).IsPassUsed());
    EXPECT_TRUE(second->QueryPass(5).IsPassUsed());
    EXPECT_FALSE(first->AddFrameListener(nullptr));
    EXPECT_FALSE(first->AddFrameListener(job->GetFrameListener())) << "listed with the second set";

    job.Reset();
    EXPECT_EQ(second->GetFrameListenerCount(), 0u);
    EXPECT_FALSE(second->QueryPass(5).IsPassUsed());

    RefPtr<ShadowModelRenderJob> outliving = CascadeJobDrawingPass(0, 5);
    outliving->Setup(desc);
    RefPtr<ShadowModelFrameListener> listener(outliving->GetFrameListener());
    second.Reset();
    EXPECT_EQ(listener->GetRegisteredSet(), nullptr);
    outliving.Reset();
    RenderPassQuery query;
    listener->OnPassQuery(query, 5);
    EXPECT_FALSE(query.IsPassUsed()) << "a listener whose job ended answers nothing";
}

}  // namespace
