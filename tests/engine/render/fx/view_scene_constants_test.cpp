// The scene constants a view's draws read, filled from the view's FX records into a set of
// the frame parameter layout: time, exposure, reflection and occlusion switches, and the
// camera values with the temporal jitter.
#include "engine/render/fx/view_scene_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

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

}  // namespace
