#include "engine/render/vadrel/frame/view_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;

// Records the order in which the pipeline called it.
class LoggingJob final : public RenderJobBase {
public:
    LoggingJob(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Setup(const PipelineSetupDesc&) override { log_->push_back(name_ + ".Setup"); }
    void Finalize() override { log_->push_back(name_ + ".Finalize"); }
    void BeginFrame(RenderView&) override { log_->push_back(name_ + ".BeginFrame"); }
    void Execute(RenderView&) override { log_->push_back(name_ + ".Execute"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(RenderingPipeline, JobsRunInOrderAndSetUpOnce) {
    std::vector<std::string> log;
    RefPtr<RenderingPipeline> pipeline(new RenderingPipeline("TestPipeline"));
    RefPtr<LoggingJob> a(new LoggingJob(&log, "a"));
    RefPtr<LoggingJob> b(new LoggingJob(&log, "b"));
    b->SetUserData(0x4);
    pipeline->AddJob(a.Get());
    pipeline->AddJob(nullptr);
    pipeline->AddJob(b.Get());
    pipeline->Initialize();
    pipeline->ReleaseJobs();  // nothing set up yet: nothing finalised
    pipeline->SetupJobs({});
    pipeline->SetupJobs({});
    RenderView view;
    pipeline->BeginFrameJobs(view);
    pipeline->ExecuteJobsFiltered(view, 0x4, true);
    pipeline->ExecuteJobsFiltered(view, 0x4, false);
    pipeline->Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Setup", "b.Setup", "a.BeginFrame", "b.BeginFrame", "b.Execute",
                                             "a.Execute", "a.Finalize", "b.Finalize"}));
    EXPECT_TRUE(pipeline->GetJobs().empty());
    EXPECT_EQ(a->GetRefCount(), 1u);
}

class ViewRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
    }
    void TearDown() override {
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }

    static ViewFrameData FrameWithCamera(float marker) {
        ViewFrameData frame;
        frame.cameraCount = 1;
        frame.cameras[0].view[0] = marker;
        frame.cameras[0].projection[0] = marker;
        frame.cameras[0].values[0] = static_cast<uint32_t>(marker);
        return frame;
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
};

TEST_F(ViewRendererTest, CameraHistoryKeepsThisAndThePreviousFrame) {
    RefPtr<ViewRenderer> view(new ViewRenderer("MainScene", manager_));
    const ViewFrameData first = FrameWithCamera(1.0f);
    ASSERT_TRUE(view->BuildFrame(first));
    const CameraHistory& history = view->GetCameraHistory();
    EXPECT_EQ(history.view[0][0], 1.0f);
    EXPECT_EQ(history.view[1][0], 1.0f);
    EXPECT_EQ(history.values[0][0], 0xFFFFFFFFu);
    EXPECT_EQ(history.values[1][1], 0xFFFFFFFFu);
    view->FinishViewFrame(first);
    EXPECT_EQ(history.currentSlot, 1u);

    const ViewFrameData second = FrameWithCamera(2.0f);
    ASSERT_TRUE(view->BuildFrame(second));
    view->FinishViewFrame(second);
    EXPECT_EQ(history.view[0][0], 1.0f);  // the first frame's camera
    EXPECT_EQ(history.view[1][0], 2.0f);
    EXPECT_EQ(history.framesSinceReset, 2u);

    // Paused camera history: nothing moves.
    manager_->SetPauseFlags(0x2);
    const ViewFrameData third = FrameWithCamera(3.0f);
    ASSERT_TRUE(view->BuildFrame(third));
    view->FinishViewFrame(third);
    EXPECT_EQ(history.framesSinceReset, 2u);
    EXPECT_EQ(history.view[0][0], 1.0f);
    EXPECT_EQ(history.view[1][0], 2.0f);
}

TEST_F(ViewRendererTest, CustomViewsPickFreeDefaultNamesAndOwnTheirScenes) {
    const ColorTargetFormat format{1, 1};
    CustomViewRendererDesc desc;
    desc.width = 8;
    desc.height = 8;
    desc.formats = &format;
    auto* first = new CustomViewRenderer(desc, manager_);
    first->AddRef();
    RefPtr<CustomViewRenderer> second(new CustomViewRenderer(desc, manager_));
    EXPECT_STREQ(first->GetName()->GetText(), "RenderTextureScene0");
    EXPECT_STREQ(second->GetName()->GetText(), "RenderTextureScene1");
    EXPECT_TRUE(first->OwnsScene());
    ASSERT_NE(first->GetScene(), nullptr);
    // The scene heard of the view joining: its per-view texture exists.
    EXPECT_NE(first->GetScene()->Find<SCPostEffectResource>()->GetViewTexture("RenderTextureScene0"), nullptr);
    first->Release();
    EXPECT_EQ(manager_->FindScene("RenderTextureScene0"), nullptr);
    RefPtr<CustomViewRenderer> third(new CustomViewRenderer(desc, manager_));
    EXPECT_STREQ(third->GetName()->GetText(), "RenderTextureScene0");

    // A view naming an existing scene shares it and leaves it behind.
    desc.sceneName = "MainScene";
    desc.viewName = "Mirror";
    {
        RefPtr<CustomViewRenderer> mirror(new CustomViewRenderer(desc, manager_));
        EXPECT_FALSE(mirror->OwnsScene());
        EXPECT_EQ(mirror->GetScene(), manager_->FindScene(nullptr));
    }
    EXPECT_NE(manager_->FindScene(nullptr), nullptr);
}

TEST_F(ViewRendererTest, CustomViewTargetsFollowTheFlags) {
    const ColorTargetFormat formats[2] = {{1, 1}, {15, 1}};
    CustomViewRendererDesc desc;
    desc.width = 8;
    desc.height = 4;
    desc.colorTargetCount = 2;
    desc.formats = formats;
    desc.flags = CustomViewRendererDesc::kSrgb | CustomViewRendererDesc::kExtraTarget;
    RefPtr<CustomViewRenderer> view(new CustomViewRenderer(desc, manager_));
    const auto* color = dynamic_cast<const ImplGpu::ViewObjectGpu*>(view->GetColorTarget(0));
    const auto* extra = dynamic_cast<const ImplGpu::ViewObjectGpu*>(view->GetExtraTarget());
    ASSERT_NE(color, nullptr);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(color->Info().srgb, 0u);
    EXPECT_EQ(extra->Info().srgb, 1u);
    EXPECT_EQ(color->Info().width, 8u);
    EXPECT_NE(view->GetColorView(1), nullptr);
    EXPECT_NE(view->GetDepthTarget(), nullptr);
    EXPECT_EQ(view->GetColorTarget(2), nullptr);
    EXPECT_EQ(view->GetViewSize().width, 8u);

    // Render limit and counting: the count never settles on the default limit.
    EXPECT_TRUE(view->IsActive());
    native_->ClearCalls();
    view->BeginRender();
    EXPECT_EQ(native_->CountCalls("ClearRenderTargetView"), 2u);
    EXPECT_EQ(native_->CountCalls("ClearDepthStencilView"), 1u);
    view->SetRenderLimit(1);
    EXPECT_FALSE(view->IsActive());
    int called = 0;
    view->SetEndCallback([](CustomViewRenderer*, uint64_t argument) { ++*reinterpret_cast<int*>(argument); },
                         reinterpret_cast<uint64_t>(&called));
    view->EndRender();
    EXPECT_EQ(called, 1);
}

TEST(CustomViewCamera, PlacementAndPlanesComeFromTheMatrices) {
    RenderManager* manager = nullptr;
    CustomViewRendererDesc desc;
    desc.colorTargetCount = 0;
    RefPtr<CustomViewRenderer> view(new CustomViewRenderer(desc, manager));
    // A view matrix that rotates 90 degrees about y and moves the world by (1, 2, 3).
    const float v[16] = {0, 0, -1, 5, 0, 1, 0, 5, 1, 0, 0, 5, 1, 2, 3, 1};
    // A projection with near 1 and far 3 in this convention: P22 = -1.5, P32 = -1.5.
    const float p[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.5f, -1, 0, 0, -1.5f, 0};
    view->SetCamera(v, p);
    const CustomViewCamera* camera = view->GetCamera();
    EXPECT_EQ(camera->viewMatrix[3], 0.0f);
    EXPECT_EQ(camera->viewMatrix[15], 1.0f);
    // position * V lands on the origin.
    for (int col = 0; col < 3; ++col) {
        float sum = v[12 + col];
        for (int row = 0; row < 3; ++row) sum += camera->position[row] * v[row * 4 + col];
        EXPECT_NEAR(sum, 0.0f, 1e-6f) << col;
    }
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    camera->GetNearFar(&nearPlane, &farPlane);
    EXPECT_FLOAT_EQ(nearPlane, 1.0f);
    EXPECT_FLOAT_EQ(farPlane, 3.0f);
}

}  // namespace

namespace {

TEST_F(ViewRendererTest, ManagerRendersViewsInListOrderThroughDeferredContexts) {
    std::vector<std::string> log;
    RefPtr<ViewRenderer> main(new ViewRenderer("MainScene", manager_));
    main->SetScene("MainScene");
    // Pipelines add their jobs as they initialise, so a resolution change makes them anew.
    class MainPipeline final : public RenderingPipeline {
    public:
        explicit MainPipeline(std::vector<std::string>* log) : RenderingPipeline("MainPipeline"), log_(log) {}

    private:
        void OnInitialize() override { AddJob(RefPtr<LoggingJob>(new LoggingJob(log_, "main")).Get()); }
        std::vector<std::string>* log_;
    };
    RefPtr<RenderingPipeline> pipeline(new MainPipeline(&log));
    main->SetRenderingPipeline(pipeline.Get());
    manager_->AddViewRenderer(main.Get());

    const ColorTargetFormat format{1, 1};
    CustomViewRendererDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.formats = &format;
    CustomViewRenderer* first = manager_->CreateViewRenderer(desc);
    CustomViewRenderer* second = manager_->CreateViewRenderer(desc);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Equal order: the newest first, the main view (linked first) last.
    ASSERT_EQ(manager_->GetViewRenderers().size(), 3u);
    EXPECT_EQ(manager_->GetViewRenderers()[0], second);
    EXPECT_EQ(manager_->GetViewRenderers()[1], first);
    EXPECT_EQ(manager_->GetViewRenderers()[2], main.Get());
    EXPECT_EQ(manager_->GetMainViewRenderer(), main.Get());
    EXPECT_EQ(manager_->FindViewRenderer(nullptr), nullptr);

    manager_->UpdateFrame(0.016f, 0, 0);
    log.clear();
    native_->ClearCalls();
    EXPECT_TRUE(manager_->Render(nullptr, nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"main.Execute"}));
    // Each view records into a deferred context of its own.
    EXPECT_EQ(native_->CountCalls("ExecuteCommandList"), 3u);
    EXPECT_EQ(manager_->GetCurrentViewBit(), RenderManager::kNoCurrentView);
    EXPECT_EQ(GetCurrentThreadContext(), manager_->GetImmediateContext());

    // A resolution change sets every view's jobs up again.
    log.clear();
    ASSERT_TRUE(manager_->SetResolution(-1, -1, 32, 32));
    EXPECT_EQ(log, (std::vector<std::string>{"main.Finalize", "main.Setup"}));

    manager_->RemoveViewRendererByScene("RenderTextureScene0");
    EXPECT_EQ(manager_->GetViewRenderers().size(), 2u);
    EXPECT_EQ(manager_->FindViewRenderer("RenderTextureScene0"), nullptr);
    manager_->UnlinkViewRenderer(main.Get());
    EXPECT_EQ(main->GetRefCount(), 1u);
}

}  // namespace
