// The cloud layer's programs on the GL device: the weather map, the view-ray march of a
// small cloud texture, the shadow texture's smoothing and reset, and the cross-fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/cloud_noise_tables.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/volumetric_cloud.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/vadrel/frame/builtin_shader_files.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;
using rk::vadrel::frame_test::HalfValue;
using rk::vadrel::frame_test::GlRenderManagerTest;

constexpr uint8_t kCloudTestRgba8 = 1;
constexpr uint8_t kCloudTestHalf4 = 15;
constexpr uint8_t kCloudTestHalf1 = 21;
constexpr uint32_t kMarchSize = 48;

class VolumetricCloudPicture : public GlRenderManagerTest {
protected:
    void SetUp() override {
        SetUpRenderManager({"simple_vs", "cloud_raymarch_vs", "cloud_raymarch_ps", "cloud_raymarch_shadow",
                            "gen_weather_map", "cloud_blend"},
                           32);
        if (HasFatalFailure()) return;
        RenderScene* scene = manager_.FindScene(nullptr);
        ASSERT_NE(scene, nullptr);
        atmosphere_ = scene->Find<SCAtmosphere>();
        ASSERT_NE(atmosphere_, nullptr);
        job_.Reset(new VolumetricCloud(0, 0));
        PipelineSetupDesc setup;
        setup.manager = &manager_;
        job_->Setup(setup);
        ASSERT_TRUE(job_->IsSetUp());
        fx_.hasSky = true;
        fx_.sky.enable = true;
        fx_.sky.cloudEnable = true;
        view_.manager = &manager_;
        view_.fx = &fx_;
        job_->SetLightDirection({0.0f, 0.8f, 0.6f, 0.0f});
    }
    void TearDown() override {
        job_.Reset();
        GlRenderManagerTest::TearDown();
    }

    // A texture of one colour: 2D of side `size`, or a volume when `volume` is set.
    RefPtr<IRenderResource> MakeUniform(uint32_t size, bool volume, const uint8_t rgba[4]) {
        const uint32_t depth = volume ? size : 1;
        std::vector<uint8_t> bytes(size_t{size} * size * depth * 4);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = rgba[i % 4];
        SubresourceEntry entry;
        entry.data = reinterpret_cast<uint64_t>(bytes.data());
        entry.rowPitch = size * 4;
        TextureDesc desc;
        desc.dimension = volume ? kDimensionTexture3D : kDimensionTexture2D;
        desc.surfaceFormat = kCloudTestRgba8;
        desc.width = size;
        desc.height = size;
        desc.depth = depth;
        desc.bindFlags = kEngineBindShaderResource;
        desc.usage = kEngineUsageImmutable;
        desc.initialData = &entry;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateTexture(desc));
    }

    RefPtr<IRenderResource> MakeTarget(uint32_t size, uint8_t format) {
        TextureDesc desc;
        desc.surfaceFormat = format;
        desc.width = size;
        desc.height = size;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
    }

    std::vector<uint8_t> ReadBytes(IRenderResource* target, uint32_t size, uint8_t format, uint32_t texelBytes) {
        TextureDesc desc;
        desc.surfaceFormat = format;
        desc.width = size;
        desc.height = size;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        std::vector<uint8_t> bytes(size_t{size} * size * texelBytes);
        for (uint32_t y = 0; y < size; ++y) {
            std::memcpy(&bytes[y * size * texelBytes], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        size * texelBytes);
        }
        context_->Unmap(staging.Get(), 0);
        return bytes;
    }

    std::vector<float> ReadHalves(IRenderResource* target, uint32_t size, uint8_t format, uint32_t channels) {
        const std::vector<uint8_t> bytes = ReadBytes(target, size, format, channels * 2);
        std::vector<float> values(bytes.size() / 2);
        for (size_t i = 0; i < values.size(); ++i) {
            uint16_t half;
            std::memcpy(&half, &bytes[i * 2], 2);
            values[i] = HalfValue(half);
        }
        return values;
    }

    SCAtmosphere* atmosphere_ = nullptr;
    RefPtr<VolumetricCloud> job_;
    FxParameterValues fx_;
    RenderView view_;
};

TEST_F(VolumetricCloudPicture, WeatherMapCopiesTheWeatherTextureWithoutBlending) {
    const uint8_t weather[4] = {51, 153, 204, 255};
    RefPtr<IRenderResource> texture = MakeUniform(64, false, weather);
    ASSERT_TRUE(texture);
    atmosphere_->SetTexture(SCAtmosphere::kWeather0, texture.Get());
    job_->BeginFrame(view_);
    ASSERT_TRUE(job_->GenerateWeatherMap(context_));
    const std::vector<uint8_t> map = ReadBytes(job_->GetWeatherMap(), VolumetricCloud::kWeatherMapSize, kCloudTestRgba8, 4);
    ASSERT_FALSE(map.empty());
    for (size_t texel : {size_t{0}, size_t{128 * 256 + 77}, map.size() / 4 - 1}) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(map[texel * 4 + c], weather[c], 1) << texel << " " << c;
        EXPECT_EQ(map[texel * 4 + 3], 255);
    }
    atmosphere_->SetTexture(SCAtmosphere::kWeather0, nullptr);
}

TEST_F(VolumetricCloudPicture, RayMarchFillsTheSkyAboveTheHorizonAndLeavesBelowItEmpty) {
    const uint8_t full[4] = {255, 255, 255, 255};
    const uint8_t weather[4] = {200, 128, 0, 255};
    RefPtr<IRenderResource> low = MakeUniform(4, true, full);
    RefPtr<IRenderResource> high = MakeUniform(4, true, full);
    RefPtr<IRenderResource> curl = MakeUniform(4, false, full);
    RefPtr<IRenderResource> weatherTexture = MakeUniform(16, false, weather);
    ASSERT_TRUE(low && high && curl && weatherTexture);
    RefPtr<IRenderResource> target = MakeTarget(kMarchSize, kCloudTestHalf4);
    ASSERT_TRUE(target);
    job_->BeginFrame(view_);
    // Without noise there is no cloud at all: only the ambient colour, alpha 0.
    ASSERT_TRUE(job_->GenerateWeatherMap(context_));
    ASSERT_TRUE(job_->RayMarch(context_, target.Get(), kMarchSize, kMarchSize, false));
    std::vector<float> clear = ReadHalves(target.Get(), kMarchSize, kCloudTestHalf4, 4);
    ASSERT_EQ(clear.size(), size_t{kMarchSize} * kMarchSize * 4);
    const size_t zenith = (size_t{kMarchSize / 2} * kMarchSize + kMarchSize / 2) * 4;
    EXPECT_EQ(clear[zenith + 3], 0.0f);

    atmosphere_->SetTexture(SCAtmosphere::kNoiseLowFrequency, low.Get());
    atmosphere_->SetTexture(SCAtmosphere::kNoiseHighFrequency, high.Get());
    atmosphere_->SetTexture(SCAtmosphere::kNoiseCurl, curl.Get());
    atmosphere_->SetTexture(SCAtmosphere::kWeather0, weatherTexture.Get());
    ASSERT_TRUE(job_->GenerateWeatherMap(context_));
    ASSERT_TRUE(job_->RayMarch(context_, target.Get(), kMarchSize, kMarchSize, false));
    const std::vector<float> cloudy = ReadHalves(target.Get(), kMarchSize, kCloudTestHalf4, 4);
    ASSERT_EQ(cloudy.size(), clear.size());
    EXPECT_GT(cloudy[zenith + 3], 0.5f) << "a full cover overhead";
    for (int c = 0; c < 3; ++c) EXPECT_GT(cloudy[zenith + c], 0.0f) << c;
    // The corners look well below the horizon: transparent black.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cloudy[c], 0.0f) << c;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cloudy[cloudy.size() - 4 + c], 0.0f) << c;
    for (SCAtmosphere::Slot slot : {SCAtmosphere::kNoiseLowFrequency, SCAtmosphere::kNoiseHighFrequency,
                                    SCAtmosphere::kNoiseCurl, SCAtmosphere::kWeather0}) {
        atmosphere_->SetTexture(slot, nullptr);
    }
}

TEST_F(VolumetricCloudPicture, ShadowFollowsTheLightByATenthAndResetsWhenItSets) {
    job_->BeginFrame(view_);
    ASSERT_TRUE(job_->GenerateWeatherMap(context_));
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    context_->ClearRenderTarget(job_->GetShadowTexture(), zero);
    ASSERT_TRUE(job_->RenderShadow(context_));
    std::vector<float> shadow = ReadHalves(job_->GetShadowTexture(), VolumetricCloud::kShadowSize, kCloudTestHalf1, 1);
    ASSERT_EQ(shadow.size(), size_t{128} * 128);
    EXPECT_NEAR(shadow[0], 0.1f, 2e-3f) << "a clear sky, a tenth of the way from 0 to 1";
    ASSERT_TRUE(job_->RenderShadow(context_));
    shadow = ReadHalves(job_->GetShadowTexture(), VolumetricCloud::kShadowSize, kCloudTestHalf1, 1);
    EXPECT_NEAR(shadow[64 * 128 + 64], 0.19f, 2e-3f);
    EXPECT_EQ(atmosphere_->GetTexture(SCAtmosphere::kCloud3) != nullptr, true);
    job_->SetLightDirection({0.0f, -0.5f, 0.866f, 0.0f});
    ASSERT_TRUE(job_->RenderShadow(context_));
    shadow = ReadHalves(job_->GetShadowTexture(), VolumetricCloud::kShadowSize, kCloudTestHalf1, 1);
    EXPECT_EQ(shadow[0], 0.0f) << "a light below the horizon resets at once";
}

TEST_F(VolumetricCloudPicture, CrossFadeMixesTheTwoTexturesByTheBlendRate) {
    SkyAtmosphereSettings animated = fx_.sky;
    animated.cloudEnableAnimation = true;
    job_->OnParameterChanged(animated, SkyAtmosphereSettings{});
    ASSERT_EQ(job_->GetRingCount(), 4u);
    fx_.sky = animated;
    for (int frame = 0; frame < 10; ++frame) job_->BeginFrame(view_);  // counter 9: rate 9/36
    ASSERT_NEAR(job_->GetSchedule().GetBlendRate(), 0.25f, 1e-5f);
    const float left[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float right[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    context_->ClearRenderTarget(job_->GetRingTarget(0), left);
    context_->ClearRenderTarget(job_->GetRingTarget(1), right);
    ASSERT_TRUE(job_->Blend(context_, 0, 1, 2));
    const std::vector<float> mixed =
        ReadHalves(job_->GetRingTarget(2), VolumetricCloud::kCloudTextureSize, kCloudTestHalf4, 4);
    ASSERT_FALSE(mixed.empty());
    const float expected[4] = {0.75f, 0.25f, 0.0f, 0.75f};
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(mixed[c], expected[c], 2e-3f) << c;
    EXPECT_FALSE(job_->Blend(context_, 0, 1, 7)) << "no ring texture 7";
}

TEST_F(VolumetricCloudPicture, SwitchedOffCloudsTakeTheirCubeTextureAwayOnce) {
    const uint8_t grey[4] = {128, 128, 128, 255};
    RefPtr<IRenderResource> old = MakeUniform(4, false, grey);
    atmosphere_->SetTexture(SCAtmosphere::kCloud2, old.Get());
    atmosphere_->flags[0] = 0;
    fx_.sky.cloudEnable = false;
    job_->BeginFrame(view_);
    job_->Execute(view_);
    EXPECT_EQ(atmosphere_->GetTexture(SCAtmosphere::kCloud2), nullptr);
    EXPECT_EQ(atmosphere_->flags[0], 1) << "the sky cube is redrawn without clouds";
    atmosphere_->flags[0] = 0;
    job_->Execute(view_);
    EXPECT_EQ(atmosphere_->flags[0], 0) << "only once";
    EXPECT_EQ(job_->GetSchedule().GetFrameCounter(), 0) << "the counters still run";
}

TEST_F(VolumetricCloudPicture, GeneratedNoiseFillsOnlyEmptySlotsAndMakesBrokenCloud) {
    const uint8_t grey[4] = {128, 128, 128, 255};
    RefPtr<IRenderResource> own = MakeUniform(4, false, grey);
    atmosphere_->SetTexture(SCAtmosphere::kDefaultWeather, own.Get());
    ASSERT_TRUE(InstallCloudNoise(*manager_.GetRenderingDevice(), *atmosphere_));
    EXPECT_EQ(atmosphere_->GetTexture(SCAtmosphere::kDefaultWeather), own.Get()) << "an occupied slot is kept";
    for (SCAtmosphere::Slot slot :
         {SCAtmosphere::kNoiseLowFrequency, SCAtmosphere::kNoiseHighFrequency, SCAtmosphere::kNoiseCurl}) {
        EXPECT_NE(atmosphere_->GetTexture(slot), nullptr) << slot;
    }
    atmosphere_->SetTexture(SCAtmosphere::kDefaultWeather, nullptr);
    ASSERT_TRUE(InstallCloudNoise(*manager_.GetRenderingDevice(), *atmosphere_));
    ASSERT_NE(atmosphere_->GetTexture(SCAtmosphere::kDefaultWeather), nullptr);

    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<IRenderResource> sunlight = MakeUniform(1, false, white);
    atmosphere_->SetTexture(SCAtmosphere::kSunIrradiance, sunlight.Get());
    RefPtr<IRenderResource> target = MakeTarget(kMarchSize, kCloudTestHalf4);
    ASSERT_TRUE(target);
    job_->BeginFrame(view_);
    ASSERT_TRUE(job_->GenerateWeatherMap(context_));
    ASSERT_TRUE(job_->RayMarch(context_, target.Get(), kMarchSize, kMarchSize, false));
    const std::vector<float> sky = ReadHalves(target.Get(), kMarchSize, kCloudTestHalf4, 4);
    ASSERT_EQ(sky.size(), size_t{kMarchSize} * kMarchSize * 4);
    // Neither a clear nor an overcast sky: some texels covered, some open.
    size_t covered = 0;
    size_t open = 0;
    for (size_t i = 3; i < sky.size(); i += 4) {
        EXPECT_TRUE(std::isfinite(sky[i]));
        if (sky[i] > 0.5f) ++covered;
        if (sky[i] < 0.1f) ++open;
    }
    EXPECT_GT(covered, 0u);
    EXPECT_GT(open, 0u);

    // The cloud texture over a blue sky: colour by 1 - exp(-c), laid over by its cover.
    picture_test::Image image;
    image.width = kMarchSize;
    image.height = kMarchSize;
    image.texels.resize(size_t{kMarchSize} * kMarchSize * 4);
    const float blue[3] = {0.25f, 0.45f, 0.85f};
    for (size_t i = 0; i < size_t{kMarchSize} * kMarchSize; ++i) {
        const float cover = std::clamp(sky[i * 4 + 3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            const float cloudColor = 1.0f - std::exp(-2.0f * std::max(sky[i * 4 + c], 0.0f));
            image.texels[i * 4 + c] = static_cast<uint8_t>(std::lround((blue[c] + (cloudColor - blue[c]) * cover) * 255.0f));
        }
        image.texels[i * 4 + 3] = 255;
    }
    EXPECT_EQ(picture_test::MatchGolden(std::string(FRAME_GOLDEN_DIR) + "/volumetric_cloud.png", "volumetric_cloud", image),
              "");
    for (SCAtmosphere::Slot slot : {SCAtmosphere::kNoiseLowFrequency, SCAtmosphere::kNoiseHighFrequency,
                                    SCAtmosphere::kNoiseCurl, SCAtmosphere::kDefaultWeather,
                                    SCAtmosphere::kSunIrradiance}) {
        atmosphere_->SetTexture(slot, nullptr);
    }
}

}  // namespace
