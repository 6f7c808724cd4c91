// The sky's cube handed to the image-based lighting on the GL device: the sky job draws its
// cube and the post-effect layer's GGX prefilter filters it into the cube the main scene's
// lighting reads; its texels are the sky's.
#include "engine/render/fx/ggx_cubemap_prefilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/scattering_sky_job.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/render/vadrel/frame/builtin_shader_files.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::frame_test::HalfValue;
using rk::vadrel::frame_test::GlRenderManagerTest;

constexpr uint8_t kHalfFormat = 15;
constexpr uint32_t kLevels = ScatteringSkyJob::kSkyCubeLevels;
constexpr uint32_t kUpFace = 2;

struct CubeTexel {
    float r, g, b;
};

class SkyPrefilterPicture : public GlRenderManagerTest {
protected:
    void SetUp() override {
        std::vector<const char*> shaders = frame_test::ScatteringSkyShaders();
        shaders.push_back(IBLGGXSamplingJob::kPixelShader);
        SetUpRenderManager(shaders, 32);
        if (HasFatalFailure()) return;
        manager_.SetCubemapPrefilterFactory(&factory_);
        job_.Reset(new ScatteringSkyJob(0, 0));
        PipelineSetupDesc setup;
        setup.manager = &manager_;
        job_->Setup(setup);
        ASSERT_TRUE(job_->IsSetUp());
        fx_.hasSky = true;
        fx_.sky.enable = true;
        fx_.sky.sunPosition = SkyAtmosphereSettings::kSunPositionAngle;
        fx_.sky.sunAzimuth = 90.0f;
        fx_.sky.sunElevation = 50.0f;
        view_.manager = &manager_;
        view_.fx = &fx_;
    }
    void TearDown() override {
        job_.Reset();
        manager_.SetCubemapPrefilterFactory(nullptr);
        GlRenderManagerTest::TearDown();
    }

    // The centre texel of one face's level of a half-float cube.
    CubeTexel CentreOf(IRenderResource* cube, uint32_t face, uint32_t level) {
        const uint32_t size = ScatteringSkyJob::kSkyCubeSize >> level;
        TextureDesc desc;
        desc.surfaceFormat = kHalfFormat;
        desc.width = size;
        desc.height = size;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        const uint32_t origin[3] = {0, 0, 0};
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopySubresourceRegion(staging.Get(), 0, origin, cube, face * kLevels + level, nullptr) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            ADD_FAILURE() << "cannot read face " << face << " level " << level;
            return {-1.0f, -1.0f, -1.0f};
        }
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(mapped.data) +
                                                            size_t{size / 2} * mapped.rowPitch);
        const uint16_t* texel = row + size_t{size / 2} * 4;
        const CubeTexel out{HalfValue(texel[0]), HalfValue(texel[1]), HalfValue(texel[2])};
        context_->Unmap(staging.Get(), 0);
        return out;
    }

    GgxCubemapPrefilterFactory factory_;
    RefPtr<ScatteringSkyJob> job_;
    frame_test::FxParameterValues fx_;
    RenderView view_;
};

// One frame of a high sun: the main scene's lighting reads the prefiltered cube, whose
// smoothest level straight up is the sky cube's zenith and whose roughest level is still the
// sky: lit, and bluer than it is red.
TEST_F(SkyPrefilterPicture, TheLightingsCubeIsFilledFromTheSky) {
    auto* prefilter = dynamic_cast<GgxCubemapPrefilter*>(job_->GetPrefilter());
    ASSERT_NE(prefilter, nullptr) << "the registered factory makes the sky's prefilter";
    ASSERT_NE(prefilter->GetCube(), nullptr);
    EXPECT_EQ(prefilter->GetLevelCount(), kLevels);
    SCIBL* ibl = manager_.FindScene(nullptr)->Find<SCIBL>();
    ASSERT_NE(ibl, nullptr);
    EXPECT_EQ(ibl->GetIBLTexture(), nullptr);
    job_->BeginFrame(view_);
    job_->Execute(view_);
    ASSERT_EQ(ibl->GetIBLTexture(), prefilter->GetCube());

    const CubeTexel sky = CentreOf(job_->GetSkyCube(), kUpFace, 0);
    const CubeTexel smooth = CentreOf(prefilter->GetCube(), kUpFace, 0);
    ASSERT_GT(sky.b, 0.0f) << "the sky cube is black";
    for (const auto& [filtered, source] : {std::pair{smooth.r, sky.r}, std::pair{smooth.g, sky.g},
                                           std::pair{smooth.b, sky.b}}) {
        EXPECT_GT(filtered, 0.0f);
        EXPECT_NEAR(filtered, source, 0.1f * source) << "the smoothest level is the sky itself";
    }
    const CubeTexel rough = CentreOf(prefilter->GetCube(), kUpFace, kLevels - 1);
    EXPECT_TRUE(std::isfinite(rough.r) && std::isfinite(rough.g) && std::isfinite(rough.b));
    EXPECT_GT(rough.r, 0.0f);
    EXPECT_GT(rough.b, rough.r) << "the rough sky is bluer than it is red";
}

// The prefilter refuses what it has no record for, and an empty size makes no cube.
TEST_F(SkyPrefilterPicture, APrefilterDrawsOnlyItsOwnFacesAndLevels) {
    CubemapPrefilter* prefilter = job_->GetPrefilter();
    ASSERT_NE(prefilter, nullptr);
    IRenderResource* source = job_->GetSkyCube();
    EXPECT_TRUE(prefilter->FilterLevel(context_, 5, kLevels - 1, source));
    EXPECT_FALSE(prefilter->FilterLevel(context_, 6, 0, source));
    EXPECT_FALSE(prefilter->FilterLevel(context_, 0, kLevels, source));
    EXPECT_FALSE(prefilter->FilterLevel(context_, 0, 0, nullptr));

    RefPtr<CubemapPrefilter> empty(factory_.CreateCubemapPrefilter());
    empty->Release();  // the factory's reference, now held by the RefPtr
    EXPECT_FALSE(empty->Initialize(manager_, 0, kLevels, kHalfFormat)) << "a cube of no texels";
    EXPECT_EQ(empty->GetCube(), nullptr);
    EXPECT_FALSE(empty->FilterLevel(context_, 0, 0, source));
}

}  // namespace
