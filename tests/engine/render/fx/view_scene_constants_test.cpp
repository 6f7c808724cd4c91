// The scene constants a view's draws read, filled from the view's FX records into a set of
// the frame parameter layout: time, exposure, reflection and occlusion switches, and the
// camera values with the temporal jitter.
#include "engine/render/fx/view_scene_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/core/math/matrix.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "engine/render/vadrel/scene/sh_light_field.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/fx/scene_debug_primitive_drawer.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

class ViewSceneConstantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        object_ = CreateFrameParameterSet();
        ASSERT_NE(object_, nullptr);
        object_->AddRef();
        fx_.SetupDefaults();
    }
    void TearDown() override {
        if (object_ != nullptr) object_->Release();
    }
    ParameterValueSet& Set() { return object_->Set(); }
    const float* Vector(const char* name) {
        const NameSymbol symbol(name);
        const uint32_t index = Set().FindIndex(symbol.GetEntry());
        return index < Set().GetCount(kParameterConstants) ? Set().GetFloat4ArrayData(index) : nullptr;
    }
    uint32_t Flag(const char* name) {
        for (uint32_t i = 0; i < Set().GetCount(kParameterBool); ++i) {
            const NameSymbolEntry* entry = Set().GetName(kParameterBool, i);
            if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) return Set().GetBool(i);
        }
        return 0xDEADu;
    }
    template <class T>
    T& Record() {
        return fx_.Find<T>()->value;
    }

    ParameterValueSetObject* object_ = nullptr;
    FxParameterSet fx_;
};

TEST_F(ViewSceneConstantsTest, TimeIsRewrittenOnlyForANewFrame) {
    float stored[4] = {};
    EXPECT_TRUE(UpdateSceneTimeParam(stored, 0.00005f, 2.0f, 5));
    EXPECT_EQ(stored[2], 10000.0f) << "a tiny step";
    EXPECT_EQ(stored[3], 4.0f);
    EXPECT_FALSE(UpdateSceneTimeParam(stored, 0.5f, 3.0f, 5));
    EXPECT_EQ(stored[0], 0.00005f) << "the same frame keeps its time";
    EXPECT_TRUE(UpdateSceneTimeParam(stored, 0.5f, 3.0f, 6));
    EXPECT_EQ(stored[2], 2.0f);

    ViewSceneFrame frame;
    frame.deltaTime = 0.25f;
    frame.elapsedTime = 9.0f;
    frame.frameCount = 3;
    FillViewSceneConstants(Set(), fx_, frame);
    ASSERT_NE(Vector("g_time_param"), nullptr);
    EXPECT_EQ(Vector("g_time_param")[2], 4.0f);
    frame.deltaTime = 1.0f;
    FillViewSceneConstants(Set(), fx_, frame);
    EXPECT_EQ(Vector("g_time_param")[0], 0.25f);
}

TEST_F(ViewSceneConstantsTest, ExposureScreenAndOcclusionValues) {
    ViewSceneFrame frame;
    frame.depthSize = {200, 100};
    FillViewSceneConstants(Set(), fx_, frame);
    EXPECT_FLOAT_EQ(Vector("u_screen_info")[2], 1.0f / 200.0f);
    EXPECT_EQ(Vector("u_ssao_param")[0], 1.0f) << "nothing drawn into the occlusion";
    EXPECT_EQ(Flag("enable_control_exposure"), 0u);
    EXPECT_FLOAT_EQ(Vector("g_tonemap_param")[0], std::exp2(0.9f));
    EXPECT_EQ(Flag("enable_deferred_rendering"), 1u);
    EXPECT_EQ(Flag("enable_rlr"), 0u);
    EXPECT_EQ(Vector("u_occlusion_capsule_param")[3], 1.0f);

    Record<FxCameraControlParameter>().exposureType = FxCameraControlParameter::EXPOSURE_AUTO;
    fx_.Find<FxRLRParameter>()->enabled = true;
    Record<FxRLRParameter>().useTrans = true;
    frame.occlusionDrawn = true;
    FillViewSceneConstants(Set(), fx_, frame);
    EXPECT_EQ(Flag("enable_control_exposure"), 1u);
    EXPECT_EQ(Vector("g_tonemap_param")[2], Record<FxCameraControlParameter>().autoExposure.middleGray);
    EXPECT_EQ(Vector("g_tonemap_param")[3], 1.0f);
    EXPECT_EQ(Vector("u_ssao_param")[0], 0.0f);
    EXPECT_EQ(Flag("enable_rlr"), 1u);
    EXPECT_EQ(Flag("enable_rlr_trans_surface"), 1u);
}

TEST_F(ViewSceneConstantsTest, CameraValuesCarryTheJitterWithTemporalAntiAliasing) {
    FrameCamera camera;
    for (int i = 0; i < 4; ++i) {
        camera.view[i * 5] = 1.0f;
        camera.projection[i * 5] = 1.0f;
    }
    camera.nearDistance = 1.0f;
    camera.farDistance = 100.0f;
    SubViewCamera in;
    in.camera = &camera;
    in.view = {50, 25};
    in.render = {100, 50};
    in.frameCounter = 1;
    FillSubViewSceneConstants(Set(), fx_, in);
    EXPECT_EQ(Vector("u_viewport_info")[2], 2.0f);
    EXPECT_EQ(Vector("u_prev_viewport_info")[0], 100.0f) << "no previous size: the render size";
    EXPECT_EQ(Vector("u_view_param")[0], 100.0f);
    EXPECT_EQ(Vector("u_view_param")[3], -99.0f);
    EXPECT_EQ(Vector("proj_matrix")[8], 0.0f) << "no jitter without TAA";
    EXPECT_EQ(std::memcmp(Vector("prev_view_proj_matrix"), Vector("view_proj_matrix"), 64), 0)
        << "a paused frame (no previous camera) repeats the current one";

    Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_TAA;
    FillSubViewSceneConstants(Set(), fx_, in);
    float jitter[4];
    TAAJob::GetJitterOffsets(1, Record<FxTAAParameter>().jitterScale, jitter);
    EXPECT_FLOAT_EQ(Vector("jitter_offset")[0], jitter[0]);
    EXPECT_FLOAT_EQ(Vector("global_mip_bias")[0], Record<FxTAAParameter>().mipBias);
    EXPECT_FLOAT_EQ(Vector("proj_matrix")[8], -2.0f * jitter[0] / 100.0f);
    EXPECT_FLOAT_EQ(Vector("prev_view_proj_matrix")[8], -2.0f * jitter[2] / 100.0f) << "the previous frame's jitter";
}

const float* CopyVector(const ParameterValueSet& set, const char* name) {
    const NameSymbol symbol(name);
    const uint32_t index = set.FindIndex(symbol.GetEntry());
    return index < set.GetCount(kParameterConstants) ? set.GetFloat4ArrayData(index) : nullptr;
}

// Notes every call and leaves a mark of its own in each copy.
class RecordingListener final : public SceneParameterListener {
public:
    struct Call {
        uint32_t subView, pass;
        ParameterValueSet* copy;
        float viewMark;  // what the copy held of the per-view mark when it was handed over
    };
    void OnViewSceneParameters(ParameterValueSet& set, const RenderView&) override {
        ++viewCalls;
        viewSet = &set;
        const float mark[4] = {7.0f, 0.0f, 0.0f, 0.0f};
        (void)set.SetFloat4ArrayByName("g_global_user_param_0", mark, 1);
    }
    void OnSubViewSceneParameters(const TransientParameterValueSet& copy, const RenderView&, uint32_t subView,
                                  uint32_t pass) override {
        const float* mark = CopyVector(*copy.set, "g_global_user_param_0");
        calls.push_back({subView, pass, copy.set, mark != nullptr ? mark[0] : -1.0f});
        const float own[4] = {static_cast<float>(subView * 10 + pass), 0.0f, 0.0f, 0.0f};
        (void)copy.set->SetFloat4ArrayByName("g_global_user_param_1", own, 1);
    }
    uint32_t viewCalls = 0;
    ParameterValueSet* viewSet = nullptr;
    std::vector<Call> calls;
};

// The camera at (1, 2, 3) looking down -z, near 0.5 and far 100.
FrameCamera KnownCamera() {
    FrameCamera camera;
    const qel::math::Matrix44 view = qel::math::MakeTranslationMatrix(-1.0f, -2.0f, -3.0f);
    const qel::math::Matrix44 projection = qel::math::MakePerspectiveMatrix(1.0f, 2.0f, 0.5f, 100.0f);
    std::memcpy(camera.view, view.m, sizeof(camera.view));
    std::memcpy(camera.projection, projection.m, sizeof(camera.projection));
    camera.nearDistance = 0.5f;
    camera.farDistance = 100.0f;
    return camera;
}

TEST_F(ViewSceneConstantsTest, TwoSubViewsAndThreePassesMakeSixCopiesSubViewMajor) {
    ScratchAllocator scratch;
    RefPtr<RecordingListener> listener(new RecordingListener());
    const std::vector<SceneParameterListener*> listeners = {listener.Get()};
    RenderView view;
    view.fx = &fx_;
    view.frame.cameraCount = 2;
    view.frame.cameras[0] = KnownCamera();
    view.frame.cameras[1] = KnownCamera();
    view.frame.cameras[1].farDistance = 50.0f;
    SceneParameterTable table;
    table.passCount = 3;
    BuildViewSceneConstants(table, scratch, view, Set(), listeners);

    EXPECT_EQ(listener->viewCalls, 1u);
    EXPECT_EQ(listener->viewSet, &Set());
    ASSERT_EQ(table.GetCount(), 6u);
    ASSERT_EQ(listener->calls.size(), 6u);
    for (uint32_t index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const RecordingListener::Call& call = listener->calls[index];
        EXPECT_EQ(call.subView, index / 3);
        EXPECT_EQ(call.pass, index % 3);
        EXPECT_EQ(call.copy, table.Find(index));
        EXPECT_EQ(table.Find(index / 3, index % 3), table.Find(index));
        EXPECT_NE(call.copy, &Set()) << "a copy, not the view's own set";
        EXPECT_EQ(call.viewMark, 7.0f) << "the copy is made after the per-view listeners";
        EXPECT_EQ(CopyVector(*call.copy, "g_global_user_param_1")[0], static_cast<float>(call.subView * 10 + call.pass))
            << "a listener's value stays in its own copy";
        EXPECT_EQ(CopyVector(*call.copy, "u_view_param")[1], call.subView == 0 ? 100.0f : 50.0f)
            << "each sub-view's own camera";
    }
    EXPECT_EQ(Vector("g_global_user_param_1")[0], 0.0f) << "the view's set never sees the copies' values";
    EXPECT_EQ(table.Find(6), nullptr);
    EXPECT_EQ(table.Find(2, 0), nullptr);
    EXPECT_EQ(table.Find(0, 3), nullptr);
}

// The camera values of a copy for a known camera, and the global light of the view's scene.
TEST_F(ViewSceneConstantsTest, ACopyHoldsTheCameraOfItsSubView) {
    ScratchAllocator scratch;
    RenderManager manager;
    manager.Initialize(nullptr);
    RenderScene* scene = manager.FindScene(nullptr);
    ASSERT_NE(scene, nullptr);
    auto* light = scene->Find<SCGlobalLight>();
    ASSERT_NE(light, nullptr);
    light->SetLightParameters({{1.0f, 0.5f, 0.25f, 2.0f}, {}, {0.0f, 1.0f, 0.0f, 0.0f}, {}});
    const float user[4] = {4.0f, 3.0f, 2.0f, 1.0f};
    manager.SetUserParameter(2, user);
    RenderView view;
    view.manager = &manager;
    view.sceneName = scene->GetName();
    view.fx = &fx_;
    view.frame.cameraCount = 1;
    view.frame.cameras[0] = KnownCamera();
    const float clear[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    std::memcpy(view.frame.clearColor, clear, sizeof(clear));
    SceneParameterTable table;
    table.passCount = 1;
    BuildViewSceneConstants(table, scratch, view, Set(), {});
    const ParameterValueSet* copy = table.Find(0, 0);
    ASSERT_NE(copy, nullptr);

    const float* position = CopyVector(*copy, "u_cameraPosition");
    EXPECT_FLOAT_EQ(position[0], 1.0f);
    EXPECT_FLOAT_EQ(position[1], 2.0f);
    EXPECT_FLOAT_EQ(position[2], 3.0f);
    EXPECT_EQ(position[3], 1.0f);
    const float* viewParam = CopyVector(*copy, "u_view_param");
    EXPECT_FLOAT_EQ(viewParam[0], 50.0f);
    EXPECT_FLOAT_EQ(viewParam[1], 100.0f);
    EXPECT_FLOAT_EQ(viewParam[2], 0.5f);
    EXPECT_FLOAT_EQ(viewParam[3], -99.5f);
    EXPECT_EQ(std::memcmp(CopyVector(*copy, "clear_color"), clear, sizeof(clear)), 0);
    // A point in front of the camera goes to clip space and back through the inverse.
    qel::math::Matrix44 viewProjection;
    qel::math::Matrix44 inverse;
    std::memcpy(viewProjection.m, CopyVector(*copy, "view_proj_matrix"), sizeof(viewProjection.m));
    std::memcpy(inverse.m, CopyVector(*copy, "inv_view_proj_matrix"), sizeof(inverse.m));
    const qel::math::Vector4 world = {1.5f, 2.5f, -7.0f, 1.0f};
    const qel::math::Vector4 clip = qel::math::TransformPoint(viewProjection, world);
    EXPECT_GT(clip.w, 0.0f);
    const qel::math::Vector4 device = {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, 1.0f};
    const qel::math::Vector4 back = qel::math::TransformPoint(inverse, device);
    EXPECT_NEAR(back.x / back.w, world.x, 1e-4f);
    EXPECT_NEAR(back.z / back.w, world.z, 1e-3f);
    const float* inverseView = CopyVector(*copy, "inv_view_matrix");
    EXPECT_FLOAT_EQ(inverseView[12], 1.0f) << "the inverse view's translation row is the camera";
    EXPECT_FLOAT_EQ(inverseView[14], 3.0f);

    const float* direction = CopyVector(*copy, "u_lightDirection");
    EXPECT_EQ(direction[1], 1.0f);
    const float* colour = CopyVector(*copy, "u_lightColor");
    EXPECT_FLOAT_EQ(colour[0], 2.0f) << "the colour scaled by the intensity";
    EXPECT_FLOAT_EQ(colour[2], 0.5f);
    EXPECT_EQ(std::memcmp(CopyVector(*copy, "g_global_user_param_2"), user, sizeof(user)), 0)
        << "the render manager's user vectors";
}

// The view-wide values the scene's components give, and the scene's hooks, which fill the
// view's set and then every copy.
TEST_F(ViewSceneConstantsTest, TheScenesComponentsAndHooksFillTheirValues) {
    class Counted final : public IRenderResource {
    public:
        void* QueryInterface(uint64_t) override { return nullptr; }
    };
    Counted pyramid;
    Counted transfer;
    Counted user;
    for (Counted* texture : {&pyramid, &transfer, &user}) texture->AddRef();
    {
        ScratchAllocator scratch;
        RenderManager manager;
        manager.Initialize(nullptr);
        RenderScene* scene = manager.FindScene(nullptr);
        ASSERT_NE(scene, nullptr);
        Float4 sky[SCAtmosphere::kSkyCoefficientCount];
        for (uint32_t i = 0; i < SCAtmosphere::kSkyCoefficientCount; ++i) sky[i] = {1.0f * i, 0.5f, 0.25f, 2.0f};
        scene->Find<SCAtmosphere>()->SetSkyCoefficients(sky);
        scene->Find<SCAtmosphere>()->SetTexture(SCAtmosphere::kSkyLightingBuffer, &transfer);
        const float terrainValue = 1.5f;
        std::memcpy(&scene->Find<SCTerrain>()->GetInfo()[4], &terrainValue, sizeof(terrainValue));
        scene->Find<SCPostEffectResource>()->SetSharedTexture(&pyramid);
        scene->Find<SCLightField>()->GetLightField().Candidates().push_back(SHLightField::MakeDefaultRecord());
        manager.SetUserTexture(0, &user);
        RenderView view;
        view.manager = &manager;
        view.sceneName = scene->GetName();
        view.fx = &fx_;
        view.frame.cameraCount = 1;
        view.frame.cameras[0] = KnownCamera();
        SceneParameterTable table;
        table.passCount = 2;
        BuildViewSceneConstants(table, scratch, view, Set(), {});

        const float* skyParam = Vector("u_sky_sh_param");
        ASSERT_EQ(Set().GetFloat4ArrayCount(Set().FindIndex(NameSymbol("u_sky_sh_param").GetEntry())), 9u);
        EXPECT_EQ(skyParam[8 * 4], 8.0f);
        EXPECT_EQ(skyParam[8 * 4 + 3], 2.0f);
        // The wind's defaults: direction +x with its first value 1, no extent (no reciprocal).
        const float* wind = Vector("u_wind_param");
        const float expectedWind[20] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1};
        for (int i = 0; i < 20; ++i) EXPECT_EQ(wind[i], expectedWind[i]) << i;
        const float* terrain = Vector("u_terrain_info");
        EXPECT_EQ(terrain[0], 2048.0f) << "the first word as a number";
        EXPECT_EQ(terrain[1], 1.5f) << "the fifth word as it lies";
        // Default smoothness ranges 0.7 to 0.3, and the reflections' override ratio.
        const float* sggi = Vector("u_sggi_param");
        EXPECT_FLOAT_EQ(sggi[0], 0.3f);
        EXPECT_FLOAT_EQ(sggi[1], 2.5f);
        EXPECT_FLOAT_EQ(sggi[4], Record<FxRLRParameter>().overrideRatio);
        const auto texture = [&](const ParameterValueSet& set, const char* name) -> IRenderResource* {
            const NameSymbol symbol(name);
            for (uint32_t i = 0; i < set.GetCount(kParameterTexture); ++i) {
                if (set.GetName(kParameterTexture, i) == symbol.GetEntry()) return set.GetTexture(i);
            }
            return nullptr;
        };
        EXPECT_EQ(texture(Set(), "s_Hiz"), &pyramid);
        EXPECT_EQ(texture(Set(), "s_PRT"), &transfer);
        EXPECT_EQ(texture(Set(), "s_GlobalUser0"), &user);
        // The image-based lighting hook bound its defaults to the view's set; the light field's
        // hook gave every copy its block (one candidate: the global probe).
        EXPECT_EQ(Vector("u_ibl_param")[1], 0.0f) << "written over the layout's default of ones";
        for (uint32_t pass = 0; pass < 2; ++pass) {
            const ParameterValueSet* copy = table.Find(0, pass);
            ASSERT_NE(copy, nullptr);
            const uint32_t index = copy->FindIndex(NameSymbol(SCLightField::kConstantName).GetEntry());
            ASSERT_EQ(copy->GetFloat4ArrayCount(index), 30u) << pass;
            EXPECT_EQ(copy->GetFloat4ArrayData(index)[3], 1.0f) << pass;
        }
        manager.SetUserTexture(0, nullptr);
        scene->Find<SCPostEffectResource>()->SetSharedTexture(nullptr);
        scene->Find<SCAtmosphere>()->SetTexture(SCAtmosphere::kSkyLightingBuffer, nullptr);
    }
    // The view's own set holds what it was given until it lets go.
    EXPECT_EQ(pyramid.GetRefCount(), 2u);
    Set().ReleaseReferences();
    for (Counted* texture : {&pyramid, &transfer, &user}) EXPECT_EQ(texture->GetRefCount(), 1u);
}

// The previous frame's matrices come from the view renderer's history of its camera, except
// right after a reset and while time is paused, when the current camera stands for them.
TEST_F(ViewSceneConstantsTest, ThePreviousCameraComesFromTheViewsHistory) {
    RenderManager manager;
    RefPtr<ViewRenderer> renderer(new ViewRenderer("HistoryView", &manager));
    ViewFrameData first;
    first.cameraCount = 1;
    first.cameras[0] = KnownCamera();
    ViewFrameData second = first;
    const qel::math::Matrix44 moved = qel::math::MakeTranslationMatrix(-4.0f, -2.0f, -3.0f);
    std::memcpy(second.cameras[0].view, moved.m, sizeof(moved.m));
    RenderView view;
    view.manager = &manager;
    view.viewRenderer = renderer.Get();
    view.fx = &fx_;
    view.frame = second;
    // Whether the copy's previous view-projection is its current one; `previous` gets it.
    const auto previousIsCurrent = [&](float previous[16]) {
        ScratchAllocator scratch;
        SceneParameterTable table;
        table.passCount = 1;
        BuildViewSceneConstants(table, scratch, view, Set(), {});
        const ParameterValueSet* copy = table.Find(0);
        if (copy == nullptr) return false;
        std::memcpy(previous, CopyVector(*copy, "prev_view_proj_matrix"), sizeof(float) * 16);
        return std::memcmp(previous, CopyVector(*copy, "view_proj_matrix"), sizeof(float) * 16) == 0;
    };
    float previous[16];
    EXPECT_TRUE(previousIsCurrent(previous)) << "a view just reset has no previous frame";
    ASSERT_TRUE(renderer->BuildFrame(first));
    renderer->FinishViewFrame(first);
    EXPECT_FALSE(previousIsCurrent(previous));
    qel::math::Matrix44 firstView;
    qel::math::Matrix44 firstProjection;
    std::memcpy(firstView.m, first.cameras[0].view, sizeof(firstView.m));
    std::memcpy(firstProjection.m, first.cameras[0].projection, sizeof(firstProjection.m));
    const qel::math::Matrix44 expected = qel::math::MultiplyMatrix(firstProjection, firstView);
    EXPECT_EQ(std::memcmp(previous, expected.m, sizeof(previous)), 0) << "the camera of the frame before";
    manager.SetPauseFlags(RenderManagerBase::kPauseClock);
    EXPECT_TRUE(previousIsCurrent(previous)) << "paused: the current camera serves as the previous one";
}

// The world pipeline has the manager's builder fill a view's constants only while a
// listener is registered, and its jobs see the table the frame made.
TEST(WorldPipelineSceneConstants, AreFilledForTheJobsWhileAListenerIsRegistered) {
    class TableJob final : public WorldRenderJob {
    public:
        void BeginFrame(RenderView& view) override {
            seen = view.sceneParameters;
            copies = seen != nullptr ? seen->GetCount() : 0;
        }
        const SceneParameterTable* seen = nullptr;
        uint32_t copies = 0;
    };
    RenderManager manager;
    ViewSceneConstantsBuilder builder;
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    RefPtr<TableJob> job(new TableJob());
    pipeline->AddJob(job.Get());
    WorldPipelineDesc world;
    world.maxCameraCount = 2;
    world.passesPerCamera = 4;
    pipeline->SetDescription(world);
    WorldPipelineViewState* state = pipeline->CreateViewState();
    RenderView view;
    view.manager = &manager;
    view.frame.cameraCount = 2;
    const auto frame = [&] {
        pipeline->BeginViewFrame(*state, view);
        pipeline->FinishFrame(*state);
        return job->copies;
    };
    RefPtr<RecordingListener> listener(new RecordingListener());
    pipeline->AddSceneParameterListener(listener.Get());
    EXPECT_EQ(frame(), 0u) << "the manager has no builder";
    manager.SetSceneConstantsBuilder(&builder);
    EXPECT_EQ(frame(), 8u) << "two sub-views of four passes";
    EXPECT_EQ(listener->calls.size(), 8u);
    EXPECT_EQ(state->sceneTable.GetCount(), 0u) << "the copies go with the frame's scratch";
    pipeline->ReleaseJobs();
    EXPECT_TRUE(pipeline->GetSceneParameterListeners().empty());
    pipeline->AddJob(job.Get());
    EXPECT_EQ(frame(), 0u) << "no listener: no constants";
    EXPECT_EQ(job->seen, nullptr);
    delete state;
}

// The textures the frame and the scene's components make: each bound when its maker has
// one, else a neutral stand-in, never left empty; the wind always samples with its own
// border sampler.
TEST_F(ViewSceneConstantsTest, EveryMadeTextureIsBoundOrStoodInFor) {
    class Counted final : public IRenderResource {
    public:
        void* QueryInterface(uint64_t) override { return nullptr; }
    };
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    Counted wind;
    Counted interaction;
    Counted baseNormal;
    Counted splat;
    Counted detailNormal;
    for (Counted* texture : {&wind, &interaction, &baseNormal, &splat, &detailNormal}) texture->AddRef();
    const auto texture = [&](const char* name) -> IRenderResource* {
        const NameSymbol symbol(name);
        for (uint32_t i = 0; i < Set().GetCount(kParameterTexture); ++i) {
            if (Set().GetName(kParameterTexture, i) == symbol.GetEntry()) return Set().GetTexture(i);
        }
        return nullptr;
    };
    {
        RenderManager manager;
        ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
        constexpr uint32_t kSize = 16;
        ASSERT_TRUE(manager.CreateRenderBuffers(kSize, kSize, kSize, kSize));
        RenderTargetTable& targets = manager.GetRenderBuffers()->GetTable();
        ASSERT_TRUE(targets.Setup(manager.GetRenderingDevice(), nullptr, kSize, kSize, kSize, kSize));
        manager.Initialize(nullptr);
        RenderScene* scene = manager.FindScene(nullptr);
        ASSERT_NE(scene, nullptr);
        IRenderResource* black = manager.GetBuiltinTexture(RenderManagerBase::kBlack);
        IRenderResource* flat = manager.GetBuiltinTexture(RenderManagerBase::kFlatNormal);
        IRenderResource* deformationCopy = targets.GetView(RenderTargetHandle(1u));
        ASSERT_NE(black, nullptr);
        ASSERT_NE(flat, nullptr);
        ASSERT_NE(deformationCopy, nullptr);
        RenderView view;
        view.manager = &manager;
        view.sceneName = scene->GetName();
        view.fx = &fx_;
        // A sampler left changed by an earlier frame is set back.
        const NameSymbol windName("s_Wind");
        for (uint32_t i = 0; i < Set().GetCount(kParameterSampler); ++i) {
            if (Set().GetName(kParameterSampler, i) == windName.GetEntry()) Set().SetSamplerDesc(i, {});
        }

        FillViewSceneTextureSources(Set(), view, fx_);
        struct Case {
            const char* name;
            IRenderResource* expected;
        };
        const Case standIns[] = {{"s_Wind", black},           {"s_Interaction", black},
                                 {"s_TerrainBaseNrm", flat},  {"s_TerrainDetailNrm", flat},
                                 {"s_TerrainSplatmap", black}, {"s_FrameBufferLDR", deformationCopy}};
        for (const Case& c : standIns) EXPECT_EQ(texture(c.name), c.expected) << c.name;
        const SamplerDescription* windSampler = nullptr;
        for (uint32_t i = 0; i < Set().GetCount(kParameterSampler); ++i) {
            if (Set().GetName(kParameterSampler, i) == windName.GetEntry()) windSampler = Set().GetSamplerDesc(i);
        }
        ASSERT_NE(windSampler, nullptr);
        EXPECT_EQ(windSampler->minFilter, 1u);
        EXPECT_EQ(windSampler->addressU, 3u);
        EXPECT_EQ(windSampler->addressW, 3u);

        scene->Find<SCEnvironment>()->SetTexture(&wind);
        scene->Find<SCInteractionCompute>()->SetTexture(&interaction);
        scene->Find<SCInteractionCompute>()->SetVector({0.5f, 2.0f, -1.0f, 9.0f});
        scene->Find<SCTerrain>()->SetTexture(SCTerrain::kBaseNormalTexture, &baseNormal);
        scene->Find<SCTerrain>()->SetTexture(SCTerrain::kSplatTexture, &splat);
        scene->Find<SCTerrain>()->SetTexture(SCTerrain::kDetailNormalTexture, &detailNormal);
        Record<FxRenderOption>().enableEffectDeformation = false;
        FillViewSceneTextureSources(Set(), view, fx_);
        const Case made[] = {{"s_Wind", &wind},
                             {"s_Interaction", &interaction},
                             {"s_TerrainBaseNrm", &baseNormal},
                             {"s_TerrainDetailNrm", &detailNormal},
                             {"s_TerrainSplatmap", &splat},
                             {"s_FrameBufferLDR", black}};
        for (const Case& c : made) EXPECT_EQ(texture(c.name), c.expected) << c.name;
        const float* interactionParam = Vector("u_interaction_param");
        const float expectedParam[8] = {0.5f, 2.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(interactionParam[i], expectedParam[i]) << i;
        Set().ReleaseReferences();
        // The terrain's getters hand out references; the fill lets its own go again.
        EXPECT_EQ(baseNormal.GetRefCount(), 2u) << "the caller's and the component's";
    }
    for (Counted* texture : {&wind, &interaction, &baseNormal, &splat, &detailNormal}) {
        EXPECT_EQ(texture->GetRefCount(), 1u) << "the components let theirs go with the scene";
    }
}

// The height map's frustum shows in the scene's debug primitives while asked for, for the
// view it was filled for alone.
TEST_F(ViewSceneConstantsTest, TheHeightMapFrustumIsOutlinedWhenAskedFor) {
    DefaultDebugPrimitiveDrawerFactory factory;
    RenderManager manager;
    manager.SetDebugPrimitiveDrawerFactory(&factory);
    manager.Initialize(nullptr);
    RenderScene* scene = manager.FindScene(nullptr);
    ASSERT_NE(scene, nullptr);
    auto* drawer = dynamic_cast<SceneDebugPrimitiveDrawer*>(scene->Find<SCDebugPrimitive>()->GetDrawer());
    ASSERT_NE(drawer, nullptr);
    const auto& lines = drawer->GetRenderer().GetLines(DebugPrimitiveRenderer::kOpaqueBucket);
    RenderView view;
    view.manager = &manager;
    view.sceneName = scene->GetName();
    view.fx = &fx_;
    view.viewIndex = 2;
    FxHeightMapParameter& height = Record<FxHeightMapParameter>();
    height.projMatrix = qel::math::MakeOrthographicMatrix(10.0f, -10.0f, -10.0f, 10.0f, 0.0f, 50.0f);

    FillViewSceneResources(Set(), view, fx_);
    EXPECT_TRUE(lines.empty()) << "not asked for";
    height.debugDrawFrustum = true;
    FillViewSceneResources(Set(), view, fx_);
    ASSERT_EQ(lines.size(), 12u) << "the box's twelve edges";
    for (const DebugPrimitiveRenderer::LineRecord& line : lines) {
        EXPECT_EQ(line.colour, 0xFFFF00FFu);
        EXPECT_EQ(line.viewMask, 1u << 2);
        for (float v : {line.start[0], line.start[1], line.end[0], line.end[1]}) EXPECT_NEAR(std::fabs(v), 10.0f, 1e-3f);
    }
    drawer->Clear();
    manager.SetDebugPrimitiveDrawerFactory(nullptr);
}

}  // namespace
