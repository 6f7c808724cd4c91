#include "engine/render/fx/fx_parameter_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

namespace vr = rk::vadrel;

TEST(VadrelType, IdsAreInternedNamesStableAcrossThreads) {
    EXPECT_STREQ(vr::VadrelType<vr::FxBloomParameter>::ID()->GetText(),
                 "rk::vadrel::VadrelType<struct rk::vadrel::FxBloomParameter>::ID");
    EXPECT_NE(vr::VadrelType<vr::FxBloomParameter>::ID(), vr::VadrelType<vr::FxDOFParameter>::ID());
    const vr::NameSymbolEntry* seen[2] = {};
    std::thread first([&] { seen[0] = vr::VadrelType<vr::FxVignetteParameter>::ID(); });
    std::thread second([&] { seen[1] = vr::VadrelType<vr::FxVignetteParameter>::ID(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], vr::VadrelType<vr::FxVignetteParameter>::ID());
}

TEST(FxParameterSet, DefaultsMakeEveryBlockInOrderWithRecordDefaults) {
    vr::FxParameterSet set;
    set.SetupDefaults();
    set.SetupDefaults();  // a second call adds nothing
    ASSERT_EQ(set.GetBlockCount(), vr::FxParameterSet::kDefaultBlockCount);
    EXPECT_EQ(set.GetBlockTypeId(0), vr::VadrelType<vr::FxBloomParameter>::ID());
    EXPECT_EQ(set.GetBlockTypeId(10), vr::VadrelType<vr::FxSSAOParameter>::ID());
    EXPECT_EQ(set.GetBlockTypeId(22), vr::VadrelType<vr::FxSGGIParameter>::ID());
    EXPECT_EQ(set.GetBlockTypeId(42), vr::VadrelType<vr::FxColorAccessibilityFilterParameter>::ID());
    EXPECT_EQ(set.Find<vr::FxCloudShadowParameter>(), nullptr);
    EXPECT_EQ(set.Find<vr::FxEffectParameter>(), nullptr);

    // Every block starts without a handler and disabled, whatever its record says.
    const auto* shadow = set.Find<vr::FxShadowMapParameter>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->enabled);
    EXPECT_EQ(shadow->handler, nullptr);
    EXPECT_TRUE(shadow->value.enable);
    EXPECT_EQ(shadow->value.width, 512);
    const vr::FxRenderOption defaults;
    EXPECT_EQ(set.GetRenderOption()->value.maxCubeProbe, defaults.maxCubeProbe);
    EXPECT_EQ(set.Find<vr::FxLODParameter>()->value.layerRange[31], vr::FxLODParameter{}.layerRange[31]);

    EXPECT_EQ(set.Find<vr::SmoothnessParameter>()->value.first, 40.0f);
    EXPECT_EQ(set.Find<vr::SmoothnessParameter>()->value.second, 25.0f);
    EXPECT_EQ(set.Find<vr::DebugVisualizeParameter>()->value.minimum, -8.0f);
    EXPECT_EQ(set.Find<vr::DebugVisualizeParameter>()->value.maximum, 16.0f);
    const vr::LightFieldParameter& light = set.GetLightField()->value;
    EXPECT_EQ(light.mode, 3u);
    EXPECT_EQ(light.flagByte1, 1u);
    EXPECT_EQ(light.count, 100u);
    EXPECT_EQ(light.cornerA[2], 0.25f);
    EXPECT_EQ(set.Find<vr::LightFieldManagerColorParameter>()->value.flags, 256u);
}

// The sky and cloud jobs read the atmosphere through the frame's reader: what they read is
// the live record's.
TEST(FxParameterSet, SkyReadsTheLiveAtmosphereRecord) {
    vr::FxParameterSet set;
    vr::SkyAtmosphereSettings sky;
    EXPECT_FALSE(set.GetSkyAtmosphere(&sky)) << "no blocks before the defaults";
    set.SetupDefaults();
    ASSERT_TRUE(set.GetSkyAtmosphere(&sky));
    EXPECT_FALSE(sky.enable);
    vr::FxAtmosphereParameter& record = set.Find<vr::FxAtmosphereParameter>()->value;
    record.enable = true;
    record.sunParam.sunPosType = vr::FxSun::SUN_POS_TYPE_ANGLE;
    record.sunParam.posTypeAngle.azimuthAngle = 30.0f;
    record.sunParam.posTypeAngle.elevationAngle = 12.0f;
    record.scatteringSkyParam.rayleighColor = 0x11223344u;
    record.scatteringSkyParam.night.skyIntensity = 0.5f;
    record.cloudParam.enable = true;
    record.cloudParam.blendParam.probability = 0.25f;
    record.heightFogParam.isAtmospheric = false;
    ASSERT_TRUE(set.GetSkyAtmosphere(&sky));
    EXPECT_TRUE(sky.enable);
    EXPECT_EQ(sky.sunPosition, vr::SkyAtmosphereSettings::kSunPositionAngle);
    EXPECT_EQ(sky.sunAzimuth, 30.0f);
    EXPECT_EQ(sky.sunElevation, 12.0f);
    EXPECT_EQ(sky.rayleighColor, 0x11223344u);
    EXPECT_EQ(sky.skyIntensity, 0.5f);
    EXPECT_TRUE(sky.cloudEnable);
    EXPECT_EQ(sky.cloudBlendProbability, 0.25f);
    EXPECT_FALSE(sky.heightFogAtmospheric);
    EXPECT_FALSE(set.GetSkyAtmosphere(nullptr));
}

TEST(FxParameterSet, FrameReadsFollowTheLiveBlocks) {
    vr::FxParameterSet set;
    set.SetupDefaults();
    set.GetBloom()->value.renderTargetSize = vr::FxBloomParameter::RTSIZE_ONE_FOURTH;
    set.Find<vr::FxShadowMapParameter>()->value.width = 2048;
    set.Find<vr::FxAntiAliasing>()->value.aaType = vr::FxAntiAliasing::AATYPE_TAA;
    set.Find<vr::FxTAAParameter>()->value.enableUpscaling = true;
    set.Find<vr::FxColorAccessibilityFilterParameter>()->value.maskIntensity[4] = 0.5f;
    set.Find<vr::FxLODParameter>()->value.layerRange[3] = 7.0f;
    set.Find<vr::FxSHLightFieldParameter>()->value.multiplyColorDown.z = 0.25f;

    const vr::FxParameterReader& reader = set;
    EXPECT_EQ(reader.GetTargetSizes().bloomRenderTargetSize, 0);
    EXPECT_EQ(reader.GetTargetSizes().shadowMapWidth, 2048u);
    EXPECT_EQ(reader.GetTargetSizes().heightMapWidth, 1024u);
    EXPECT_EQ(reader.GetSwitches().antiAliasingType, 1u);
    EXPECT_TRUE(reader.GetSwitches().taaEnableUpscaling);
    EXPECT_TRUE(reader.GetSwitches().enableEffectDeformation);
    EXPECT_EQ(reader.GetColorFilter().maskIntensity[4], 0.5f);
    EXPECT_EQ(reader.GetLodLayerRanges()[3], 7.0f);
    vr::FxLightFieldColors colors;
    ASSERT_TRUE(reader.GetLightFieldColors(&colors));
    EXPECT_EQ(colors.up[0], 1.0f);
    EXPECT_EQ(colors.down[2], 0.25f);

    // A set without blocks reads as nothing set.
    vr::FxParameterSet empty;
    EXPECT_EQ(empty.GetLodLayerRanges(), nullptr);
    EXPECT_FALSE(empty.GetLightFieldColors(&colors));
    EXPECT_EQ(empty.GetTargetSizes().shadowMapWidth, 512u);
}

// Counts the atmosphere changes it hears, with the value it was told was the old one.
class CountingAtmosphereListener final : public vr::FxAtmosphereListener {
public:
    void OnParameterChanged(const vr::FxAtmosphereParameter& next, const vr::FxAtmosphereParameter& previous) override {
        ++calls;
        lastNewEnable = next.enable;
        lastOldEnable = previous.enable;
    }
    int calls = 0;
    bool lastNewEnable = false;
    bool lastOldEnable = false;
};

class FxChangeHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new vr::RenderManager();
        manager_->SetFxParameterSetFactory(&factory_);
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        view_ = new vr::ViewRenderer("MainScene", manager_);
        view_->AddRef();
        view_->Setup();
        view_->SetScene("MainScene");
        set_ = dynamic_cast<vr::FxParameterSet*>(view_->GetFxParameters());
        ASSERT_NE(set_, nullptr);
    }
    void TearDown() override {
        view_->Release();
        delete manager_;
        native_->Release();
    }
    [[nodiscard]] vr::FxParameterStack& Stack() { return manager_->GetRenderBuffers()->GetFxStack(); }
    template <class T>
    bool RaisesRebuild(void (*change)(T&)) {
        Stack().ClearRebuild();
        auto* block = set_->Find<T>();
        T value = block->value;
        change(value);
        vr::WriteFxParameterBlock(block, value);
        return Stack().IsRebuildRaised();
    }

    vr::DefaultFxParameterSetFactory factory_;
    platform::gpu::RecordingDevice* native_ = nullptr;
    vr::RenderManager* manager_ = nullptr;
    vr::ViewRenderer* view_ = nullptr;
    vr::FxParameterSet* set_ = nullptr;
};

TEST_F(FxChangeHandlerTest, OnlyTargetSizingChangesRaiseTheRebuildFlag) {
    using Shadow = vr::FxShadowMapParameter;
    EXPECT_FALSE(RaisesRebuild<vr::FxBloomParameter>([](vr::FxBloomParameter&) {}));
    EXPECT_FALSE(RaisesRebuild<vr::FxBloomParameter>([](vr::FxBloomParameter& v) { v.bloomScale += 1.0f; }));
    EXPECT_TRUE(RaisesRebuild<vr::FxBloomParameter>(
        [](vr::FxBloomParameter& v) { v.renderTargetSize = vr::FxBloomParameter::RTSIZE_ONE_FOURTH; }));
    EXPECT_TRUE(RaisesRebuild<vr::FxDOFParameter>(
        [](vr::FxDOFParameter& v) { v.rtScale = vr::FxDOFParameter::RTSIZE_FULL_SCALE; }));
    EXPECT_TRUE(RaisesRebuild<vr::FxSSAOParameter>(
        [](vr::FxSSAOParameter& v) { v.renderTargetSize = vr::FxSSAOParameter::RTSIZE_ONE_FORTH; }));
    EXPECT_TRUE(RaisesRebuild<vr::FxHeightMapParameter>([](vr::FxHeightMapParameter& v) { v.renderTargetHeight = 8; }));
    EXPECT_TRUE(RaisesRebuild<Shadow>([](Shadow& v) { v.width = 1024; }));
    EXPECT_FALSE(RaisesRebuild<Shadow>([](Shadow& v) { v.shadowFilter = Shadow::SHADOW_FILTER_ESM; }));
    EXPECT_TRUE(RaisesRebuild<Shadow>([](Shadow& v) { v.shadowFilter = Shadow::SHADOW_FILTER_VSM_POINT; }));
    EXPECT_FALSE(RaisesRebuild<Shadow>([](Shadow& v) { v.shadowFilter = Shadow::SHADOW_FILTER_VSM_ANISO_16; }));
    EXPECT_TRUE(RaisesRebuild<Shadow>([](Shadow& v) { v.shadowFilter = Shadow::SHADOW_FILTER_PCF; }));
    EXPECT_EQ(set_->Find<Shadow>()->value.shadowFilter, Shadow::SHADOW_FILTER_PCF);
}

TEST_F(FxChangeHandlerTest, RenderOptionReachesTheProbeManagerClamped) {
    vr::RenderScene* scene = view_->GetScene();
    ASSERT_NE(scene, nullptr);
    auto* ibl = scene->Find<vr::SCIBL>();
    ASSERT_NE(ibl, nullptr);
    ASSERT_NE(ibl->GetProbeTree(), nullptr);
    const struct {
        int32_t maxCubeProbe;
        uint32_t expected;
    } cases[] = {{100, 24}, {3, 3}, {0, 0}, {-1, 24}};
    for (const auto& c : cases) {
        vr::FxRenderOption option = set_->GetRenderOption()->value;
        option.maxCubeProbe = c.maxCubeProbe;
        option.enableDrawCubeProbe = true;
        vr::WriteRenderOptionBlock(set_->GetRenderOption(), option);
        EXPECT_EQ(ibl->GetProbeTree()->GetMaxProbes(), c.expected) << c.maxCubeProbe;
        EXPECT_EQ(ibl->GetProbeTree()->GetFlag(), 1u);
    }
}

TEST_F(FxChangeHandlerTest, AtmosphereTellsListenersThenRaisesFlags) {
    auto* atmosphere = view_->GetScene()->Find<vr::SCAtmosphere>();
    ASSERT_NE(atmosphere, nullptr);
    CountingAtmosphereListener listener;
    atmosphere->AddListener(static_cast<vr::FxAtmosphereListener*>(&listener));
    auto* block = set_->GetAtmosphere();
    const auto clearFlags = [&] { atmosphere->flags[0] = atmosphere->flags[1] = atmosphere->flags[2] = 0; };

    clearFlags();
    vr::FxAtmosphereParameter value = block->value;
    vr::WriteAtmosphereBlock(block, value);  // nothing changed
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(atmosphere->flags[0] + atmosphere->flags[1] + atmosphere->flags[2], 0);

    value.enable = true;  // becoming enabled redoes the sky and the clouds
    vr::WriteAtmosphereBlock(block, value);
    EXPECT_TRUE(listener.lastNewEnable);
    EXPECT_FALSE(listener.lastOldEnable);
    EXPECT_EQ(atmosphere->flags[0], 1);
    EXPECT_EQ(atmosphere->flags[1], 1);
    EXPECT_EQ(atmosphere->flags[2], 0);

    clearFlags();
    value.cloudParam.enable = !value.cloudParam.enable;
    value.scatteringSkyParam.groundAlbedo ^= 0x100u;
    vr::WriteAtmosphereBlock(block, value);
    EXPECT_EQ(atmosphere->flags[0], 1);
    EXPECT_EQ(atmosphere->flags[1], 0);
    EXPECT_EQ(atmosphere->flags[2], 1);

    clearFlags();
    value.cloudParam.animationAngle = std::numeric_limits<float>::quiet_NaN();
    vr::WriteAtmosphereBlock(block, value);  // a NaN is neither below nor above: no change
    EXPECT_EQ(atmosphere->flags[1], 0);
    value.cloudParam.cloudStartHeight += 10.0f;
    vr::WriteAtmosphereBlock(block, value);
    EXPECT_EQ(atmosphere->flags[1], 1);
    EXPECT_EQ(atmosphere->flags[0], 0);
    atmosphere->RemoveListener(static_cast<vr::FxAtmosphereListener*>(&listener));
}

TEST_F(FxChangeHandlerTest, LightFieldCopiesIntoTheManagerColourBlock) {
    vr::LightFieldParameter light = set_->GetLightField()->value;
    light.mode = 1;
    light.flagByte0 = 7;
    light.flagByte1 = 0;
    light.curvePivot = 0.0f;  // an open side: switched off, still finite
    light.cornerA[0] = 0.5f;
    light.cornerC[1] = 0.75f;
    vr::WriteFxParameterBlock(set_->GetLightField(), light);
    const vr::LightFieldManagerColorParameter& colour = set_->Find<vr::LightFieldManagerColorParameter>()->value;
    EXPECT_EQ(colour.mode, 1u);
    EXPECT_EQ(colour.flags, 7u);
    EXPECT_EQ(colour.curveBelow, 0.0f);
    EXPECT_TRUE(std::isfinite(colour.curveAbove));
    EXPECT_EQ(colour.colourGrid[2][0], 0.5f);
    EXPECT_EQ(colour.colourGrid[3][0], 0.5f);  // the quarter takes its corner
    EXPECT_EQ(colour.colourGrid[2][3], 1.0f);
    EXPECT_EQ(colour.colourGrid[10][1], 0.75f);
    EXPECT_EQ(colour.colourGrid[15][1], 0.75f);
}

TEST_F(FxChangeHandlerTest, ViewsGetHandlersOnlyWithChangeHandling) {
    EXPECT_NE(set_->GetBloom()->handler, nullptr);
    EXPECT_NE(set_->GetDensity()->handler, nullptr);
    EXPECT_EQ(set_->Find<vr::FxToneMapParameter>()->handler, nullptr);
    vr::RefPtr<vr::ViewRenderer> quiet(new vr::ViewRenderer("Quiet", manager_));
    quiet->SetFxChangeHandling(false);
    quiet->Setup();
    auto* quietSet = dynamic_cast<vr::FxParameterSet*>(quiet->GetFxParameters());
    ASSERT_NE(quietSet, nullptr);
    EXPECT_EQ(quietSet->GetBlockCount(), vr::FxParameterSet::kDefaultBlockCount);
    EXPECT_EQ(quietSet->GetBloom()->handler, nullptr);
    quiet->Setup();  // later set-ups keep the set
    EXPECT_EQ(quiet->GetFxParameters(), quietSet);
}

TEST_F(FxChangeHandlerTest, ListedMainViewSetIsTheStackBottom) {
    // Only a listed view named like the main scene gives the bottom entry.
    EXPECT_EQ(Stack().GetTop(), nullptr);
    vr::RefPtr<vr::ViewRenderer> other(new vr::ViewRenderer("Other", manager_));
    other->Setup();
    manager_->AddViewRenderer(other.Get());
    EXPECT_EQ(Stack().GetTop(), nullptr);
    manager_->AddViewRenderer(view_);
    EXPECT_EQ(Stack().GetTop(), set_);
    // Buffers made again start from the main view's values.
    ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
    EXPECT_EQ(Stack().GetBottom(), set_);
    EXPECT_EQ(manager_->GetRenderBuffers()->GetTable().EvaluateRule(vr::TargetSizeRule::kShadowMap),
              (vr::TargetSize{512, 512}));
    manager_->UnlinkViewRenderer(view_);
    EXPECT_EQ(Stack().GetTop(), nullptr);
    manager_->UnlinkViewRenderer(other.Get());
}

}  // namespace
