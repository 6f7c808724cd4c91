#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/frame_buffer_capture_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/pass_presets.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/renderable_render_job.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;

TEST(WorldPipelineJobs, AntiAliasedColourIsTheUpscaledTargetOnlyWithTemporalUpscaling) {
    struct Case {
        uint32_t aaType;
        bool upscaling;
        uint32_t target;
    };
    for (const Case& c : {Case{0, false, 60}, Case{1, false, 60}, Case{1, true, 59}, Case{2, true, 60}}) {
        FxParameterValues fx;
        fx.switches.antiAliasingType = c.aaType;
        fx.switches.taaEnableUpscaling = c.upscaling;
        RenderView view;
        view.fx = &fx;
        EXPECT_EQ(GetAntiAliasedColorTarget(view).GetIndex(), c.target) << c.aaType << c.upscaling;
    }
    RenderView bare;
    EXPECT_EQ(GetAntiAliasedColorTarget(bare).GetIndex(), 60u);
}

TEST(WorldPipelineJobs, SkyOpaqueDepthTestFollowsTheAtmosphere) {
    FxParameterValues fx;
    RenderView view;
    view.fx = &fx;
    EXPECT_EQ(SkyOpaquePreset(view).depthFunction, GetDepthTestFunction());
    EXPECT_EQ(GetDepthTestFunction(), IsReverseDepth() ? 6u : 3u);
    fx.switches.atmosphereEnable = true;
    EXPECT_EQ(SkyOpaquePreset(view).depthFunction, 4u);
    EXPECT_TRUE(SkyOpaquePreset(view).depthWrite);
    EXPECT_FALSE(SkyOpaquePreset(view).blend);
}

TEST(WorldPipelineJobs, RenderablesDrawWithTheChosenCameraEntry) {
    RenderView view;
    view.frame.cameraCount = 2;
    for (uint32_t c = 0; c < 2; ++c) {
        view.frame.cameras[c].nearDistance = 0.5f + static_cast<float>(c);
        view.frame.cameras[c].farDistance = 100.0f;
    }
    struct Case {
        uint32_t mode;
        uint32_t current;
        uint32_t recordIndex;
        float nearUsed;
    };
    const Case cases[] = {
        {RenderableRenderJob::kCurrentCamera, 1, 1, 1.5f},
        {RenderableRenderJob::kCurrentCamera, 7, 7, 0.5f},  // past the entries: entry 0
        {RenderableRenderJob::kNoCamera, 1, RenderableRenderJob::kNoCamera, 0.5f},
    };
    for (const Case& c : cases) {
        RefPtr<RenderableRenderJob> job(new RenderableRenderJob(3, c.mode, "Before3D"));
        view.cameraIndex = c.current;
        RenderCameraProxy proxy;
        const RenderableDrawContext record = job->MakeDrawContext(view, nullptr, proxy, false);
        EXPECT_EQ(record.cameraIndex, c.recordIndex);
        ASSERT_EQ(record.camera, &proxy);
        EXPECT_EQ(record.view, nullptr) << "joints are collected without the view";
        const float n = c.nearUsed;
        const float f = 100.0f;
        EXPECT_FLOAT_EQ(proxy.GetProjection().m[2][2], n / (f - n));
        EXPECT_FLOAT_EQ(proxy.GetProjection().m[3][2], n * f / (f - n));
    }
    view.frame.cameras[0] = FrameCamera{};
    view.cameraIndex = 0;
    RefPtr<RenderableRenderJob> job(new RenderableRenderJob(0, 0));
    RenderCameraProxy proxy;
    EXPECT_EQ(job->MakeDrawContext(view, nullptr, proxy, true).camera, nullptr) << "no camera object, no proxy";
}

// Counts what reaches it through the renderable job.
class ForwardedJob final : public WorldRenderJob {
public:
    void Setup(const PipelineSetupDesc&) override { ++setups; }
    void Finalize() override { ++finalizes; }
    void ExecuteShared(RenderView&) override { ++shared; }
    int setups = 0;
    int finalizes = 0;
    int shared = 0;
};

TEST(WorldPipelineJobs, RenderableJobForwardsToItsInnerJob) {
    RefPtr<ForwardedJob> inner(new ForwardedJob());
    RefPtr<RenderableRenderJob> job(new RenderableRenderJob(0, 0));
    job->SetInnerJob(inner.Get());
    RenderView view;
    job->Setup(PipelineSetupDesc{});
    job->ExecuteShared(view);
    job->Finalize();
    EXPECT_EQ(inner->setups, 1);
    EXPECT_EQ(inner->shared, 1);
    EXPECT_EQ(inner->finalizes, 1);
    EXPECT_EQ(job->CollectWaitJoints(view, nullptr), 0u) << "no scene, no renderables";
}

std::vector<std::string>* g_renderableLog = nullptr;

// A renderable that notes its draws and reports a number of wait joints.
class LoggedRenderable final : public RefCountObject, public SceneRenderable {
public:
    LoggedRenderable(const char* name, uint32_t joints) : name_(name), joints_(joints) {}
    uint32_t CollectWaitJoints(const RenderableDrawContext& context, rk::wolm::MTSimpleJobJoint** out) override {
        EXPECT_EQ(context.view, nullptr);
        for (uint32_t j = 0; j < joints_ && out != nullptr; ++j) out[j] = nullptr;
        return joints_;
    }
    void Render(const RenderableDrawContext& context) override {
        g_renderableLog->push_back(std::string(name_) + "@" + std::to_string(context.cameraIndex));
    }

private:
    const char* name_;
    uint32_t joints_;
};

TEST(WorldPipelineJobs, RenderableGroupDrawsInOrderBetweenItsCallbacks) {
    std::vector<std::string> log;
    g_renderableLog = &log;
    RenderManager manager;
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(nullptr, &manager));
    ASSERT_TRUE(manager.AddScene(scene.Get()));
    auto* renderables = scene->Find<SCRenderable>();
    ASSERT_NE(renderables, nullptr);
    RefPtr<LoggedRenderable> first(new LoggedRenderable("first", 2));
    RefPtr<LoggedRenderable> second(new LoggedRenderable("second", 1));
    renderables->AddRenderable(first.Get(), 2);
    renderables->AddRenderable(second.Get(), 2);
    RenderView view;
    view.manager = &manager;
    view.cameraIndex = 1;
    for (const uint32_t group : {2u, 5u}) {
        RefPtr<RenderableRenderJob> job(new RenderableRenderJob(group, RenderableRenderJob::kCurrentCamera, "pass"));
        job->SetCallbacks([](RenderBufferSet*, ImplGpu::RenderingContextGpu*) { g_renderableLog->push_back("before"); },
                          [](RenderBufferSet*, ImplGpu::RenderingContextGpu*) { g_renderableLog->push_back("after"); });
        job->Execute(view);
        rk::wolm::MTSimpleJobJoint* joints[8] = {};
        EXPECT_EQ(job->CollectWaitJoints(view, joints), group == 2 ? 3u : 0u);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"before", "first@1", "second@1", "after", "before", "after"}))
        << "an empty group still runs its callbacks";
    g_renderableLog = nullptr;
    manager.RemoveScene(nullptr);
}

TEST(WorldPipelineJobs, CaptureJobRegistersItsParameterProviderOnce) {
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    auto* capture = new FrameBufferCaptureJob(3);
    pipeline->AddJob(capture);
    PipelineSetupDesc setup;
    setup.pipeline = pipeline.Get();
    pipeline->SetupJobs(setup);
    EXPECT_EQ(capture->GetKey(), 1024u);
    EXPECT_EQ(pipeline->GetParameterProviderCount(), 1u);
    pipeline->ReleaseJobs();
    EXPECT_EQ(pipeline->GetParameterProviderCount(), 0u) << "released with the jobs, made again at the next set-up";
    pipeline->SetupJobs(setup);
    EXPECT_EQ(pipeline->GetParameterProviderCount(), 1u);

    FrameBufferCaptureParamBuildJob provider(capture, 3, nullptr);
    CaptureParameterRequest request;
    RenderView view;
    provider.BuildParameters(request, view, 2);
    EXPECT_EQ(request.texture, nullptr) << "another capture index";
    provider.BuildParameters(request, view, 3);
    EXPECT_EQ(request.texture, nullptr) << "no render buffers, no keyed target";
}

TEST(WorldPipelineJobs, OcclusionViewTilesThreeToARow) {
    const uint32_t expected[8][2] = {{0, 0},   {400, 0},   {800, 0},   {0, 200},
                                     {400, 200}, {800, 200}, {0, 400}, {400, 400}};
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t x = 0;
        uint32_t y = 0;
        OcclusionCullingViewJob::TilePosition(i, &x, &y);
        EXPECT_EQ(x, expected[i][0]) << i;
        EXPECT_EQ(y, expected[i][1]) << i;
    }
    OcclusionBuffer empty{};
    empty.Reset();
    std::vector<uint32_t> pixels(320 * 192);
    EXPECT_FALSE(OcclusionCullingViewJob::ConvertBuffer(empty, pixels.data())) << "no depth data, no tile";
}

TEST(WorldPipelineJobs, TranslucencyScissorCoversTheViewsShareOfTheTarget) {
    struct Case {
        uint32_t view[2];
        uint32_t target[2];
        uint32_t render[2];
        uint32_t right;
        uint32_t bottom;
    };
    const Case cases[] = {
        {{1280, 720}, {640, 360}, {1280, 720}, 640, 360},
        {{1000, 500}, {333, 167}, {1280, 720}, 260, 115},
        {{1280, 720}, {640, 360}, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto rect = ComputeTranslucencyScissor(c.view[0], c.view[1], c.target[0], c.target[1], c.render[0],
                                                     c.render[1]);
        EXPECT_EQ(rect.left, 0u);
        EXPECT_EQ(rect.top, 0u);
        EXPECT_EQ(rect.right, c.right);
        EXPECT_EQ(rect.bottom, c.bottom);
    }
    RefPtr<CombineSeparateTranslucencyJob> combine(new CombineSeparateTranslucencyJob());
    combine->Setup(PipelineSetupDesc{});
    EXPECT_FALSE(combine->HasPass()) << "no manager, no programs";
}

}  // namespace
