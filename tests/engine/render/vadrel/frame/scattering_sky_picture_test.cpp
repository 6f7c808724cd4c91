// The sky on the GL device: the scattering tables precomputed, the latitude-longitude sky
// map drawn for a high and a low sun and compared with a golden image, and the sun's
// irradiance at the ground read back.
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
#include "engine/render/vadrel/frame/scattering_sky_job.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/vadrel/frame/builtin_shader_files.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::FxParameterValues;
using rk::vadrel::frame_test::HalfValue;
using rk::vadrel::frame_test::GlRenderManagerTest;

constexpr uint32_t kSkyMapHeight = 48;
constexpr uint8_t kSkyPictureHalfFormat = 15;
// Scales the sky's luminance into the picture's range before the curve 1 - exp(-x).
constexpr float kSkyPictureExposure = 1.0f / 400.0f;

class ScatteringSkyPicture : public GlRenderManagerTest {
protected:
    void SetUp() override {
        SetUpRenderManager(frame_test::ScatteringSkyShaders(), kSkyMapHeight);
        if (HasFatalFailure()) return;
        job_.Reset(new ScatteringSkyJob(0, 0));
        PipelineSetupDesc setup;
        setup.manager = &manager_;
        job_->Setup(setup);
        fx_.hasSky = true;
        fx_.sky.enable = true;
        fx_.sky.sunPosition = SkyAtmosphereSettings::kSunPositionAngle;
        view_.manager = &manager_;
        view_.fx = &fx_;
    }
    void TearDown() override {
        job_.Reset();
        GlRenderManagerTest::TearDown();
    }

    // The texels of a half-float RGBA target, as floats.
    std::vector<float> ReadHalfTarget(IRenderResource* target, uint32_t width, uint32_t height) {
        TextureDesc desc;
        desc.surfaceFormat = kSkyPictureHalfFormat;
        desc.width = width;
        desc.height = height;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        std::vector<float> texels(size_t{width} * height * 4);
        for (uint32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(mapped.data) +
                                                                y * mapped.rowPitch);
            for (uint32_t i = 0; i < width * 4; ++i) texels[y * width * 4 + i] = HalfValue(row[i]);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    // Places the sun, draws the map and reads it back.
    std::vector<float> DrawSkyAt(float elevation) {
        fx_.sky.sunElevation = elevation;
        fx_.sky.sunAzimuth = 90.0f;
        job_->BeginFrame(view_);
        job_->Execute(view_);
        return ReadHalfTarget(job_->GetSkyMap(), job_->GetSkyMapWidth(), job_->GetSkyMapHeight());
    }

    RefPtr<ScatteringSkyJob> job_;
    FxParameterValues fx_;
    RenderView view_;
};

uint8_t SkyPictureByte(float value) {
    const float mapped = 1.0f - std::exp(-std::max(value, 0.0f) * kSkyPictureExposure);
    return static_cast<uint8_t>(std::lround(std::pow(mapped, 1.0f / 2.2f) * 255.0f));
}

struct SkyTexel {
    float r, g, b;
};

SkyTexel SkyAt(const std::vector<float>& map, uint32_t width, uint32_t x, uint32_t y) {
    const float* t = &map[(size_t{y} * width + x) * 4];
    return {t[0], t[1], t[2]};
}

// The atmosphere's listener list belongs to the post-effect layer, whose listeners take its
// own records; the job is not among them and sees a changed record when a frame begins.
TEST_F(ScatteringSkyPicture, ARecordChangeIsSeenAtTheFrameStartNotThroughTheAtmosphereListeners) {
    if (manager_.FindScene(nullptr) == nullptr) {
        RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(nullptr, &manager_));
        ASSERT_TRUE(manager_.AddScene(scene.Get()));
    }
    auto* atmosphere = manager_.FindScene(nullptr)->Find<SCAtmosphere>();
    ASSERT_NE(atmosphere, nullptr);
    PipelineSetupDesc setup;
    setup.manager = &manager_;
    job_->Setup(setup);
    ASSERT_TRUE(job_->IsSetUp());
    EXPECT_TRUE(atmosphere->GetListeners().empty());
    job_->BeginFrame(view_);
    job_->Execute(view_);
    EXPECT_FALSE(job_->IsPrecomputePending());
    job_->BeginFrame(view_);
    EXPECT_FALSE(job_->IsPrecomputePending()) << "the same record again";
    fx_.sky.rayleighColor = 0x203060FFu;
    job_->BeginFrame(view_);
    EXPECT_TRUE(job_->IsPrecomputePending());
}

TEST_F(ScatteringSkyPicture, HighAndLowSunSkiesMatchTheGoldenImage) {
    ASSERT_TRUE(job_->IsSetUp());
    const uint32_t w = job_->GetSkyMapWidth();
    const uint32_t h = job_->GetSkyMapHeight();
    const std::vector<float> high = DrawSkyAt(40.0f);
    EXPECT_FALSE(job_->IsPrecomputePending()) << "the first frame precomputes the tables";
    const std::vector<float> low = DrawSkyAt(2.0f);
    ASSERT_EQ(high.size(), size_t{w} * h * 4);
    ASSERT_EQ(low.size(), high.size());

    picture_test::Image image;
    image.width = w;
    image.height = h * 2;
    image.texels.resize(size_t{w} * h * 2 * 4);
    for (uint32_t y = 0; y < h * 2; ++y) {
        const std::vector<float>& map = y < h ? high : low;
        for (uint32_t x = 0; x < w; ++x) {
            const SkyTexel t = SkyAt(map, w, x, y % h);
            uint8_t* out = &image.texels[(size_t{y} * w + x) * 4];
            out[0] = SkyPictureByte(t.r);
            out[1] = SkyPictureByte(t.g);
            out[2] = SkyPictureByte(t.b);
            out[3] = 255;
        }
    }
    EXPECT_EQ(picture_test::MatchGolden(std::string(FRAME_GOLDEN_DIR) + "/scattering_sky.png", "scattering_sky", image), "");

    // The zenith of a high sun is blue; the horizon opposite a setting sun is darker and
    // redder than at noon.
    const SkyTexel zenith = SkyAt(high, w, w / 2, 0);
    EXPECT_GT(zenith.b, zenith.r);
    EXPECT_GT(zenith.b, 0.0f);
    const uint32_t horizonRow = h / 2 - 1;
    const uint32_t awayFromSun = w / 4;  // the sun stands at +x, three quarters across
    const SkyTexel noon = SkyAt(high, w, awayFromSun, horizonRow);
    const SkyTexel dusk = SkyAt(low, w, awayFromSun, horizonRow);
    EXPECT_LT(dusk.g, noon.g);
    EXPECT_GT(dusk.r / dusk.b, noon.r / noon.b);
}

TEST_F(ScatteringSkyPicture, SunIrradianceAtTheGroundReddensAndWeakensAsTheSunSinks) {
    ASSERT_TRUE(job_->IsSetUp());
    auto irradianceAt = [this](float elevation) {
        (void)DrawSkyAt(elevation);
        return ReadHalfTarget(job_->GetSunIrradianceTarget(), 1, 1);
    };
    const std::vector<float> noon = irradianceAt(60.0f);
    const std::vector<float> dusk = irradianceAt(3.0f);
    const std::vector<float> night = irradianceAt(-10.0f);
    ASSERT_EQ(noon.size(), 4u);
    ASSERT_EQ(dusk.size(), 4u);
    ASSERT_EQ(night.size(), 4u);
    // Below the top of the atmosphere (about 1.5 to 2 W m^-2 nm^-1), more in red than in blue lost.
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(noon[c], 0.5f) << c;
        EXPECT_LT(noon[c], 2.1f) << c;
        EXPECT_LT(dusk[c], noon[c]) << c;
        EXPECT_EQ(night[c], 0.0f) << "a sun below the horizon gives no irradiance";
    }
    EXPECT_GT(dusk[0] / dusk[2], noon[0] / noon[2]);
}

SCGlobalLight* MainLight(RenderManager& manager) {
    RenderScene* scene = manager.FindScene(nullptr);
    return scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr;
}

TEST_F(ScatteringSkyPicture, LightColourFollowsTheReadBackOneFrameAfterThePrecomputation) {
    SCGlobalLight* light = MainLight(manager_);
    ASSERT_NE(light, nullptr);
    (void)DrawSkyAt(30.0f);  // precomputes and draws the sun's irradiance
    Float4 before[SCGlobalLight::kParameterCount];
    light->GetLightParameters(before);
    job_->BeginFrame(view_);  // reads the irradiance back
    Float4 after[SCGlobalLight::kParameterCount];
    light->GetLightParameters(after);
    const float* irradiance = job_->GetSunIrradiance();
    const float scale = fx_.sky.illuminanceScale;
    const float expected[3] = {
        static_cast<float>(irradiance[0] * job_->GetSunK()[0] * scale) + scale * fx_.sky.lunarIntensity * 0.26f,
        static_cast<float>(irradiance[1] * job_->GetSunK()[1] * scale) + scale * fx_.sky.lunarIntensity * 0.26f,
        static_cast<float>(irradiance[2] * job_->GetSunK()[2] * scale) + scale * fx_.sky.lunarIntensity * 0.26f};
    EXPECT_GT(irradiance[1], 0.5f);
    EXPECT_FLOAT_EQ(after[SCGlobalLight::kColor].x, expected[0]);
    EXPECT_FLOAT_EQ(after[SCGlobalLight::kColor].y, expected[1]);
    EXPECT_FLOAT_EQ(after[SCGlobalLight::kColor].z, expected[2]);
    const Float4 sun = SunDirectionFromAngles(90.0f, 30.0f);
    EXPECT_NEAR(after[SCGlobalLight::kDirection].y, sun.y, 1e-6f);
    RenderScene* scene = manager_.FindScene(nullptr);
    ASSERT_NE(scene, nullptr);
    SCAtmosphere* atmosphere = scene->Find<SCAtmosphere>();
    ASSERT_NE(atmosphere, nullptr);
    EXPECT_EQ(atmosphere->flags[3], 1) << "the irradiance is valid now";
    EXPECT_NE(atmosphere->GetTexture(SCAtmosphere::kTransmittance), nullptr);
    EXPECT_NE(atmosphere->GetTexture(SCAtmosphere::kSunIrradiance), nullptr);
}

TEST_F(ScatteringSkyPicture, UnplacedSunLeavesTheLightAndTheDirectionsAlone) {
    SCGlobalLight* light = MainLight(manager_);
    ASSERT_NE(light, nullptr);
    Float4 set[SCGlobalLight::kParameterCount];
    set[SCGlobalLight::kColor] = {0.25f, 0.5f, 0.75f, 0.0f};
    set[SCGlobalLight::kDirection] = {0.0f, 0.0f, 1.0f, 0.0f};
    light->SetLightParameters(set);
    fx_.sky.sunPosition = SkyAtmosphereSettings::kSunPositionNone;
    for (int frame = 0; frame < 3; ++frame) job_->BeginFrame(view_);
    Float4 after[SCGlobalLight::kParameterCount];
    light->GetLightParameters(after);
    EXPECT_EQ(after[SCGlobalLight::kColor], set[SCGlobalLight::kColor]);
    EXPECT_EQ(after[SCGlobalLight::kDirection], set[SCGlobalLight::kDirection]);
    EXPECT_FALSE(job_->IsSunMoved());
}

TEST_F(ScatteringSkyPicture, SunBelowTheHorizonLightsFromTheMoonAndCountsAsMovingEveryFrame) {
    SCGlobalLight* light = MainLight(manager_);
    ASSERT_NE(light, nullptr);
    fx_.sky.sunElevation = -20.0f;
    for (int frame = 0; frame < 3; ++frame) {
        job_->BeginFrame(view_);
        EXPECT_TRUE(job_->IsSunMoved()) << frame;
        Float4 after[SCGlobalLight::kParameterCount];
        light->GetLightParameters(after);
        EXPECT_GT(after[SCGlobalLight::kDirection].y, 0.0f) << "the moon stands opposite the sun";
    }
    // A sun that stands still above the horizon moves the light once.
    fx_.sky.sunElevation = 40.0f;
    job_->BeginFrame(view_);
    EXPECT_TRUE(job_->IsSunMoved());
    job_->BeginFrame(view_);
    EXPECT_FALSE(job_->IsSunMoved());
}

TEST_F(ScatteringSkyPicture, SkyCubeShowsNoSunDiscWhereTheMapDoes) {
    // The sun on the horizon straight along +x: the centre of the cube's first face.
    fx_.sky.sunAzimuth = 90.0f;
    fx_.sky.sunElevation = 0.0f;
    job_->BeginFrame(view_);
    job_->Execute(view_);
    const std::vector<float> face = ReadHalfTarget(job_->GetSkyCube(), ScatteringSkyJob::kSkyCubeSize,
                                                   ScatteringSkyJob::kSkyCubeSize);
    ASSERT_EQ(face.size(), size_t{512} * 512 * 4);
    const size_t centre = (size_t{256} * 512 + 256) * 4;
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(std::isfinite(face[centre + c])) << c;
        EXPECT_LT(face[centre + c], 1.0e4f) << "no disc on the cube";
        EXPECT_GT(face[centre + c], 0.0f) << c;
    }
    // The same direction in the map with the real sun size does carry the disc.
    job_->SetSunDirection({1.0f, 0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f});
    SkyAtmosphereSettings bigSun = fx_.sky;
    bigSun.solarRadiusScale = 20.0f;  // a disc wider than a map texel
    ASSERT_TRUE(job_->RenderSkyMap(context_, bigSun));
    const std::vector<float> map = ReadHalfTarget(job_->GetSkyMap(), job_->GetSkyMapWidth(), job_->GetSkyMapHeight());
    ASSERT_FALSE(map.empty());
    // +x is three quarters across, the horizon half-way down.
    const uint32_t w = job_->GetSkyMapWidth();
    const size_t sunTexel = (size_t{job_->GetSkyMapHeight() / 2 - 1} * w + w * 3 / 4) * 4;
    EXPECT_GT(map[sunTexel], 1.0e4f) << "the disc outshines the sky";
}

// Nine float4 coefficients read from the job's coefficient target.
std::vector<float> ReadCoefficients(RenderManager& manager, ImplGpu::RenderingContextGpu* context,
                                    IRenderResource* target) {
    TextureDesc desc;
    desc.surfaceFormat = 13;  // RGBA 32-bit float
    desc.width = 9;
    desc.height = 1;
    desc.usage = kEngineUsageStaging;
    RefPtr<IRenderResource> staging(manager.GetRenderingDevice()->CreateTexture(desc));
    platform::gpu::MappedSubresource mapped;
    if (!staging || !context->CopyResource(staging.Get(), 0, target, 0) ||
        !context->Map(staging.Get(), 0, 0, &mapped, true)) {
        return {};
    }
    std::vector<float> values(36);
    std::memcpy(values.data(), mapped.data, values.size() * sizeof(float));
    context->Unmap(staging.Get(), 0);
    return values;
}

TEST_F(ScatteringSkyPicture, UniformCubeProjectsOntoTheConstantCoefficientOnly) {
    ASSERT_TRUE(job_->IsSetUp());
    TextureDesc desc;
    desc.dimension = kDimensionTextureCube;
    desc.surfaceFormat = kSkyPictureHalfFormat;
    desc.width = 512;
    desc.height = 512;
    desc.arraySize = 6;
    desc.mipLevels = 7;
    desc.miscFlags = kEngineMiscTextureCube | kEngineMiscGenerateMips;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RefPtr<IRenderResource> cube(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(cube);
    const float radiance[4] = {0.5f, 1.0f, 2.0f, 1.0f};
    for (uint32_t face = 0; face < 6; ++face) {
        ViewDesc view;
        view.kind = kDimensionTextureCube;
        view.surfaceFormat = kSkyPictureHalfFormat;
        view.firstSlice = face;
        view.sliceCount = 1;
        RefPtr<IRenderResource> target(manager_.GetRenderingDevice()->CreateRenderTargetView(view, cube.Get()));
        ASSERT_TRUE(target) << face;
        context_->ClearRenderTarget(target.Get(), radiance);
    }
    context_->GenerateMips(cube.Get());
    ASSERT_TRUE(job_->ProjectCubemap(context_, cube.Get(), ScatteringSkyJob::kProjectionLevel));
    const std::vector<float> sh = ReadCoefficients(manager_, context_, job_->GetCoefficientTarget());
    ASSERT_EQ(sh.size(), 36u);
    // The texels' solid angles add up to about 4 pi.
    const float fourPi = 4.0f * 3.14159265f;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(sh[c], 0.282095f * fourPi * radiance[c], 0.01f * radiance[c]) << c;
    for (int i = 1; i < 9; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(sh[i * 4 + c], 0.0f, 1e-3f) << i << " " << c;
    }
}

TEST_F(ScatteringSkyPicture, SkyCubeOfAHighSunProjectsToABlueAverage) {
    (void)DrawSkyAt(50.0f);
    const std::vector<float> sh = ReadCoefficients(manager_, context_, job_->GetCoefficientTarget());
    ASSERT_EQ(sh.size(), 36u);
    EXPECT_GT(sh[2], sh[0]) << "more blue than red in the sky's average";
    EXPECT_GT(sh[0], 0.0f);
    for (float value : sh) EXPECT_TRUE(std::isfinite(value));
}

TEST(ScatteringSkyPrefilter, AnUpdateRefreshesEveryLevelOrOnlyTheCursorsWhileCloudsAreOn) {
    struct Case {
        uint32_t cursor;
        bool clouds;
        SkyPrefilterLevels levels;
    };
    const Case cases[] = {{0, false, {0, 7}}, {4, false, {0, 7}}, {0, true, {0, 1}},
                          {6, true, {6, 7}},  {9, true, {2, 3}}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScatteringSkyJob::PrefilterLevelsFor(c.cursor, c.clouds), c.levels) << c.cursor << " " << c.clouds;
    }
}

// A prefilter that notes the (face, level) draws it is asked for; its cube is a 1 x 1 cube.
class RecordingPrefilter final : public CubemapPrefilter {
public:
    bool Initialize(RenderManagerBase& manager, uint32_t size, uint32_t levels, uint8_t format) override {
        this->size = size;
        this->levels = levels;
        this->format = format;
        TextureDesc desc;
        desc.dimension = kDimensionTextureCube;
        desc.surfaceFormat = format;
        desc.width = 1;
        desc.height = 1;
        desc.arraySize = 6;
        desc.miscFlags = kEngineMiscTextureCube;
        desc.bindFlags = kEngineBindShaderResource;
        cube.Reset(manager.GetRenderingDevice()->CreateTexture(desc));
        return cube && initializes;
    }
    bool FilterLevel(ImplGpu::RenderingContextGpu* context, uint32_t face, uint32_t level,
                     IRenderResource* source) override {
        EXPECT_NE(context, nullptr);
        sources.push_back(source);
        draws.push_back(face * 10 + level);
        return true;
    }
    [[nodiscard]] IRenderResource* GetCube() const override { return cube.Get(); }

    bool initializes = true;
    uint32_t size = 0;
    uint32_t levels = 0;
    uint8_t format = 0;
    RefPtr<IRenderResource> cube;
    std::vector<uint32_t> draws;  // face * 10 + level
    std::vector<IRenderResource*> sources;
};

class RecordingPrefilterFactory final : public CubemapPrefilterFactory {
public:
    CubemapPrefilter* CreateCubemapPrefilter() override {
        made.Reset(new RecordingPrefilter());
        made->initializes = initializes;
        made->AddRef();
        return made.Get();
    }
    bool initializes = true;
    RefPtr<RecordingPrefilter> made;
};

// The sky job set up again with a prefilter factory on the manager.
class ScatteringSkyPrefilterPicture : public ScatteringSkyPicture {
protected:
    void SetUp() override {
        ScatteringSkyPicture::SetUp();
        if (HasFatalFailure()) return;
        manager_.SetCubemapPrefilterFactory(&factory_);
        SetUpJobAgain();
    }
    void TearDown() override {
        ScatteringSkyPicture::TearDown();
        manager_.SetCubemapPrefilterFactory(nullptr);
    }
    void SetUpJobAgain() {
        PipelineSetupDesc setup;
        setup.manager = &manager_;
        job_->Setup(setup);
        ASSERT_TRUE(job_->IsSetUp());
    }
    SCIBL* Ibl() { return manager_.FindScene(nullptr)->Find<SCIBL>(); }

    RecordingPrefilterFactory factory_;
};

// An environment update without clouds prefilters every level of every face, face by face,
// from the sky cube, and the main scene's image-based lighting gets the prefiltered cube.
TEST_F(ScatteringSkyPrefilterPicture, AnEnvironmentUpdateFiltersTheSkyCubeIntoTheLightingsCube) {
    RecordingPrefilter* prefilter = factory_.made.Get();
    ASSERT_NE(prefilter, nullptr);
    ASSERT_EQ(job_->GetPrefilter(), prefilter);
    EXPECT_EQ(prefilter->size, ScatteringSkyJob::kSkyCubeSize);
    EXPECT_EQ(prefilter->levels, ScatteringSkyJob::kSkyCubeLevels);
    EXPECT_EQ(prefilter->format, kSkyPictureHalfFormat);
    EXPECT_EQ(Ibl()->GetIBLTexture(), nullptr);
    (void)DrawSkyAt(40.0f);
    std::vector<uint32_t> expected;
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t level = 0; level < 7; ++level) expected.push_back(face * 10 + level);
    }
    EXPECT_EQ(prefilter->draws, expected);
    for (IRenderResource* source : prefilter->sources) EXPECT_EQ(source, job_->GetSkyCube());
    EXPECT_EQ(Ibl()->GetIBLTexture(), prefilter->GetCube());
    EXPECT_EQ(job_->GetPrefilterCursor(), 1u);
    // The next frame reads the precomputed light back and updates once more; after it, with
    // the sun standing still, a frame of an unchanged environment filters nothing.
    for (int frame = 0; frame < 2; ++frame) {
        prefilter->draws.clear();
        job_->BeginFrame(view_);
        job_->Execute(view_);
    }
    EXPECT_TRUE(prefilter->draws.empty());
}

// While clouds are on each update refreshes one level of all six faces; the cursor at the last
// level refreshes it and wraps round to the first.
TEST_F(ScatteringSkyPrefilterPicture, WithCloudsEachUpdateRefreshesTheCursorsLevelOnly) {
    RecordingPrefilter* prefilter = factory_.made.Get();
    ASSERT_NE(prefilter, nullptr);
    SkyAtmosphereSettings clouds = fx_.sky;
    clouds.cloudEnable = true;
    for (uint32_t update = 0; update < 8; ++update) {
        const uint32_t level = update % 7;
        prefilter->draws.clear();
        ASSERT_TRUE(job_->PrefilterSkyCube(context_, clouds));
        EXPECT_EQ(prefilter->draws, (std::vector<uint32_t>{level, 10 + level, 20 + level, 30 + level, 40 + level,
                                                           50 + level}))
            << update;
        EXPECT_EQ(job_->GetPrefilterCursor(), (update + 1) % 7) << update;
    }
}

// A prefilter whose program is missing is let go: the sky still draws and the lighting's
// cube stays as it was. A job set up again, or finalised, takes its cube back from the
// lighting.
TEST_F(ScatteringSkyPrefilterPicture, WithoutAWorkingPrefilterTheLightingKeepsItsCube) {
    ASSERT_TRUE(job_->PrefilterSkyCube(context_, fx_.sky));
    ASSERT_NE(Ibl()->GetIBLTexture(), nullptr);
    job_->Finalize();
    EXPECT_EQ(Ibl()->GetIBLTexture(), nullptr) << "the finalised job's cube stays with the lighting";
    factory_.initializes = false;
    SetUpJobAgain();
    EXPECT_EQ(job_->GetPrefilter(), nullptr);
    EXPECT_FALSE(job_->PrefilterSkyCube(context_, fx_.sky));
    const std::vector<float> map = DrawSkyAt(30.0f);
    EXPECT_FALSE(map.empty());
    EXPECT_EQ(Ibl()->GetIBLTexture(), nullptr);
}

}  // namespace
