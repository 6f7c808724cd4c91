#include "engine/render/vadrel/frame/shadow_map_render_job.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;

// A cascade job that notes what it was given and when it ran.
class NotedCascadeJob final : public RenderJobBase {
public:
    NotedCascadeJob(bool punchThrough, uint64_t mask, std::vector<uint64_t>* ran)
        : punchThrough_(punchThrough), mask_(mask), ran_(ran) {}
    void Execute(RenderView&) override { ran_->push_back(mask_); }
    void BeginFrame(RenderView&) override { ++begun; }
    void Setup(const PipelineSetupDesc&) override { ++setUp; }
    ModelRenderEntry passes[8];
    bool punchThrough_;
    uint64_t mask_;
    std::vector<uint64_t>* ran_;
    int begun = 0;
    int setUp = 0;
};

class NotedCascadeLayer final : public ShadowCascadeLayer {
public:
    RenderJobBase* CreateCascadeJob(bool punchThrough, uint64_t cascadeMask) override {
        auto* job = new NotedCascadeJob(punchThrough, cascadeMask, &ran);
        job->AddRef();  // the list's
        job->AddRef();  // the caller's
        jobs.push_back(job);
        return job;
    }
    void SetCascadePass(RenderJobBase& job, uint32_t index, const ModelRenderEntry& pass) override {
        static_cast<NotedCascadeJob&>(job).passes[index % 8] = pass;
    }
    uint32_t GetCascadeCount(const RenderView&) const override { return count; }
    uint32_t ComputeCascades(const RenderView&, uint32_t, ShadowCascadeRecord* out) const override {
        for (uint32_t i = 0; i < count; ++i) out[i] = records[i];
        return count;
    }
    std::vector<NotedCascadeJob*> jobs;
    std::vector<uint64_t> ran;
    uint32_t count = 4;
    ShadowCascadeRecord records[4];
};

void ShadowTestIdentity(float out[16]) {
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = out[5] = out[10] = out[15] = 1.0f;
}

class ShadowMapRenderJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(64, 64, 64, 64));
        manager_->SetShadowCascadeLayer(&layer_);
        fx_.hasShadow = true;
        fx_.shadow.enabled = true;
        job_ = new ShadowMapRenderJob(nullptr, 0, false);
        job_->AddRef();
        job_->GetConfig() = EngineShadowMapJobConfig();
        pipeline_ = new WorldRenderingPipeline();
        pipeline_->AddRef();
        view_.manager = manager_;
        view_.fx = &fx_;
        view_.frame.cameraCount = 1;
        ShadowTestIdentity(view_.frame.cameras[0].view);
        ShadowTestIdentity(view_.frame.cameras[0].projection);
        view_.frame.cameras[0].nearDistance = 1.0f;
        view_.frame.cameras[0].farDistance = 101.0f;
    }
    void TearDown() override {
        pipeline_->ReleaseJobs();
        pipeline_->Release();
        job_->Release();
        for (NotedCascadeJob* job : layer_.jobs) job->Release();
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }

    void SetUpJob() {
        PipelineSetupDesc desc;
        desc.pipeline = pipeline_;
        desc.manager = manager_;
        job_->Setup(desc);
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    NotedCascadeLayer layer_;
    frame_test::FxParameterValues fx_;
    ShadowMapRenderJob* job_ = nullptr;
    WorldRenderingPipeline* pipeline_ = nullptr;
    RenderView view_;
};

TEST(ShadowMapRenderJobRules, EachPieceRecordsItsCascades) {
    struct Case {
        uint32_t splitCount, splitIndex;
        uint64_t mask;
    };
    const Case cases[] = {{0, 0, 0xF}, {1, 0, 0xF}, {5, 0, 1}, {5, 1, 2}, {5, 3, 8}, {5, 4, 0}, {2, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShadowMapRenderJob::CascadeMaskOf(c.splitCount, c.splitIndex), c.mask)
            << c.splitCount << " " << c.splitIndex;
    }
}

TEST(ShadowMapRenderJobRules, EngineConfigurationUsesListsNineToSixteen) {
    const ShadowMapJobConfig config = EngineShadowMapJobConfig();
    EXPECT_EQ(config.sortList, 0u);
    EXPECT_TRUE(config.punchThrough);
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(config.drawList[k], 9 + k);
        EXPECT_EQ(config.firstRecord[k], 9 + k);
        EXPECT_EQ(config.pass[k], 9 + k);
        EXPECT_EQ(config.secondMark[k], 1 + k);
        EXPECT_EQ(config.punchThroughDrawList[k], 13 + k);
        EXPECT_EQ(config.punchThroughFirstRecord[k], 13 + k);
    }
    ShadowMapRenderJob job(nullptr, 0, false);
    EXPECT_EQ(std::strcmp(job.GetName(), "ShadowMapRenderJob"), 0);
    EXPECT_EQ(job.GetSplitCount(), 5u);
    EXPECT_EQ(job.GetConfig().sortList, 0u) << "zero until the owner fills it";
}

TEST_F(ShadowMapRenderJobTest, FirstSetUpMakesFourCascadeJobsWithTheirPassesAndRegistersTheProviders) {
    SetUpJob();
    ASSERT_EQ(layer_.jobs.size(), 4u);
    EXPECT_EQ(job_->GetKind(), ShadowMapRenderJob::kParallelFlags);
    NameSymbolEntry* shadowpass = NameSymbolTable::Intern("shadowpass");
    NameSymbolEntry* punch = NameSymbolTable::Intern("shadowpass_punchthrough");
    for (uint32_t k = 0; k < 4; ++k) {
        const NotedCascadeJob& cascade = *layer_.jobs[k];
        EXPECT_EQ(cascade.GetUserData(), uint64_t{1} << k);
        EXPECT_TRUE(cascade.punchThrough_);
        EXPECT_EQ(cascade.setUp, 1);
        const ModelRenderEntry& pass = cascade.passes[k];
        EXPECT_EQ(pass.firstKey, 9 + k);
        EXPECT_EQ(pass.sortList, 0u);
        EXPECT_EQ(pass.passKey, 1 + k);
        EXPECT_EQ(pass.id, 9 + k);
        EXPECT_EQ(pass.passName, reinterpret_cast<uint64_t>(shadowpass));
        EXPECT_EQ(pass.alphaMode, 0u);
        EXPECT_EQ(pass.drawListSlot, 9 + k);
        const ModelRenderEntry& punchPass = cascade.passes[k + 4];
        EXPECT_EQ(punchPass.firstKey, 13 + k);
        EXPECT_EQ(punchPass.passKey, 1 + k);
        EXPECT_EQ(punchPass.id, 9 + k);
        EXPECT_EQ(punchPass.passName, reinterpret_cast<uint64_t>(punch));
        EXPECT_EQ(punchPass.drawListSlot, 13 + k);
    }
    shadowpass->Release();
    punch->Release();
    EXPECT_EQ(pipeline_->GetViewProviderCount(), 1u);
    EXPECT_EQ(pipeline_->GetParameterProviderCount(), 1u);
    // After the world pipeline released its jobs, a second set-up registers again but
    // makes no new cascades.
    pipeline_->ReleaseJobs();
    job_->Finalize();
    SetUpJob();
    EXPECT_EQ(layer_.jobs.size(), 4u);
    EXPECT_EQ(pipeline_->GetViewProviderCount(), 1u);
    EXPECT_EQ(layer_.jobs[0]->setUp, 2);
}

TEST_F(ShadowMapRenderJobTest, SplittableJobAndOwnFlagsSetTheSchedulingWord) {
    auto* splittable = new ShadowMapRenderJob(nullptr, 0, true);
    splittable->AddRef();
    PipelineSetupDesc desc;
    desc.manager = manager_;
    splittable->Setup(desc);
    EXPECT_EQ(splittable->GetKind(), ShadowMapRenderJob::kSplittableFlags);
    splittable->Release();
    auto* own = new ShadowMapRenderJob(nullptr, 0, true);
    own->AddRef();
    own->SetKind(7);
    own->Setup(desc);
    EXPECT_EQ(own->GetKind(), 7u);
    own->Release();
}

TEST_F(ShadowMapRenderJobTest, ExecuteRunsTheCascadesOfThePieceForItsCamera) {
    SetUpJob();
    struct Case {
        uint32_t splitCount, splitIndex, cameraCount;
        std::vector<uint64_t> ran;
    };
    const std::vector<Case> cases = {
        {1, 0, 1, {1, 2, 4, 8}}, {5, 2, 1, {4}}, {5, 4, 1, {}}, {1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        layer_.ran.clear();
        view_.splitCount = c.splitCount;
        view_.splitIndex = c.splitIndex;
        view_.frame.cameraCount = c.cameraCount;
        job_->Execute(view_);
        EXPECT_EQ(layer_.ran, c.ran) << c.splitCount << " " << c.splitIndex << " " << c.cameraCount;
    }
    // Without the shadow record the cascades still run with the piece's mask.
    fx_.hasShadow = false;
    layer_.ran.clear();
    view_.splitCount = 1;
    view_.frame.cameraCount = 1;
    job_->Execute(view_);
    EXPECT_EQ(layer_.ran.size(), 4u);
    // BeginFrame reaches the cascades only while the camera exists.
    job_->BeginFrame(view_);
    view_.frame.cameraCount = 0;
    job_->BeginFrame(view_);
    EXPECT_EQ(layer_.jobs[0]->begun, 1);
}

TEST_F(ShadowMapRenderJobTest, FixedPlanarMapIsClearedAndBoundByTheFirstPieceOnly) {
    SetUpJob();
    native_->SetLogging(true);
    fx_.shadow.renderingType = kShadowRenderingPlanarProjectionShadowMap;
    struct Case {
        uint32_t splitCount, splitIndex;
        int32_t renderingType;
        bool binds;
    };
    const Case cases[] = {{1, 0, 2, true}, {5, 0, 2, true}, {5, 1, 2, false}, {1, 0, 0, false}};
    for (const Case& c : cases) {
        fx_.shadow.renderingType = c.renderingType;
        view_.splitCount = c.splitCount;
        view_.splitIndex = c.splitIndex;
        native_->ClearCalls();
        job_->Execute(view_);
        EXPECT_EQ(native_->CountCalls("SetRenderTargets") > 0, c.binds) << c.splitCount << " " << c.splitIndex;
    }
}

TEST_F(ShadowMapRenderJobTest, ViewProviderMarksTheListsOfTheCascadesTheViewDraws) {
    SetUpJob();
    layer_.count = 2;
    uint8_t marks[WorldViewProvider::kMarkBytes] = {};
    job_->GetViewProvider()->MarkViews(marks, view_);
    std::vector<uint32_t> marked;
    for (uint32_t i = 0; i < WorldViewProvider::kMarkBytes; ++i) {
        if (marks[i] != 0) marked.push_back(i);
    }
    EXPECT_EQ(marked, (std::vector<uint32_t>{9, 10, 13, 14, 129, 130}));

    struct Case {
        const char* what;
        bool enabled, hasShadow, jobOnForView;
        uint32_t cameraCount;
    };
    const Case none[] = {
        {"record switched off", false, true, true, 1},
        {"no shadow record", true, false, true, 1},
        {"job off for the view", true, true, false, 1},
        {"camera missing", true, true, true, 0},
    };
    for (const Case& c : none) {
        fx_.shadow.enabled = c.enabled;
        fx_.hasShadow = c.hasShadow;
        job_->SetViewMask(c.jobOnForView ? CurrentViewMask::kAllViews : 0u);
        view_.frame.cameraCount = c.cameraCount;
        uint8_t empty[WorldViewProvider::kMarkBytes] = {};
        job_->GetViewProvider()->MarkViews(empty, view_);
        for (uint8_t m : empty) ASSERT_EQ(m, 0) << c.what;
    }
}

TEST_F(ShadowMapRenderJobTest, CascadesWaitForTheCellsOfTheirMarkedLists) {
    rk::wolm::InitializeJobSystem(0, nullptr, false);
    RenderingPassGatherer gatherer(16);
    ASSERT_TRUE(gatherer.Begin(nullptr, 1, 1, 2, 1, 16, 0xFFFFFFFFu));
    uint32_t map[WorldPipelineViewState::kMapSize];
    std::fill(std::begin(map), std::end(map), ModelRenderEntry::kUnset);
    map[9] = 0;   // cascade 0's list
    map[14] = 1;  // cascade 1's punch-through list
    view_.drawListMap = map;
    view_.gatherer = &gatherer;
    rk::wolm::MTSimpleJobJoint* joints[8] = {};
    EXPECT_EQ(job_->CollectWaitJoints(view_, nullptr), 2u);
    EXPECT_EQ(job_->CollectWaitJoints(view_, joints), 2u);
    EXPECT_EQ(joints[0], gatherer.GetCellJoint(0, 0));
    EXPECT_EQ(joints[1], gatherer.GetCellJoint(1, 0));
    EXPECT_NE(joints[0], joints[1]);
    // A job that collects no joints.
    job_->GetConfig().sortList = ShadowMapJobConfig::kNoSortList;
    EXPECT_EQ(job_->CollectWaitJoints(view_, joints), 0u);
    gatherer.Prepare(0);
    gatherer.GatherRenderingPass(nullptr, 0);
    gatherer.End();
    rk::wolm::ReleaseJobSystem();
}

// A frame parameter set with the shadow values written for the view.
class ShadowParameterTest : public ShadowMapRenderJobTest {
protected:
    void SetUp() override {
        ShadowMapRenderJobTest::SetUp();
        set_ = CreateFrameParameterSet();
        ASSERT_NE(set_, nullptr);
        set_->AddRef();
        SetUpJob();
    }
    void TearDown() override {
        set_->Release();
        ShadowMapRenderJobTest::TearDown();
    }
    ParameterValueSet& Set() { return set_->Set(); }
    const float* Values(const char* name) {
        NameSymbolEntry* entry = NameSymbolTable::Intern(name);
        const uint32_t index = Set().FindIndex(entry);
        entry->Release();
        return Set().GetFloat4ArrayData(index);
    }
    uint32_t BoolOf(const char* name) {
        for (uint32_t i = 0; i < Set().GetCount(kParameterBool); ++i) {
            if (std::strcmp(Set().GetName(kParameterBool, i)->GetText(), name) == 0) return Set().GetBool(i);
        }
        return 99;
    }
    ParameterValueSetObject* set_ = nullptr;
};

TEST_F(ShadowParameterTest, FrameShadowValuesFollowTheRecord) {
    struct Case {
        int32_t renderingType, filter;
        float fadeout, transition;
        float fade, transitionReciprocal;
        uint32_t vsm;
    };
    const Case cases[] = {
        {0, 1, 200.0f, 0.5f, 1.0f / 200.0f, 2.0f, 0},
        {0, 5, 0.5f, 0.005f, 1.0f, 0.0f, 1},
        {2, 9, 200.0f, 0.0f, 1e-6f, 0.0f, 1},
        {3, 3, 1.0f, 0.01f, 1.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        fx_.shadow.renderingType = c.renderingType;
        fx_.shadow.shadowFilter = c.filter;
        fx_.shadow.fadeoutDistance = c.fadeout;
        fx_.shadow.cascadeTransitionfadeDistance = c.transition;
        fx_.shadow.offset = 0.25f;
        fx_.shadow.normalBias = 0.125f;
        layer_.count = 3;
        job_->GetParameterProvider()->UpdateShadowParameters(Set(), view_);
        const float* p = Values("shadow_map_parameter");
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p[0], 1.25f);
        EXPECT_FLOAT_EQ(p[1], 3.0f);
        EXPECT_FLOAT_EQ(p[2], static_cast<float>(c.filter));
        EXPECT_FLOAT_EQ(p[3], 0.125f);
        EXPECT_FLOAT_EQ(p[4], c.fade) << c.renderingType << " " << c.fadeout;
        EXPECT_FLOAT_EQ(p[5], c.transition);
        EXPECT_FLOAT_EQ(p[6], c.transitionReciprocal) << c.transition;
        EXPECT_EQ(BoolOf("enable_vsm"), c.vsm) << c.filter;
    }
    const TargetSize size = manager_->GetRenderBuffers()->GetTable().EvaluateRule(TargetSizeRule::kShadowMap);
    const float* mapSize = Values("shadow_map_size");
    EXPECT_FLOAT_EQ(mapSize[0], static_cast<float>(size.width));
    EXPECT_FLOAT_EQ(mapSize[3], size.height > 0 ? 1.0f / static_cast<float>(size.height) : 0.0f);
}

TEST_F(ShadowParameterTest, ScenePassesGetEveryCascadeAndCascadePassesTheirShadowCamera) {
    layer_.count = 2;
    for (uint32_t i = 0; i < 2; ++i) {
        ShadowCascadeRecord& r = layer_.records[i];
        ShadowTestIdentity(r.view);
        ShadowTestIdentity(r.projection);
        r.view[12] = 10.0f * static_cast<float>(i + 1);  // a translation per cascade
        r.projection[0] = 0.5f * static_cast<float>(i + 1);
        r.projection[10] = 0.25f;
        r.projection[14] = 0.75f;
        r.splitDepth = 20.0f * static_cast<float>(i + 1);
    }
    layer_.records[0].bias = 0.5f;
    layer_.records[1].bias = 1e-7f;  // too small: the transition uses 1e-5
    // A scene pass (not one of 9 to 12).
    job_->GetParameterProvider()->UpdateShadowViewConstants(Set(), view_, 0, 0);
    const float* scale = Values("shadow_cascade_scale");
    const float* offset = Values("shadow_cascade_offset");
    EXPECT_FLOAT_EQ(scale[0], 0.25f);   // 0.5 x 0.5
    EXPECT_FLOAT_EQ(scale[1], -0.5f);   // 1 x -0.5
    EXPECT_FLOAT_EQ(scale[2], 0.25f);
    EXPECT_FLOAT_EQ(scale[3], 1.0f);
    EXPECT_FLOAT_EQ(scale[4], 0.5f);
    EXPECT_FLOAT_EQ(offset[0], 0.5f);
    EXPECT_FLOAT_EQ(offset[1], 0.5f);
    EXPECT_FLOAT_EQ(offset[2], 0.75f);
    EXPECT_FLOAT_EQ(offset[3], 0.0f);
    const float* splits = Values("shadow_cascade_frustums_eye_space_depth");
    EXPECT_FLOAT_EQ(splits[0], 20.0f);
    EXPECT_FLOAT_EQ(splits[1], 40.0f);
    EXPECT_EQ(splits[2], FLT_MAX);
    EXPECT_EQ(splits[3], FLT_MAX);
    const float* transitions = Values("shadow_cascade_transition_scale");
    EXPECT_FLOAT_EQ(transitions[0], 2.0f);
    EXPECT_FLOAT_EQ(transitions[1], 1e5f);
    EXPECT_FLOAT_EQ(Values("shadow_view_matrix")[12], 10.0f) << "cascade 0 outside the cascade passes";
    // Cascade 1's pass (10) draws from its shadow camera.
    job_->GetParameterProvider()->UpdateShadowViewConstants(Set(), view_, 0, 10);
    EXPECT_FLOAT_EQ(Values("shadow_view_matrix")[12], 20.0f);
    EXPECT_FLOAT_EQ(Values("view_matrix")[12], 20.0f);
    EXPECT_FLOAT_EQ(Values("inv_view_matrix")[12], -20.0f);
    EXPECT_FLOAT_EQ(Values("proj_matrix")[0], 1.0f);
    EXPECT_FLOAT_EQ(Values("inv_proj_matrix")[0], 1.0f);
    const float* light = Values("u_planar_projection_shadow_light_position");
    EXPECT_FLOAT_EQ(light[0], 500.0f);
    EXPECT_FLOAT_EQ(light[2], -500.0f) << "the second light for the second cascade";
    EXPECT_FLOAT_EQ(light[3], 1.0f);
}

TEST_F(ShadowParameterTest, MatrixWithoutInverseIsWrittenUnchanged) {
    layer_.count = 1;
    ShadowCascadeRecord& r = layer_.records[0];
    ShadowTestIdentity(r.view);
    std::memset(r.projection, 0, sizeof(r.projection));
    r.projection[0] = 3.0f;  // singular
    job_->GetParameterProvider()->UpdateShadowViewConstants(Set(), view_, 0, 9);
    const float* inverse = Values("inv_proj_matrix");
    EXPECT_FLOAT_EQ(inverse[0], 3.0f);
    EXPECT_FLOAT_EQ(inverse[5], 0.0f);
}

TEST_F(ShadowParameterTest, FixedPlanarMapLooksDownFromAboveTheCamera) {
    fx_.shadow.renderingType = kShadowRenderingPlanarProjectionShadowMap;
    fx_.shadow.bias = 2.0f;
    fx_.shadow.width = 1024;
    fx_.shadow.height = 512;
    fx_.shadow.shadowMapBoxSize[0] = 40.0f;
    fx_.shadow.shadowMapBoxSize[1] = 60.0f;
    fx_.shadow.shadowMapBoxSize[2] = 80.0f;
    fx_.shadow.shadowMapBoxOffset[1] = 30.0f;
    // The camera stands at (1, 2, 3): its view matrix moves the world by the opposite.
    view_.frame.cameras[0].view[12] = -1.0f;
    view_.frame.cameras[0].view[13] = -2.0f;
    view_.frame.cameras[0].view[14] = -3.0f;
    job_->GetParameterProvider()->UpdateShadowViewConstants(Set(), view_, 0, 0);
    // A point below the eye at the camera's height lies 30 in front of the shadow camera.
    const float* v = Values("shadow_view_matrix");
    const float camera[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    float z = 0.0f;
    for (int r = 0; r < 4; ++r) z += camera[r] * v[r * 4 + 2];
    EXPECT_NEAR(z, -30.0f, 1e-4f);
    const float* splits = Values("shadow_cascade_frustums_eye_space_depth");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(splits[i], FLT_MAX);
    // bias x max(80, 40) / 1024 / (101 - 1), inverted for the transition.
    EXPECT_NEAR(Values("shadow_cascade_transition_scale")[0], 1.0f / (2.0f * 80.0f / 1024.0f / 100.0f), 1e-2f);
    // Orthographic over z 80 wide and x 40 high, depth 0 to 60: scaled for texture space.
    const float* scale = Values("shadow_cascade_scale");
    EXPECT_NEAR(scale[0], 0.5f * 2.0f / 80.0f, 1e-6f);
    EXPECT_NEAR(scale[1], -0.5f * 2.0f / 40.0f, 1e-6f);
}

}  // namespace
