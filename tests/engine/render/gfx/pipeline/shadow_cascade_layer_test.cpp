#include "engine/render/gfx/pipeline/shadow_cascade_layer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/fx/shadow_model_render_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk;

TEST(EngineShadowCascadeLayer, CascadeJobsAreShadowModelJobsWithThePassesAsDrawEntries) {
    gfx::EngineShadowCascadeLayer layer;
    vadrel::RenderJobBase* job = layer.CreateCascadeJob(true, 4);
    ASSERT_NE(job, nullptr);
    auto* cascade = dynamic_cast<vadrel::ShadowModelRenderJob*>(job);
    ASSERT_NE(cascade, nullptr);
    EXPECT_EQ(cascade->GetCascadeMask(), 4u);
    EXPECT_TRUE(cascade->DrawsPunchThrough());
    vadrel::ModelRenderEntry pass;
    pass.firstKey = 11;
    pass.sortList = 0;
    pass.passKey = 3;
    pass.id = 11;
    pass.passName = 77;
    pass.drawListSlot = 11;
    layer.SetCascadePass(*job, 2, pass);
    pass.drawListSlot = 15;
    layer.SetCascadePass(*job, 6, pass);
    const vadrel::ModelDrawEntry& opaque = cascade->GetDrawEntry(2);
    EXPECT_EQ(opaque.ids[0], 11u);
    EXPECT_EQ(opaque.ids[2], 3u);
    EXPECT_EQ(opaque.globalParameters, 77u);
    EXPECT_EQ(opaque.passIndex, 11u);
    EXPECT_EQ(opaque.flags, 0u);
    EXPECT_EQ(cascade->GetDrawEntry(6).passIndex, 15u);
    EXPECT_EQ(cascade->GetDrawEntry(6).flags, 1u);
    job->Release();
}

TEST(EngineShadowCascadeLayer, CascadesFollowTheViewsShadowRecordAndCamera) {
    gfx::EngineShadowCascadeLayer layer;
    vadrel::RenderView view;
    EXPECT_EQ(layer.GetCascadeCount(view), 0u) << "no FX set";
    vadrel::FxParameterSet set(nullptr);
    set.SetupDefaults();
    auto* block = set.Find<vadrel::FxShadowMapParameter>();
    ASSERT_NE(block, nullptr);
    block->value.cascadeLevel = 3;
    view.fx = &set;
    EXPECT_EQ(layer.GetCascadeCount(view), 3u);
    block->value.cascadeLevel = 9;
    EXPECT_EQ(layer.GetCascadeCount(view), 4u);
    block->value.cascadeLevel = 2;
    view.frame.cameraCount = 1;
    const qel::math::Matrix44 camera = qel::math::MakeLookAtMatrix({0, 10, 20, 1}, {0, 1, 0, 0}, {0, 0, 0, 1});
    const qel::math::Matrix44 projection = qel::math::MakePerspectiveMatrix(1.0f, 1.0f, 0.5f, 100.0f);
    std::memcpy(view.frame.cameras[0].view, camera.m, sizeof(camera.m));
    std::memcpy(view.frame.cameras[0].projection, projection.m, sizeof(projection.m));
    view.frame.cameras[0].nearDistance = 0.5f;
    view.frame.cameras[0].farDistance = 100.0f;
    vadrel::ShadowCascadeRecord records[4];
    ASSERT_EQ(layer.ComputeCascades(view, 0, records), 2u);
    EXPECT_LT(records[0].splitDepth, records[1].splitDepth);
    EXPECT_NE(records[0].projection[0], 0.0f);
    EXPECT_EQ(layer.ComputeCascades(view, 1, records), 0u) << "no second camera";
}

TEST(EngineShadowCascadeLayer, ShadowMapJobMakesItsCascadesThroughTheLayer) {
    auto* native = new platform::gpu::RecordingDevice();
    {
        vadrel::RenderManager manager;
        ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
        gfx::EngineShadowCascadeLayer layer;
        manager.SetShadowCascadeLayer(&layer);
        vadrel::RefPtr<vadrel::ShadowMapRenderJob> job(new vadrel::ShadowMapRenderJob(nullptr, 0, false));
        job->GetConfig() = vadrel::EngineShadowMapJobConfig();
        vadrel::PipelineSetupDesc desc;
        desc.manager = &manager;
        job->Setup(desc);
        const auto& cascades = job->GetCascadePipeline()->GetJobs();
        ASSERT_EQ(cascades.size(), 4u);
        for (uint32_t k = 0; k < 4; ++k) {
            auto* cascade = dynamic_cast<vadrel::ShadowModelRenderJob*>(cascades[k]);
            ASSERT_NE(cascade, nullptr);
            EXPECT_EQ(cascade->GetCascadeMask(), uint64_t{1} << k);
            EXPECT_EQ(cascade->GetDrawEntry(k).passIndex, 9 + k);
            EXPECT_EQ(cascade->GetDrawEntry(k + 4).passIndex, 13 + k);
        }
        job->Finalize();
    }
    EXPECT_EQ(native->GetLiveObjectCount(), 0u);
    native->Release();
}

// The engine's cascade jobs answer the pass queries of the buffers they were set up with:
// the cascades' passes (9 to 12, the punch-through passes sharing them) are used, no other.
TEST(EngineShadowCascadeLayer, TheBuffersAskTheCascadeJobsWhichPassesTheyDraw) {
    auto* native = new platform::gpu::RecordingDevice();
    {
        vadrel::RenderManager manager;
        ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
        gfx::EngineShadowCascadeLayer layer;
        manager.SetShadowCascadeLayer(&layer);
        vadrel::RefPtr<vadrel::RenderBufferSet> buffers(new vadrel::RenderBufferSet(16, 16, 16, 16));
        vadrel::RefPtr<vadrel::ShadowMapRenderJob> job(new vadrel::ShadowMapRenderJob(nullptr, 0, false));
        job->GetConfig() = vadrel::EngineShadowMapJobConfig();
        vadrel::PipelineSetupDesc desc;
        desc.manager = &manager;
        desc.renderBuffers = buffers.Get();
        job->Setup(desc);
        EXPECT_EQ(buffers->GetFrameListenerCount(), 4u);
        for (uint32_t pass = 0; pass < 17; ++pass) {
            EXPECT_EQ(buffers->QueryPass(pass).IsPassUsed(), pass >= 9 && pass <= 12) << pass;
        }
        job->Finalize();
        job.Reset();
        EXPECT_EQ(buffers->GetFrameListenerCount(), 0u) << "the cascade jobs ended with their owner";
    }
    EXPECT_EQ(native->GetLiveObjectCount(), 0u);
    native->Release();
}

}  // namespace
