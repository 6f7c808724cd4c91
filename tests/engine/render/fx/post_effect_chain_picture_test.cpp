// The post-effect chain on the GL device: a small HDR scene of coloured quads (one of them
// far brighter than white) goes through downsampling, the luminance chain, bloom and the
// combine's tone curve into the final target, which is read back and compared with a golden
// image; the exposure chain's two texels are read back as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/system/bit_and_vector.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/bloom_job.h"
#include "engine/render/fx/calc_luminance_job.h"
#include "engine/render/fx/combine_job.h"
#include "engine/render/fx/deferred_decal_job.h"
#include "engine/render/fx/occlusion_capsule_job.h"
#include "engine/render/fx/occlusion_capsule_lookup.h"
#include "engine/render/fx/pending_render_job.h"
#include "engine/render/fx/godray_job.h"
#include "engine/render/fx/post_effect_chain_builder.h"
#include "engine/render/fx/rlr_job.h"
#include "engine/render/fx/ssao_job.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kChainSize = 64;
constexpr uint16_t kHalf0 = 0x0000;
constexpr uint16_t kHalfQuarter = 0x3400;
constexpr uint16_t kHalfHalf = 0x3800;
constexpr uint16_t kHalf1 = 0x3C00;
constexpr uint16_t kHalf8 = 0x4800;
constexpr uint16_t kHalfNaN = 0x7E00;
constexpr float kNear = 1.0f;
constexpr float kFar = 100.0f;

struct ChainQuad {
    uint32_t left, top, right, bottom;
    uint16_t rgb[3];
};
// A dark grey ground, red, green and blue quads and a small quad eight times white.
constexpr ChainQuad kChainQuads[] = {
    {0, 0, 64, 64, {kHalfQuarter, kHalfQuarter, kHalfQuarter}},
    {6, 6, 26, 26, {kHalf1, kHalf0, kHalf0}},
    {38, 6, 58, 26, {kHalf0, kHalf1, kHalf0}},
    {6, 38, 26, 58, {kHalf0, kHalf0, kHalfHalf}},
    {42, 42, 50, 50, {kHalf8, kHalf8, kHalf8}},
};
// The quads' view distances for the depth of field: the ground far behind the focus, red and
// the bright quad in focus, green in front of it and blue a little behind.
constexpr float kChainDistances[] = {60.0f, 7.0f, 3.0f, 20.0f, 7.0f};
static_assert(std::size(kChainDistances) == std::size(kChainQuads));

void SetChainFocus(FxDOFParameter& dof) {
    dof.enable = true;
    dof.useFocusLookAt = false;
    dof.foregroundBokehMaxDepth = 2.0f;
    dof.foregroundBokehStartDepth = 5.0f;
    dof.backgroundBokehStartDepth = 10.0f;
    dof.backgroundBokehMaxDepth = 40.0f;
    dof.cocMaxRadius = 4.0f;
    dof.bokehRadiusScale = 1.0f;
}

void SetChainVolumeRays(FxGodrayParameter& rays) {
    rays.enable = true;
    rays.isUseShadowmap = false;
    rays.color = {0.01f, 0.009f, 0.006f, 0.0f};
    rays.density = 0.001f;
    rays.anisotropy = 0.5f;
    rays.range = 50.0f;
    rays.rayMarchingCount = 16.0f;
}

void SetChainRays(FxScreenSpaceGodrayParameter& rays) {
    rays.enable = true;
    rays.lightPos = {0.0f, 0.0f, -10.0f, 1.0f};
    rays.threshold = 0.5f;
    rays.lumMax = 8.0f;
    rays.density = 0.8f;
    rays.decay = 0.95f;
    rays.rayMarchingCount = 16.0f;
    rays.intensity = 2.0f;
}

std::string ReadChainShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class PostEffectChainPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {"simple_vs", "copy_rect", "copy_color", "downsample4", "luminance_init",
                                 "luminance_final", "adapted_luminance", "copy_luminance", "bloom_ps", "ghost_ps",
                                 "star_filter", "star_combine", "combine_ps", "fast_gauss2x2", "fast_gauss3x3",
                                 "fast_gauss4x4", "fast_gauss5x5", "fast_gauss6x6", "fast_gauss7x7", "fast_gauss8x8",
                                 "fast_gauss9x9", "fxaa_ps_low", "fxaa_ps", "fxaa_ps_high", "taa_ps",
                                 "taa_adaptive_sharp_filter", "chromatic_aberration", "vignette_alphablend",
                                 "vignette_mul", "vignette_screen", "vignette_overlay", "prev_surface_blur",
                                 "radial_blur", "camera_motion_blur", "tile_max_velocity_separable_1st_horizontal",
                                 "tile_max_velocity_separable_2nd_vertical", "tile_neighbour_max_velocity",
                                 "directional_radial_blur", "render_noise", "heat_haze", "compute_depth_blur",
                                 "downsample4_dof", "dof_blur", "combine_dof", "screen_space_godray",
                                 "screen_space_godray_dither", "screen_space_godray_off", "bilateral_weight",
                                 "godray_ps", "godray_shadow_ps", "bilateral_blur", "bilateral_upsampling",
                                 "ssao_ps", "hbao_sss_ps", "cloud_shadow", "hierarchical_z",
                                 "screen_space_reflection", "ssr_resolve", "occlusion_capsule",
                                 "tiled_occlusion_capsule",
                                 "deferred_decal_vs", "deferred_decal_ps", "smaa_edge_vs", "smaa_edge_ps",
                                 "smaa_weight_vs", "smaa_weight_ps", "smaa_blend_vs", "smaa_blend_ps"}) {
            containers_.push_back(ReadChainShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kChainSize, kChainSize, kChainSize, kChainSize));
        manager_.SetPostEffectChainBuilder(&builder_);
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
        fx_.SetupDefaults();
        // The table sizes the bloom targets from the view's set.
        manager_.GetRenderBuffers()->GetFxStack().SetBottom(&fx_);
        Record<FxBloomParameter>().renderTargetSize = FxBloomParameter::RTSIZE_ONE_FOURTH;
        ASSERT_TRUE(Table().Setup(manager_.GetRenderingDevice(), nullptr, kChainSize, kChainSize, kChainSize, kChainSize));
        view_.manager = &manager_;
        view_.fx = &fx_;
        chain_ = RefPtr<PostEffectPipelineJob>(new PostEffectPipelineJob());
        PipelineSetupDesc desc;
        desc.device = manager_.GetRenderingDevice();
        desc.renderBuffers = manager_.GetRenderBuffers();
        desc.manager = &manager_;
        chain_->Setup(desc);
        ASSERT_NE(chain_->GetInnerPipeline(), nullptr);
    }
    void TearDown() override {
        if (chain_) chain_->Finalize();
        chain_ = RefPtr<PostEffectPipelineJob>();
        SetCurrentThreadContext(nullptr);
    }

    RenderTargetTable& Table() { return manager_.GetRenderBuffers()->GetTable(); }

    void FillScene(const ChainQuad* quads, size_t count) {
        std::vector<uint16_t> texels(size_t{kChainSize} * kChainSize * 4, 0);
        for (size_t q = 0; q < count; ++q) {
            for (uint32_t y = quads[q].top; y < quads[q].bottom; ++y) {
                for (uint32_t x = quads[q].left; x < quads[q].right; ++x) {
                    uint16_t* texel = &texels[(size_t{y} * kChainSize + x) * 4];
                    texel[0] = quads[q].rgb[0];
                    texel[1] = quads[q].rgb[1];
                    texel[2] = quads[q].rgb[2];
                    texel[3] = kHalf1;
                }
            }
        }
        IRenderResource* scene = Table().Get(RenderTargetHandle(0u));
        ASSERT_NE(scene, nullptr);
        const platform::gpu::Box box{0, 0, 0, kChainSize, kChainSize, 1};
        context_->UpdateSubresource(scene, 0, &box, texels.data(), kChainSize * 8, kChainSize * kChainSize * 8);
    }

    // A bright field where `bright(x, y)` holds on a dark one, with no quad boundaries blurred.
    template <class Bright>
    void FillEdgeScene(Bright bright) {
        std::vector<uint16_t> texels(size_t{kChainSize} * kChainSize * 4, 0);
        for (uint32_t y = 0; y < kChainSize; ++y) {
            for (uint32_t x = 0; x < kChainSize; ++x) {
                uint16_t* texel = &texels[(size_t{y} * kChainSize + x) * 4];
                const uint16_t level = bright(x, y) ? kHalfHalf : kHalfQuarter;
                texel[0] = texel[1] = texel[2] = level;
                texel[3] = kHalf1;
            }
        }
        IRenderResource* scene = Table().Get(RenderTargetHandle(0u));
        ASSERT_NE(scene, nullptr);
        const platform::gpu::Box box{0, 0, 0, kChainSize, kChainSize, 1};
        context_->UpdateSubresource(scene, 0, &box, texels.data(), kChainSize * 8, kChainSize * kChainSize * 8);
    }

    // Depth target 1 from each quad's view distance (the later quads over the earlier), for a
    // camera of kNear to kFar looking down -z.
    void FillDepth(const ChainQuad* quads, const float* distances, size_t count) {
        std::vector<float> depth(size_t{kChainSize} * kChainSize, 0.0f);
        for (size_t q = 0; q < count; ++q) {
            const float d = (kNear - kNear * kFar / distances[q]) / (kNear - kFar);
            for (uint32_t y = quads[q].top; y < quads[q].bottom; ++y) {
                for (uint32_t x = quads[q].left; x < quads[q].right; ++x) depth[size_t{y} * kChainSize + x] = d;
            }
        }
        IRenderResource* target = Table().GetDepthStencil(RenderTargetHandle(1u));
        ASSERT_NE(target, nullptr);
        const platform::gpu::Box box{0, 0, 0, kChainSize, kChainSize, 1};
        context_->UpdateSubresource(target, 0, &box, depth.data(), kChainSize * 4, kChainSize * kChainSize * 4);
    }

    // A camera at the origin looking down -z, with kNear and kFar and plain matrices.
    void SetCamera() {
        FrameCamera& camera = view_.frame.cameras[0];
        for (int i = 0; i < 16; ++i) camera.view[i] = camera.projection[i] = i % 5 == 0 ? 1.0f : 0.0f;
        camera.nearDistance = kNear;
        camera.farDistance = kFar;
    }

    // The same camera with a perspective projection of reversed depth (1 at kNear, 0 at kFar).
    void SetPerspectiveCamera() {
        SetCamera();
        float* p = view_.frame.cameras[0].projection;
        std::fill(p, p + 16, 0.0f);
        p[0] = p[5] = 1.0f;
        p[10] = kNear / (kFar - kNear);
        p[11] = -1.0f;
        p[14] = kNear * kFar / (kFar - kNear);
    }

    // A main scene whose global light shines from straight ahead of the camera.
    void AddSceneLight() {
        if (manager_.FindScene(nullptr) == nullptr) {
            RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(nullptr, &manager_));
            ASSERT_TRUE(manager_.AddScene(scene.Get()));
        }
        scene_ = manager_.FindScene(nullptr);
        ASSERT_NE(scene_, nullptr);
        auto* light = scene_->Find<SCGlobalLight>();
        ASSERT_NE(light, nullptr);
        light->SetDirectionAndColor({0.0f, 0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    }

    void RunChain() {
        chain_->BeginFrame(view_);
        chain_->Execute(view_);
    }

    template <class T>
    T& Record() {
        return fx_.Find<T>()->value;
    }

    std::vector<uint8_t> ReadTexels(IRenderResource* target, uint8_t format, uint32_t width, uint32_t height,
                                    uint32_t texelBytes) {
        TextureDesc desc;
        desc.surfaceFormat = format;
        desc.width = width;
        desc.height = height;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<uint8_t> texels;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return texels;
        }
        texels.resize(size_t{width} * height * texelBytes);
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(&texels[size_t{y} * width * texelBytes],
                        static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, size_t{width} * texelBytes);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    picture_test::Image ReadFinal() {
        picture_test::Image image;
        image.texels = ReadTexels(Table().Get(RenderTargetHandle(60u)), kFormatRgba8, kChainSize, kChainSize, 4);
        image.width = kChainSize;
        image.height = kChainSize;
        return image;
    }

    // Target 13: the adapted luminance and the exposure scale.
    std::vector<float> ReadExposure() {
        const std::vector<uint8_t> bytes = ReadTexels(Table().Get(RenderTargetHandle(13u)), kFormatR16Float, 2, 1, 2);
        std::vector<float> values;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            values.push_back(qel::math::HalfToFloat(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8))));
        }
        return values;
    }

    RenderManager manager_;
    DefaultPostEffectChainBuilder builder_;
    FxParameterSet fx_;
    RenderView view_;
    RefPtr<PostEffectPipelineJob> chain_;
    RenderScene* scene_ = nullptr;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

TEST_F(PostEffectChainPicture, ChainHoldsTheEffectsInOrder) {
    std::vector<std::string> names;
    for (RenderJobBase* job : chain_->GetInnerPipeline()->GetJobs()) {
        names.emplace_back(dynamic_cast<CombineSeparateTranslucencyJob*>(job) != nullptr ? "CombineSeparateTranslucencyJob"
                                                                                          : job->GetName());
    }
    const std::vector<std::string> expected = {
        "DepthOfFieldJob", "CombineSeparateTranslucencyJob", "GodrayJob", "DownSampleJob", "CalcLuminanceJob",
        "BloomJob", "ScreenSpaceGodrayJob", "CombineJob", "ScreenBlurJob", "DirectionalRadialBlurJob",
        "HeatHazeJob", "ChromaticAberrationJob", "VignetteJob", "FXAAJob", "TAAJob", "SMAAJob"};
    EXPECT_EQ(names, expected);
}

TEST_F(PostEffectChainPicture, BloomAndToneMappingMatchTheGoldenPicture) {
    FillScene(kChainQuads, std::size(kChainQuads));
    auto& bloom = Record<FxBloomParameter>();
    bloom.enable = true;
    bloom.bloomThreshold = 1.0f;
    bloom.bloomMax = 4.0f;
    bloom.bloomScale = 1.0f;
    bloom.blurQuality = 5;
    Record<FxToneMapParameter>().tonemapType = FxToneMapParameter::TONEMAP_ACES;
    Record<FxCameraControlParameter>().manualExposure.exposureValue = 0.0f;
    RunChain();
    const picture_test::Image image = ReadFinal();
    ASSERT_EQ(image.texels.size(), size_t{kChainSize} * kChainSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FX_GOLDEN_DIR) + "/bloom_tone_mapped.png", "bloom_tone_mapped", image),
              "");
    // Bloom spills light from the bright quad onto the dark ground beside it.
    const size_t beside = (size_t{46} * kChainSize + 52) * 4;
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    ASSERT_EQ(plain.texels.size(), image.texels.size());
    EXPECT_GT(image.texels[beside], plain.texels[beside] + 4);
}

TEST_F(PostEffectChainPicture, DepthOfFieldMatchesTheGoldenPicture) {
    FillScene(kChainQuads, std::size(kChainQuads));
    FillDepth(kChainQuads, kChainDistances, std::size(kChainQuads));
    SetCamera();
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image sharp = ReadFinal();
    SetChainFocus(Record<FxDOFParameter>());
    RunChain();
    const picture_test::Image image = ReadFinal();
    ASSERT_EQ(image.texels.size(), size_t{kChainSize} * kChainSize * 4);
    ASSERT_EQ(sharp.texels.size(), image.texels.size());
    EXPECT_EQ(picture_test::MatchGolden(std::string(FX_GOLDEN_DIR) + "/depth_of_field.png", "depth_of_field", image), "");
    auto texel = [](const picture_test::Image& picture, uint32_t x, uint32_t y) {
        return picture.texels[(size_t{y} * kChainSize + x) * 4];
    };
    // The red quad lies in focus: its middle stays sharp. The far ground beside the green
    // quad takes the green's colour away from its edge only when blurred (the red channel of
    // the ground next to the red quad rises).
    EXPECT_EQ(texel(image, 16, 16), texel(sharp, 16, 16));
    EXPECT_GT(texel(image, 28, 16), texel(sharp, 28, 16));
    // The circular bokeh draws the same blur another way.
    Record<FxDOFParameter>().enableCircleDOF = true;
    RunChain();
    const picture_test::Image circle = ReadFinal();
    EXPECT_NE(circle.texels, image.texels);
    EXPECT_EQ(texel(circle, 16, 16), texel(sharp, 16, 16));
}

TEST_F(PostEffectChainPicture, ScreenSpaceGodraysStreakTheBrightQuadAwayFromTheLight) {
    FillScene(kChainQuads, std::size(kChainQuads));
    SetCamera();
    AddSceneLight();
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    SetChainRays(Record<FxScreenSpaceGodrayParameter>());
    RunChain();
    const picture_test::Image rays = ReadFinal();
    ASSERT_EQ(rays.texels.size(), plain.texels.size());
    // The light sits in the middle of the screen: the bright quad at the lower right streaks
    // away from it, over the ground beyond the quad.
    const size_t beyond = (size_t{55} * kChainSize + 55) * 4;
    EXPECT_GT(rays.texels[beyond], plain.texels[beyond] + 4);
    // Between the red and green quads only the dim ground lies on the way to the light.
    const size_t between = (size_t{2} * kChainSize + 32) * 4;
    EXPECT_EQ(rays.texels[between], plain.texels[between]);
}

// Settings that leave the rays no light to march towards or nothing to gather add nothing
// to the picture (never a broken colour).
TEST_F(PostEffectChainPicture, ScreenSpaceGodraysWithNothingToMarchAddNothing) {
    FillScene(kChainQuads, std::size(kChainQuads));
    SetCamera();
    AddSceneLight();
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    ASSERT_FALSE(plain.texels.empty());
    struct Case {
        const char* name;
        void (*set)(FxScreenSpaceGodrayParameter& rays);
        float lightZ;
    };
    const Case cases[] = {
        {"a light behind the camera", [](FxScreenSpaceGodrayParameter&) {}, 1.0f},
        {"an empty brightness range", [](FxScreenSpaceGodrayParameter& r) { r.lumMax = r.threshold; }, -1.0f},
        {"an inverted brightness range", [](FxScreenSpaceGodrayParameter& r) { r.lumMax = 0.1f; }, -1.0f},
        {"no steps", [](FxScreenSpaceGodrayParameter& r) { r.rayMarchingCount = 0.0f; }, -1.0f},
        {"less than one step", [](FxScreenSpaceGodrayParameter& r) { r.rayMarchingCount = 0.5f; }, -1.0f},
        {"steps of no number", [](FxScreenSpaceGodrayParameter& r) { r.rayMarchingCount = NAN; }, -1.0f},
        {"a light on the camera", [](FxScreenSpaceGodrayParameter& r) { r.lightPos = {0.0f, 0.0f, 0.0f, 1.0f}; },
         -1.0f},
    };
    for (const Case& c : cases) {
        scene_->Find<SCGlobalLight>()->SetDirectionAndColor({0.0f, 0.0f, c.lightZ, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
        auto& rays = Record<FxScreenSpaceGodrayParameter>();
        SetChainRays(rays);
        c.set(rays);
        RunChain();
        EXPECT_EQ(ReadFinal().texels, plain.texels) << c.name;
        rays.enable = false;
    }
}

// The march's start is shifted by the 8 x 8 dither pattern in every tile of the screen, not
// only in the first tile of each 16 x 16 block.
TEST_F(PostEffectChainPicture, ScreenSpaceGodrayDitherTilesOverTheWholeScreen) {
    FillScene(kChainQuads, std::size(kChainQuads));
    SetCamera();
    AddSceneLight();
    Record<FxBloomParameter>().enable = false;
    auto& rays = Record<FxScreenSpaceGodrayParameter>();
    SetChainRays(rays);
    rays.rayMarchingCount = 4.0f;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    rays.enableDither = true;
    RunChain();
    const picture_test::Image dithered = ReadFinal();
    ASSERT_EQ(dithered.texels.size(), plain.texels.size());
    // The rays' target is a quarter of the picture: its second 8 x 8 tile covers 32 to 63.
    bool changed = false;
    for (uint32_t y = 34; y < 62 && !changed; ++y) {
        for (uint32_t x = 36; x < 62 && !changed; ++x) {
            const size_t i = (size_t{y} * kChainSize + x) * 4;
            changed = dithered.texels[i] != plain.texels[i] || dithered.texels[i + 1] != plain.texels[i + 1];
        }
    }
    EXPECT_TRUE(changed);
}

// The volumetric rays only add light: every pixel keeps at least its colour, the far ground
// gathers more than the near quads, and with no shadow cascades the shadowed march sees the
// same light as the unshadowed one.
TEST_F(PostEffectChainPicture, VolumetricGodraysAddLightByDistance) {
    FillScene(kChainQuads, std::size(kChainQuads));
    FillDepth(kChainQuads, kChainDistances, std::size(kChainQuads));
    SetPerspectiveCamera();
    AddSceneLight();
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    auto& rays = Record<FxGodrayParameter>();
    SetChainVolumeRays(rays);
    FillScene(kChainQuads, std::size(kChainQuads));
    RunChain();
    const picture_test::Image lit = ReadFinal();
    ASSERT_EQ(lit.texels.size(), plain.texels.size());
    for (size_t i = 0; i < lit.texels.size(); ++i) ASSERT_GE(lit.texels[i], plain.texels[i]) << i;
    auto gain = [&](uint32_t x, uint32_t y) {
        const size_t i = (size_t{y} * kChainSize + x) * 4;
        return lit.texels[i] - plain.texels[i];
    };
    EXPECT_GT(gain(32, 32), gain(48, 16) + 2) << "the ground at 60 against the green quad at 3";
    // The rays are added to the scene colour: each frame starts from a fresh scene.
    FillScene(kChainQuads, std::size(kChainQuads));
    rays.isUseShadowmap = true;
    RunChain();
    EXPECT_EQ(ReadFinal().texels, lit.texels);
}

// The shadow the clouds drew into the main scene's atmosphere darkens the sun's shafts where
// it lies: a shadow of nothing but cloud takes them all away; without the clouds' texture the
// shafts stay as the cascades leave them.
TEST_F(PostEffectChainPicture, VolumetricGodraysTakeTheCloudsShadow) {
    FillScene(kChainQuads, std::size(kChainQuads));
    FillDepth(kChainQuads, kChainDistances, std::size(kChainQuads));
    SetPerspectiveCamera();
    AddSceneLight();
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    auto& rays = Record<FxGodrayParameter>();
    SetChainVolumeRays(rays);
    rays.isUseShadowmap = true;
    FxCloudParameter& cloud = Record<FxAtmosphereParameter>().cloudParam;
    cloud.enableShadow = true;
    cloud.shadowCoverage = 2000;  // the whole scene lies well inside the shadow's square
    cloud.shadowValueMin = 0.0f;
    FillScene(kChainQuads, std::size(kChainQuads));
    RunChain();
    const picture_test::Image open = ReadFinal();
    ASSERT_EQ(open.texels.size(), plain.texels.size());
    ASSERT_NE(open.texels, plain.texels) << "no clouds' texture: the shafts show";

    auto* atmosphere = scene_->Find<SCAtmosphere>();
    ASSERT_NE(atmosphere, nullptr);
    atmosphere->SetTexture(SCAtmosphere::kCloud3, manager_.GetBuiltinTexture(RenderManagerBase::kBlack));
    FillScene(kChainQuads, std::size(kChainQuads));
    RunChain();
    EXPECT_EQ(ReadFinal().texels, plain.texels) << "all in the clouds' shadow";
    // A least value of one lets the whole shaft through again.
    cloud.shadowValueMin = 1.0f;
    FillScene(kChainQuads, std::size(kChainQuads));
    RunChain();
    EXPECT_EQ(ReadFinal().texels, open.texels);
    atmosphere->SetTexture(SCAtmosphere::kCloud3, nullptr);
}

// A local light in the rays' path scatters light of its own colour into the shafts, most
// around where it stands; one whose sphere no ray reaches adds nothing.
TEST_F(PostEffectChainPicture, VolumetricGodraysScatterTheLocalLights) {
    FillScene(kChainQuads, std::size(kChainQuads));
    FillDepth(kChainQuads, kChainDistances, std::size(kChainQuads));
    SetPerspectiveCamera();
    AddSceneLight();
    Record<FxBloomParameter>().enable = false;
    auto& rays = Record<FxGodrayParameter>();
    SetChainVolumeRays(rays);
    rays.color = {0.0f, 0.0f, 0.0f, 0.0f};  // the sun scatters nothing: only the local lights show
    GodrayJob* godray = nullptr;
    for (RenderJobBase* job : chain_->GetInnerPipeline()->GetJobs()) {
        if (auto* found = dynamic_cast<GodrayJob*>(job)) godray = found;
    }
    ASSERT_NE(godray, nullptr);
    RunChain();
    const picture_test::Image plain = ReadFinal();
    ASSERT_FALSE(plain.texels.empty());

    const auto lightBuffer = [&](float x, float y, float z) {
        std::vector<float> context(4 + 16, 0.0f);
        context[0] = 1.0f;
        const float light[16] = {400.0f, 40.0f, 40.0f, 0.0f, x, y, z, 4.0f, 0, 0, 0, 0, 0, 0, 0, 0};
        std::copy(light, light + 16, &context[4]);
        BufferDesc desc;
        desc.size = static_cast<uint32_t>(context.size() * sizeof(float));
        desc.initialData = reinterpret_cast<uint64_t>(context.data());
        desc.bindFlags = kEngineBindConstantBuffer;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateConstantBuffer(desc));
    };
    // Ten units in front of the camera, on its axis; then far behind it.
    const RefPtr<IRenderResource> ahead = lightBuffer(0.0f, 0.0f, -10.0f);
    const RefPtr<IRenderResource> behind = lightBuffer(0.0f, 0.0f, 500.0f);
    ASSERT_TRUE(ahead && behind);
    godray->SetLocalLightBuffer(ahead.Get());
    FillScene(kChainQuads, std::size(kChainQuads));
    RunChain();
    const picture_test::Image lit = ReadFinal();
    ASSERT_EQ(lit.texels.size(), plain.texels.size());
    const auto at = [](const picture_test::Image& image, uint32_t x, uint32_t y, uint32_t c) {
        return static_cast<int>(image.texels[(size_t{y} * kChainSize + x) * 4 + c]);
    };
    const int centreGain = at(lit, kChainSize / 2, kChainSize / 2, 0) - at(plain, kChainSize / 2, kChainSize / 2, 0);
    EXPECT_GT(centreGain, 4) << "the light's red in the middle of the picture";
    EXPECT_GT(centreGain, at(lit, 2, 2, 0) - at(plain, 2, 2, 0)) << "less towards the corner";
    EXPECT_GE(at(lit, kChainSize / 2, kChainSize / 2, 0) - at(plain, kChainSize / 2, kChainSize / 2, 0),
              at(lit, kChainSize / 2, kChainSize / 2, 1) - at(plain, kChainSize / 2, kChainSize / 2, 1));

    godray->SetLocalLightBuffer(behind.Get());
    FillScene(kChainQuads, std::size(kChainQuads));
    RunChain();
    EXPECT_EQ(ReadFinal().texels, plain.texels);
    godray->SetLocalLightBuffer(nullptr);
}

// The morphological anti-aliasing on hard edges between a bright and a dark field: pixels
// along the edge come out mixed from both fields, every pixel away from it exactly as the
// picture without anti-aliasing shows it. A 45 degree staircase (followed as a diagonal by the
// quality preset, as one-pixel steps by the speed preset), a shallow one of four-pixel runs
// along the rows and a steep one of four-pixel runs down the columns.
TEST_F(PostEffectChainPicture, MorphologicalAntiAliasingBlendsAlongHardEdges) {
    struct Scene {
        const char* name;
        bool (*bright)(uint32_t x, uint32_t y);
        // How far from the edge a pixel may change: the distance in pixels, across the edge.
        int32_t (*distance)(uint32_t x, uint32_t y);
    };
    const Scene scenes[] = {
        {"diagonal", [](uint32_t x, uint32_t y) { return x > y; },
         [](uint32_t x, uint32_t y) { return std::abs(static_cast<int32_t>(x) - static_cast<int32_t>(y)); }},
        {"shallow", [](uint32_t x, uint32_t y) { return 4 * y < x + 64; },
         [](uint32_t x, uint32_t y) {
             return std::abs(static_cast<int32_t>(4 * y) - static_cast<int32_t>(x + 64)) / 4;
         }},
        {"steep", [](uint32_t x, uint32_t y) { return 4 * x > 192 - y; },
         [](uint32_t x, uint32_t y) {
             return std::abs(static_cast<int32_t>(4 * x) - static_cast<int32_t>(192 - y)) / 4;
         }},
    };
    Record<FxBloomParameter>().enable = false;
    for (const Scene& scene : scenes) {
        FillEdgeScene(scene.bright);
        Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_NONE;
        RunChain();
        const picture_test::Image plain = ReadFinal();
        ASSERT_FALSE(plain.texels.empty());
        // Both scenes are bright in the top right corner and dark in the bottom left.
        const uint8_t bright = plain.texels[size_t{kChainSize - 1} * 4];
        const uint8_t dark = plain.texels[size_t{kChainSize - 1} * kChainSize * 4];
        ASSERT_LT(dark, bright);
        for (auto preset : {FxSMAAParameter::PRESET_SPEED, FxSMAAParameter::PRESET_QUALITY}) {
            SCOPED_TRACE(std::string(scene.name) + (preset == FxSMAAParameter::PRESET_SPEED ? " speed" : " quality"));
            Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_SMAA;
            Record<FxSMAAParameter>().preset = preset;
            // The weights target is not cleared: what it held before must not show.
            const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
            Table().ClearTarget(RenderTargetHandle(58u), magenta);
            RunChain();
            const picture_test::Image smoothed = ReadFinal();
            ASSERT_EQ(smoothed.texels.size(), plain.texels.size());
            uint32_t mixed = 0;
            for (uint32_t y = 0; y < kChainSize; ++y) {
                for (uint32_t x = 0; x < kChainSize; ++x) {
                    const size_t i = (size_t{y} * kChainSize + x) * 4;
                    const uint8_t value = smoothed.texels[i];
                    if (scene.distance(x, y) > 1) {
                        ASSERT_EQ(value, plain.texels[i]) << x << "," << y;
                        continue;
                    }
                    EXPECT_EQ(smoothed.texels[i + 1], value) << "grey stays grey at " << x << "," << y;
                    if (value > dark && value < bright) ++mixed;
                }
            }
            EXPECT_GE(mixed, kChainSize / 2) << "mixed pixels along the edge";
            // A second frame over the first frame's weights gives the same picture.
            RunChain();
            EXPECT_EQ(ReadFinal().texels, smoothed.texels);
        }
    }
}

// The speed preset searches no further than eight pixels along an edge, the quality preset
// up to 32: on a staircase of 24-pixel runs the two weigh the edge differently.
TEST_F(PostEffectChainPicture, MorphologicalAntiAliasingPresetsSearchDifferentLengths) {
    FillEdgeScene([](uint32_t x, uint32_t y) { return 24 * y < x + 24 * 20; });
    Record<FxBloomParameter>().enable = false;
    Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_SMAA;
    Record<FxSMAAParameter>().preset = FxSMAAParameter::PRESET_SPEED;
    RunChain();
    const picture_test::Image speed = ReadFinal();
    Record<FxSMAAParameter>().preset = FxSMAAParameter::PRESET_QUALITY;
    RunChain();
    const picture_test::Image quality = ReadFinal();
    ASSERT_FALSE(speed.texels.empty());
    EXPECT_NE(speed.texels, quality.texels);
}

// The quality preset keeps real corners mostly sharp: the sides of a small square end in
// crossing edges that run on, so every weight along them keeps a quarter of what the speed
// preset (which has no corner detection) gives; the runs of a shallow staircase end in
// one-pixel steps, which are no corners, so both presets weigh them alike. Both presets
// reach every end of these short runs.
TEST_F(PostEffectChainPicture, MorphologicalAntiAliasingKeepsCornersSharp) {
    struct Case {
        const char* name;
        bool (*bright)(uint32_t x, uint32_t y);
        // The quality preset's summed weights over the speed preset's: a quarter, give or
        // take the weights' 8-bit rounding, or (but for the runs cut by the picture's border)
        // all of them.
        double leastShare;
        double mostShare;
    };
    const Case cases[] = {
        {"square", [](uint32_t x, uint32_t y) { return x >= 20 && x < 26 && y >= 20 && y < 26; }, 0.2, 0.35},
        {"staircase", [](uint32_t x, uint32_t y) { return 4 * y < x + 64; }, 0.9, 1.05},
    };
    Record<FxBloomParameter>().enable = false;
    Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_SMAA;
    const auto weights = [&](FxSMAAParameter::Preset preset, picture_test::Image* picture) {
        Record<FxSMAAParameter>().preset = preset;
        RunChain();
        *picture = ReadFinal();
        return ReadTexels(Table().Get(RenderTargetHandle(58u)), kFormatRgba8, kChainSize, kChainSize, 4);
    };
    const auto sum = [](const std::vector<uint8_t>& texels) {
        double total = 0.0;
        for (uint8_t t : texels) total += t;
        return total;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillEdgeScene(c.bright);
        picture_test::Image speedPicture;
        picture_test::Image qualityPicture;
        const std::vector<uint8_t> speed = weights(FxSMAAParameter::PRESET_SPEED, &speedPicture);
        const std::vector<uint8_t> quality = weights(FxSMAAParameter::PRESET_QUALITY, &qualityPicture);
        ASSERT_EQ(speed.size(), size_t{kChainSize} * kChainSize * 4);
        ASSERT_EQ(quality.size(), speed.size());
        ASSERT_GT(sum(speed), 255.0) << "the edges are blended at all";
        EXPECT_GE(sum(quality) / sum(speed), c.leastShare);
        EXPECT_LE(sum(quality) / sum(speed), c.mostShare);
    }
    // The square's top left pixel: its colour moves less towards the dark field around it
    // than without corner detection.
    FillEdgeScene(cases[0].bright);
    Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_NONE;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    Record<FxAntiAliasing>().aaType = FxAntiAliasing::AATYPE_SMAA;
    picture_test::Image speed;
    picture_test::Image quality;
    (void)weights(FxSMAAParameter::PRESET_SPEED, &speed);
    (void)weights(FxSMAAParameter::PRESET_QUALITY, &quality);
    const size_t corner = (size_t{20} * kChainSize + 20) * 4;
    ASSERT_FALSE(plain.texels.empty());
    const int speedChange = std::abs(speed.texels[corner] - plain.texels[corner]);
    const int qualityChange = std::abs(quality.texels[corner] - plain.texels[corner]);
    EXPECT_GT(speedChange, 0);
    EXPECT_LT(qualityChange, speedChange);
}

// Each effect switched off, with every other setting of its record far from the defaults,
// leaves the picture as the chain draws it without the effect.
TEST_F(PostEffectChainPicture, AnEffectSwitchedOffLeavesThePictureAsWithoutIt) {
    FillScene(kChainQuads, std::size(kChainQuads));
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    ASSERT_FALSE(plain.texels.empty());
    struct Case {
        const char* name;
        void (*set)(FxParameterSet& fx);
    };
    const Case cases[] = {
        {"bloom", [](FxParameterSet& fx) {
             auto& b = fx.Find<FxBloomParameter>()->value;
             b.glareType = FxBloomParameter::GLARE_CINECAM_ANAMORPHIC;
             b.ghostCount = 8;
             b.ghostScale = 3.0f;
             b.bloomThreshold = 0.0f;
         }},
        {"bloom with an empty threshold range", [](FxParameterSet& fx) {
             auto& b = fx.Find<FxBloomParameter>()->value;
             b.enable = true;
             b.bloomThreshold = 2.0f;
             b.bloomMax = 2.0f;
         }},
        {"screen blur", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxScreenBlurParameter>()->value;
             p.blurType = FxScreenBlurParameter::BLURTYPE_RADIAL;
             p.blurPower = 10.0f;
         }},
        {"camera motion blur on a still clock", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxScreenBlurParameter>()->value;
             p.enable = true;
             p.blurType = FxScreenBlurParameter::BLURTYPE_CAMERA;
         }},
        {"screen blur of no known type", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxScreenBlurParameter>()->value;
             p.enable = true;
             p.blurType = static_cast<FxScreenBlurParameter::BlurType>(7);
         }},
        {"directional radial blur", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxDirectionalRadialBlurParameter>()->value;
             p.blurPowerMin = 5.0f;
             p.blurPowerMax = 5.0f;
         }},
        {"directional radial blur without taps", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxDirectionalRadialBlurParameter>()->value;
             p.enable = true;
             p.sampleNum = 0;
         }},
        {"heat haze", [](FxParameterSet& fx) { fx.Find<FxHeatHazeParameter>()->value.scale = 1.0f; }},
        {"chromatic aberration", [](FxParameterSet& fx) {
             fx.Find<FxChromaticAberrationParameter>()->value.offsetR = 0.5f;
         }},
        {"vignette", [](FxParameterSet& fx) {
             auto& v = fx.Find<FxVignetteParameter>()->value;
             v.opacity = 1.0f;
             v.penumbraScale = -0.9f;
         }},
        {"vignette of no known blend mode", [](FxParameterSet& fx) {
             auto& v = fx.Find<FxVignetteParameter>()->value;
             v.enable = true;
             v.blendMode = static_cast<FxVignetteParameter::BlendMode>(9);
             v.penumbraScale = -0.9f;
         }},
        {"vignette faded out by depth", [](FxParameterSet& fx) {
             fx.Find<FxDOFParameter>()->value.enable = true;
             auto& v = fx.Find<FxVignetteParameter>()->value;
             v.enable = true;
             v.penumbraScale = -0.9f;
             v.depth.enable = true;
             v.depth.minOpacityScale = 0.0f;
             v.depth.maxOpacityScale = 0.0f;
         }},
        {"depth of field", [](FxParameterSet& fx) {
             auto& dof = fx.Find<FxDOFParameter>()->value;
             SetChainFocus(dof);
             dof.enable = false;
             dof.enableCircleDOF = true;
         }},
        {"depth of field without the camera's depth range", [](FxParameterSet& fx) {
             SetChainFocus(fx.Find<FxDOFParameter>()->value);
         }},
        {"god rays", [](FxParameterSet& fx) {
             auto& rays = fx.Find<FxGodrayParameter>()->value;
             SetChainVolumeRays(rays);
             rays.enable = false;
         }},
        // The fixture's camera has no matrices to place the rays with.
        {"god rays without a camera", [](FxParameterSet& fx) { SetChainVolumeRays(fx.Find<FxGodrayParameter>()->value); }},
        {"screen-space god rays", [](FxParameterSet& fx) {
             auto& rays = fx.Find<FxScreenSpaceGodrayParameter>()->value;
             SetChainRays(rays);
             rays.enable = false;
             rays.enableDither = true;
         }},
        // No scene light has been seen: the light faces nowhere.
        {"screen-space god rays without a scene light", [](FxParameterSet& fx) {
             SetChainRays(fx.Find<FxScreenSpaceGodrayParameter>()->value);
         }},
        {"anti-aliasing", [](FxParameterSet& fx) {
             fx.Find<FxFXAAParameter>()->value.qualityType = FxFXAAParameter::QUALITY_HIGH;
             fx.Find<FxTAAParameter>()->value.sharpnessPower = 4.0f;
         }},
    };
    for (const Case& c : cases) {
        FxParameterSet fresh;
        fresh.SetupDefaults();
        fresh.Find<FxBloomParameter>()->value.enable = false;
        fresh.Find<FxBloomParameter>()->value.renderTargetSize = FxBloomParameter::RTSIZE_ONE_FOURTH;
        c.set(fresh);
        view_.fx = &fresh;
        RunChain();
        EXPECT_EQ(ReadFinal().texels, plain.texels) << c.name;
    }
    view_.fx = &fx_;
}

// Each effect switched on changes the picture.
TEST_F(PostEffectChainPicture, AnEffectSwitchedOnChangesThePicture) {
    FillScene(kChainQuads, std::size(kChainQuads));
    Record<FxBloomParameter>().enable = false;
    RunChain();
    const picture_test::Image plain = ReadFinal();
    ASSERT_FALSE(plain.texels.empty());
    struct Case {
        const char* name;
        void (*set)(FxParameterSet& fx);
    };
    const Case cases[] = {
        {"radial blur", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxScreenBlurParameter>()->value;
             p.enable = true;
             p.blurType = FxScreenBlurParameter::BLURTYPE_RADIAL;
             p.blurPower = 4.0f;
             p.focusRange = 0.0f;
             p.sampleNum = 10;
         }},
        {"afterimage", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxScreenBlurParameter>()->value;
             p.enable = true;
             p.blurPower = 8.0f;
             p.focusRange = 0.0f;
         }},
        // The directional blur draws on the anti-aliasing's input.
        {"directional radial blur", [](FxParameterSet& fx) {
             fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_FXAA;
             auto& p = fx.Find<FxDirectionalRadialBlurParameter>()->value;
             p.enable = true;
             p.center = {0.5f, 0.5f, 0.0f, 0.0f};
             p.direction = {1.0f, 0.0f, 0.0f, 0.0f};
             p.focusRange = 0.0f;
             p.blurPowerMin = 3.0f;
             p.blurPowerMax = 3.0f;
         }},
        {"chromatic aberration", [](FxParameterSet& fx) {
             auto& p = fx.Find<FxChromaticAberrationParameter>()->value;
             p.enable = true;
             p.offsetR = -0.2f;
             p.offsetB = 0.2f;
             p.curve = 0.0f;
         }},
        {"vignette", [](FxParameterSet& fx) {
             auto& v = fx.Find<FxVignetteParameter>()->value;
             v.enable = true;
             v.penumbraScale = -0.9f;
         }},
        {"vignette overlay", [](FxParameterSet& fx) {
             auto& v = fx.Find<FxVignetteParameter>()->value;
             v.enable = true;
             v.blendMode = FxVignetteParameter::BLEND_MODE_OVERLAY;
             v.color = {1.0f, 1.0f, 0.0f, 1.0f};
             v.penumbraScale = -0.9f;
         }},
        {"depth of field", [](FxParameterSet& fx) { SetChainFocus(fx.Find<FxDOFParameter>()->value); }},
        {"screen-space god rays", [](FxParameterSet& fx) {
             SetChainRays(fx.Find<FxScreenSpaceGodrayParameter>()->value);
         }},
        {"FXAA", [](FxParameterSet& fx) { fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_FXAA; }},
        // Not a camera cut (the camera stands still): the resolve is sharpened.
        {"TAA", [](FxParameterSet& fx) { fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_TAA; }},
    };
    FillDepth(kChainQuads, kChainDistances, std::size(kChainQuads));
    SetCamera();
    AddSceneLight();
    RunChain();
    const picture_test::Image withCamera = ReadFinal();
    ASSERT_EQ(withCamera.texels, plain.texels) << "the camera alone changes nothing";
    for (const Case& c : cases) {
        FxParameterSet fresh;
        fresh.SetupDefaults();
        fresh.Find<FxBloomParameter>()->value.enable = false;
        fresh.Find<FxBloomParameter>()->value.renderTargetSize = FxBloomParameter::RTSIZE_ONE_FOURTH;
        c.set(fresh);
        view_.fx = &fresh;
        RunChain();
        EXPECT_NE(ReadFinal().texels, plain.texels) << c.name;
    }
    view_.fx = &fx_;
}

TEST_F(PostEffectChainPicture, AutomaticExposureAdaptsFromTheMeasuredLuminance) {
    const ChainQuad grey[] = {{0, 0, 64, 64, {kHalfHalf, kHalfHalf, kHalfHalf}}};
    FillScene(grey, 1);
    auto& camera = Record<FxCameraControlParameter>();
    camera.exposureType = FxCameraControlParameter::EXPOSURE_AUTO;
    camera.autoExposure.middleGray = 0.5f;
    camera.autoExposure.adaptedRatio = 0.5f;
    RunChain();
    std::vector<float> exposure = ReadExposure();
    ASSERT_EQ(exposure.size(), 2u);
    EXPECT_NEAR(exposure[0], 0.5f, 0.005f) << "the first frame takes the measure whole";
    EXPECT_NEAR(exposure[1], 2.0f * exposure[0] / 0.500001f, 0.005f);

    const ChainQuad brighter[] = {{0, 0, 64, 64, {kHalf1, kHalf1, kHalf1}}};
    FillScene(brighter, 1);
    RunChain();
    exposure = ReadExposure();
    EXPECT_NEAR(exposure[0], 0.75f, 0.01f) << "half way from 0.5 towards 1.0";
    RunChain();
    EXPECT_NEAR(ReadExposure()[0], 0.875f, 0.01f);

    // Switching the measure off keeps the stored value.
    Record<FxToneMapParameter>().updateLuminance = false;
    FillScene(grey, 1);
    RunChain();
    EXPECT_NEAR(ReadExposure()[0], 0.875f, 0.01f);
}

TEST_F(PostEffectChainPicture, BrokenSceneTexelsCountAsTheMinimumLuminance) {
    const ChainQuad broken[] = {{0, 0, 64, 64, {kHalfNaN, kHalfNaN, kHalfNaN}}};
    FillScene(broken, 1);
    auto& camera = Record<FxCameraControlParameter>();
    camera.exposureType = FxCameraControlParameter::EXPOSURE_AUTO;
    camera.autoExposure.adaptedRatio = 0.0f;
    camera.autoExposure.lumMin = 0.25f;
    RunChain();
    const std::vector<float> exposure = ReadExposure();
    ASSERT_EQ(exposure.size(), 2u);
    EXPECT_TRUE(std::isfinite(exposure[0]) && std::isfinite(exposure[1]));
    EXPECT_NEAR(exposure[0], 0.25f, 0.005f);
}

// The chain before deferred lighting: the occlusion producers draw into colour 31 in turn
// and the frame's blur step turns it into colour 33, which the lighting reads.
class PreDeferredChainPicture : public PostEffectChainPicture {
protected:
    void SetUp() override {
        PostEffectChainPicture::SetUp();
        if (HasFatalFailure()) return;
        deferred_ = RefPtr<DefaultDeferredRenderJob>(new DefaultDeferredRenderJob(0));
        PipelineSetupDesc desc;
        desc.device = manager_.GetRenderingDevice();
        desc.renderBuffers = manager_.GetRenderBuffers();
        desc.manager = &manager_;
        deferred_->Setup(desc);
    }
    void TearDown() override {
        if (deferred_) deferred_->Finalize();
        deferred_ = RefPtr<DefaultDeferredRenderJob>();
        PostEffectChainPicture::TearDown();
    }

    PostEffectPipeline* PreDeferred() {
        for (RenderJobBase* job : deferred_->GetDeferredPipeline()->GetJobs()) {
            auto* wrapper = dynamic_cast<DeferredWrapperJob*>(job);
            if (wrapper != nullptr && std::string(wrapper->GetName()) == "DefaultPreDeferredPostEffectJob") {
                return wrapper->GetInnerPipeline();
            }
        }
        return nullptr;
    }

    // Normals facing the camera in colour 52 and a box nearer than the floor in depth 1.
    void FillSurfaces() {
        std::vector<uint16_t> normals(size_t{kChainSize} * kChainSize * 4);
        for (size_t i = 0; i < normals.size(); i += 4) {
            normals[i] = kHalfHalf;
            normals[i + 1] = kHalf1;
            normals[i + 2] = kHalf0;
            normals[i + 3] = kHalf1;
        }
        IRenderResource* target = Table().Get(RenderTargetHandle(52u));
        ASSERT_NE(target, nullptr);
        const platform::gpu::Box box{0, 0, 0, kChainSize, kChainSize, 1};
        context_->UpdateSubresource(target, 0, &box, normals.data(), kChainSize * 8, kChainSize * kChainSize * 8);
        const ChainQuad surfaces[] = {{0, 0, 64, 64, {}}, {24, 24, 40, 40, {}}};
        const float distances[] = {10.0f, 9.0f};
        FillDepth(surfaces, distances, 2);
    }

    // The surfaces filled, the camera set and the scene's light added: the stage the capsules
    // are placed on; the scene's capsules.
    SCOcclusionCapsule* CapsuleStage() {
        FillSurfaces();
        SetPerspectiveCamera();
        AddSceneLight();
        return scene_->Find<SCOcclusionCapsule>();
    }
    // An upright capsule of `radii` at `centre`, seen by the view.
    static void PlaceCapsule(OcclusionCapsule& capsule, const float (&centre)[3], const float (&radii)[3]) {
        capsule.centre = {centre[0], centre[1], centre[2], 0.0f};
        capsule.radii = {radii[0], radii[1], radii[2], 0.0f};
        for (int k = 0; k < 4; ++k) capsule.orientation[k][k] = 1.0f;
        capsule.viewMask = 1;
    }
    OcclusionCapsuleJob* CapsuleJob() {
        OcclusionCapsuleJob* found = nullptr;
        for (RenderJobBase* job : PreDeferred()->GetJobs()) {
            if (auto* capsuleJob = dynamic_cast<OcclusionCapsuleJob*>(job)) found = capsuleJob;
        }
        return found;
    }

    // A frame of the deferred job: the view's occlusion flag starts clear.
    void RunDeferred() {
        view_.optionBits = 0;
        deferred_->BeginFrame(view_);
        deferred_->Execute(view_);
    }

    std::vector<uint8_t> ReadOcclusion(uint32_t slot) {
        const TargetSize size = Table().GetSize(RenderTargetHandle(slot));
        occlusionSize_ = size;
        return ReadTexels(Table().Get(RenderTargetHandle(slot)), kFormatRgba8, size.width, size.height, 4);
    }

    uint8_t Red(const std::vector<uint8_t>& texels, uint32_t x, uint32_t y) const {
        return texels[(size_t{y} * occlusionSize_.width + x) * 4];
    }

    RefPtr<DefaultDeferredRenderJob> deferred_;
    TargetSize occlusionSize_;
};

TEST_F(PreDeferredChainPicture, ChainHoldsTheProducersTheBlurAndThePyramidInOrder) {
    PostEffectPipeline* chain = PreDeferred();
    ASSERT_NE(chain, nullptr);
    std::vector<std::string> names;
    for (RenderJobBase* job : chain->GetJobs()) {
        names.emplace_back(dynamic_cast<PostEffectJob*>(job) != nullptr || dynamic_cast<PendingRenderJob*>(job) != nullptr
                               ? job->GetName()
                               : "blur");
    }
    const std::vector<std::string> expected = {"DeferredDecalJob", "SSAOJob", "OcclusionCapsuleJob", "CloudShadowJob",
                                               "blur", "HiZJob", "RLRJob"};
    EXPECT_EQ(names, expected);
}

TEST_F(PreDeferredChainPicture, AmbientOcclusionDarkensTheFloorBesideTheBox) {
    FillSurfaces();
    SetPerspectiveCamera();
    RunDeferred();
    const std::vector<uint8_t> untouched = ReadOcclusion(33);
    ASSERT_FALSE(untouched.empty());
    EXPECT_EQ(Red(untouched, 2, 2), 255) << "no producer: the blurred occlusion stays white";
    EXPECT_EQ(Red(untouched, 13, 16), 255);

    auto& ssao = Record<FxSSAOParameter>();
    ssao.enable = true;
    ssao.blurStep = FxSSAOParameter::None;
    ssao.ssaoParam.radius = 400.0f;
    ssao.ssaoParam.occlusionDistance = 2.0f;
    ssao.ssaoParam.fadeoutDistance = 1000.0f;
    ssao.ssaoParam.fadeoutRadius = 1000.0f;
    RunDeferred();
    const std::vector<uint8_t> occluded = ReadOcclusion(33);
    ASSERT_EQ(occluded.size(), untouched.size());
    // The box covers 12 to 20 of the half-size target: the floor just outside its edge lies
    // in its shadow, the open floor and the box's own top do not.
    EXPECT_LT(Red(occluded, 11, 16), 250);
    EXPECT_EQ(Red(occluded, 2, 2), 255);
    EXPECT_EQ(Red(occluded, 16, 16), 255);
    // Only the red channel holds the occlusion.
    EXPECT_EQ(occluded[(size_t{16} * occlusionSize_.width + 11) * 4 + 1], 255);
}

// Settings that leave the occlusion nothing to measure with draw none (white), never a
// broken value.
TEST_F(PreDeferredChainPicture, OcclusionWithNothingToMeasureIsNone) {
    FillSurfaces();
    struct Case {
        const char* name;
        bool camera;
        float radius;
        FxSSAOParameter::SSAOType type;
    };
    const Case cases[] = {
        {"no camera", false, 400.0f, FxSSAOParameter::SSAO},
        {"no camera, horizon", false, 400.0f, FxSSAOParameter::HBAO},
        {"no radius", true, 0.0f, FxSSAOParameter::SSAO},
    };
    for (const Case& c : cases) {
        view_.frame.cameras[0] = FrameCamera{};
        if (c.camera) SetPerspectiveCamera();
        auto& ssao = Record<FxSSAOParameter>();
        ssao.enable = true;
        ssao.postType = c.type;
        ssao.blurStep = FxSSAOParameter::None;
        ssao.ssaoParam.radius = c.radius;
        RunDeferred();
        const std::vector<uint8_t> texels = ReadOcclusion(33);
        ASSERT_FALSE(texels.empty());
        for (size_t i = 0; i < texels.size(); i += 4) ASSERT_EQ(texels[i], 255) << c.name << " " << i / 4;
    }
}

// The horizon search darkens the floor where the box rises over its tangent plane; the
// contact shadows alone, with the light straight behind the camera, find nothing in front.
TEST_F(PreDeferredChainPicture, HorizonOcclusionDarkensTheFloorBesideTheBox) {
    FillSurfaces();
    SetPerspectiveCamera();
    AddSceneLight();
    scene_->Find<SCGlobalLight>()->SetDirectionAndColor({0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    struct Case {
        FxSSAOParameter::SSAOType type;
        bool darkened;
    };
    const Case cases[] = {{FxSSAOParameter::HBAO, true}, {FxSSAOParameter::HBAO_SSS, true}, {FxSSAOParameter::SSS, false}};
    for (const Case& c : cases) {
        auto& ssao = Record<FxSSAOParameter>();
        ssao.enable = true;
        ssao.postType = c.type;
        ssao.blurStep = FxSSAOParameter::None;
        ssao.hbaoParam.hbaoRadius = 2.0f;
        ssao.hbaoParam.hbaoBias = 0.1f;
        ssao.hbaoParam.hbaoFalloff = 0.2f;
        RunDeferred();
        const std::vector<uint8_t> occluded = ReadOcclusion(33);
        ASSERT_FALSE(occluded.empty());
        EXPECT_EQ(Red(occluded, 11, 16) < 250, c.darkened) << static_cast<int>(c.type);
        EXPECT_EQ(Red(occluded, 2, 2), 255) << static_cast<int>(c.type);
        EXPECT_EQ(Red(occluded, 16, 16), 255) << static_cast<int>(c.type);
    }
}

// A mirror floor in front of a red wall: the camera looks along the floor, one unit above
// it, at a wall ten units away. The floor reflects the wall; the rough wall reflects nothing.
TEST_F(PreDeferredChainPicture, AMirrorFloorReflectsTheWall) {
    std::vector<float> depth(size_t{kChainSize} * kChainSize);
    std::vector<uint16_t> normals(depth.size() * 4), colour(depth.size() * 4);
    std::vector<uint8_t> surface(depth.size() * 4, 0);
    constexpr float kWall = 10.0f;
    for (uint32_t y = 0; y < kChainSize; ++y) {
        const float ndcY = 1.0f - (static_cast<float>(y) + 0.5f) / kChainSize * 2.0f;
        const bool floor = ndcY < 0.0f && 1.0f / -ndcY < kWall;
        const float distance = floor ? 1.0f / -ndcY : kWall;
        for (uint32_t x = 0; x < kChainSize; ++x) {
            const size_t i = size_t{y} * kChainSize + x;
            depth[i] = (kNear - kNear * kFar / distance) / (kNear - kFar);
            const uint16_t n[4] = {kHalfHalf, floor ? kHalfHalf : kHalf1, kHalf0, kHalf0};
            const uint16_t c[4] = {floor ? kHalfQuarter : kHalf1, floor ? kHalfQuarter : kHalf0,
                                   floor ? kHalfQuarter : kHalf0, kHalf1};
            std::copy(n, n + 4, &normals[i * 4]);
            std::copy(c, c + 4, &colour[i * 4]);
            surface[i * 4] = floor ? 0 : 255;  // roughness
        }
    }
    const platform::gpu::Box box{0, 0, 0, kChainSize, kChainSize, 1};
    context_->UpdateSubresource(Table().GetDepthStencil(RenderTargetHandle(1u)), 0, &box, depth.data(), kChainSize * 4,
                                kChainSize * kChainSize * 4);
    context_->UpdateSubresource(Table().Get(RenderTargetHandle(52u)), 0, &box, normals.data(), kChainSize * 8,
                                kChainSize * kChainSize * 8);
    context_->UpdateSubresource(Table().Get(RenderTargetHandle(54u)), 0, &box, surface.data(), kChainSize * 4,
                                kChainSize * kChainSize * 4);
    context_->UpdateSubresource(Table().Get(RenderTargetHandle(0u)), 0, &box, colour.data(), kChainSize * 8,
                                kChainSize * kChainSize * 8);
    SetPerspectiveCamera();
    AddSceneLight();
    auto& rlr = Record<FxRLRParameter>();
    rlr.enable = true;
    rlr.maxRoughness = 0.5f;
    rlr.resolveReproj = 0.0f;
    RunDeferred();
    const std::vector<uint8_t> bytes =
        ReadTexels(Table().Get(RenderTargetHandle(47u)), kFormatRgba16Float, kChainSize, kChainSize, 8);
    ASSERT_EQ(bytes.size(), size_t{kChainSize} * kChainSize * 8);
    auto channel = [&](uint32_t x, uint32_t y, uint32_t c) {
        const size_t i = (size_t{y} * kChainSize + x) * 8 + c * 2;
        return qel::math::HalfToFloat(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
    };
    // From the floor just before the wall to the floor at the camera's feet, every reflected
    // ray meets the wall, however far it runs over the floor first.
    for (uint32_t y = 36; y <= 60; y += 4) {
        EXPECT_GT(channel(32, y, 3), 0.5f) << "the hit's weight, row " << y;
        EXPECT_GT(channel(32, y, 0), channel(32, y, 1) + 0.3f) << "red from the wall, row " << y;
    }
    // The wall is too rough to trace: no weight.
    EXPECT_EQ(channel(32, 10, 3), 0.0f);
    RLRJob* job = nullptr;
    for (RenderJobBase* j : PreDeferred()->GetJobs()) {
        if (auto* rlrJob = dynamic_cast<RLRJob*>(j)) job = rlrJob;
    }
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetDrawnLevels(), 5u) << "five blurrier levels below the reflections";
}

// Reflections switched off, or with no camera to trace with, keep what colour 47 held.
TEST_F(PreDeferredChainPicture, ReflectionsThatCannotTraceKeepTheLastOnes) {
    FillSurfaces();
    AddSceneLight();
    struct Case {
        const char* name;
        bool enable;
        bool camera;
    };
    const Case cases[] = {{"switched off", false, true}, {"no camera", true, false}};
    for (const Case& c : cases) {
        const float kept[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        Table().ClearTarget(RenderTargetHandle(47u), kept);
        view_.frame.cameras[0] = FrameCamera{};
        if (c.camera) SetPerspectiveCamera();
        Record<FxRLRParameter>().enable = c.enable;
        RunDeferred();
        const std::vector<uint8_t> bytes =
            ReadTexels(Table().Get(RenderTargetHandle(47u)), kFormatRgba16Float, kChainSize, kChainSize, 8);
        ASSERT_FALSE(bytes.empty());
        for (size_t i = 0; i < bytes.size(); i += 8) {
            ASSERT_EQ(qel::math::HalfToFloat(static_cast<uint16_t>(bytes[i + 2] | (bytes[i + 3] << 8))), 0.5f) << c.name << i / 8;
        }
    }
}

// A capsule hovering in front of the box's face darkens the face beneath it and nothing far
// from it; sixty capsules take two draws.
TEST_F(PreDeferredChainPicture, CapsulesDarkenTheSurfaceBeneathThem) {
    SCOcclusionCapsule* capsules = CapsuleStage();
    ASSERT_NE(capsules, nullptr);
    OcclusionCapsule& capsule = *capsules->GetCapsule(0);
    PlaceCapsule(capsule, {0.0f, 0.0f, -8.0f}, {0.5f, 0.5f, 0.5f});
    auto& p = Record<FxOcclusionCapsuleParameter>();
    p.enable = true;
    p.cullingDistance = 5.0f;
    Record<FxSSAOParameter>().blurStep = FxSSAOParameter::None;
    RunDeferred();
    const std::vector<uint8_t> occluded = ReadOcclusion(33);
    ASSERT_FALSE(occluded.empty());
    EXPECT_LT(Red(occluded, 16, 16), 240) << "the box's face right beneath the capsule";
    EXPECT_EQ(Red(occluded, 1, 1), 255) << "the floor's corner, beyond the reach";
    OcclusionCapsuleJob* job = CapsuleJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetDrawCount(), 1u);
    for (uint32_t i = 1; i < 60; ++i) *capsules->GetCapsule(i) = capsule;
    RunDeferred();
    EXPECT_EQ(job->GetDrawCount(), 2u);
    EXPECT_LT(Red(ReadOcclusion(33), 16, 16), Red(occluded, 16, 16)) << "sixty capsules darken more than one";
}

// The tiled compute variant (culling type 1) writes colour 31 as the pixel pass (type 0)
// draws it: the same ambient, specular and shadow terms wherever a capsule reaches, the
// tiles' culling dropping no capsule a pixel needs (capsules of short reach spread over the
// picture), the second batch of 53 capsules multiplied onto the first, and the capsules
// multiplied onto the ambient occlusion drawn before them.
TEST_F(PreDeferredChainPicture, TheTiledCapsulesDrawWhatThePixelPassDraws) {
    struct Case {
        const char* name;
        uint32_t capsules;
        float reach;
        bool afterAmbientOcclusion;
        uint32_t draws;
    };
    const Case cases[] = {
        {"one capsule", 1, 5.0f, false, 1},
        {"capsules of short reach", 4, 1.5f, false, 1},
        {"two batches", 53, 1.5f, false, 2},
        {"after the ambient occlusion", 4, 1.5f, true, 1},
    };
    // Over the box's face and around the floor; the rest repeat them.
    const float places[4][3] = {{0.0f, 0.0f, -8.0f}, {-3.5f, -3.0f, -9.0f}, {3.0f, 3.5f, -9.2f}, {4.0f, -2.0f, -8.8f}};
    SCOcclusionCapsule* capsules = CapsuleStage();
    ASSERT_NE(capsules, nullptr);
    OcclusionCapsuleJob* job = CapsuleJob();
    ASSERT_NE(job, nullptr);
    auto& p = Record<FxOcclusionCapsuleParameter>();
    p.enable = true;
    p.enableShadow = true;
    p.enableSpecularOcclusion = true;
    // The scene's light shines from behind the surfaces; a light beside the camera throws
    // the capsules' shadows onto them.
    p.enableManualLight = true;
    p.manualLightCount = 1;
    p.manualLightPos[0] = {0.5f, 0.5f, -1.0f, 0.0f};
    auto& ssao = Record<FxSSAOParameter>();
    ssao.blurStep = FxSSAOParameter::None;
    ssao.ssaoParam.radius = 400.0f;
    ssao.ssaoParam.occlusionDistance = 2.0f;
    ssao.ssaoParam.fadeoutDistance = 1000.0f;
    ssao.ssaoParam.fadeoutRadius = 1000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t i = 0; i < SCOcclusionCapsule::kCapsuleCount; ++i) *capsules->GetCapsule(i) = OcclusionCapsule{};
        for (uint32_t i = 0; i < c.capsules; ++i) {
            PlaceCapsule(*capsules->GetCapsule(i), places[i % 4], {0.6f, 0.4f, 0.5f});
        }
        p.cullingDistance = c.reach;
        ssao.enable = c.afterAmbientOcclusion;
        std::vector<uint8_t> pictures[2];
        for (const auto type : {FxOcclusionCapsuleParameter::OCCLUSION_CAPSULE_CULLING_TYPE_NONE,
                                FxOcclusionCapsuleParameter::OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE}) {
            p.cullingType = type;
            const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
            Table().ClearTarget(RenderTargetHandle(31u), magenta);
            RunDeferred();
            EXPECT_EQ(job->GetDrawCount(), c.draws) << int{type};
            pictures[type] = ReadOcclusion(31);
        }
        const std::vector<uint8_t>& pixel = pictures[0];
        const std::vector<uint8_t>& tiled = pictures[1];
        ASSERT_FALSE(pixel.empty());
        ASSERT_EQ(tiled.size(), pixel.size());
        uint32_t darkened[3] = {};
        for (size_t i = 0; i < pixel.size(); ++i) {
            ASSERT_NEAR(tiled[i], pixel[i], 1) << "texel " << i / 4 % occlusionSize_.width << ", "
                                               << i / 4 / occlusionSize_.width << " channel " << i % 4;
            if (i % 4 < 3 && pixel[i] < 250) ++darkened[i % 4];
        }
        for (uint32_t channel = 0; channel < 3; ++channel) EXPECT_GT(darkened[channel], 0u) << "channel " << channel;
    }
    // A culling type past the known ones draws nothing.
    p.cullingType = static_cast<FxOcclusionCapsuleParameter::CullingType>(2);
    RunDeferred();
    EXPECT_EQ(job->GetDrawCount(), 0u);
}

// One capsule over the box's face, seen at the middle texel of the (half-size) occlusion
// target: its ambient term is the face's turn towards the capsule over the squared distance
// in capsule units, its shadow the share of the light's cone the capsule hides, as the
// look-up volume holds it; alike in both variants.
TEST_F(PreDeferredChainPicture, ACapsulesTermsAtAPixelFollowItsGeometry) {
    SCOcclusionCapsule* capsules = CapsuleStage();
    ASSERT_NE(capsules, nullptr);
    constexpr float kCentre[3] = {0.0f, 0.0f, -8.0f};
    constexpr float kRadius = 0.5f;
    constexpr float kLight[3] = {1.5f, 0.5f, -2.0f};
    OcclusionCapsule& capsule = *capsules->GetCapsule(0);
    PlaceCapsule(capsule, kCentre, {kRadius, kRadius, kRadius});
    auto& p = Record<FxOcclusionCapsuleParameter>();
    p.enable = true;
    p.cullingDistance = 5.0f;
    p.enableShadow = true;
    p.enableManualLight = true;
    p.manualLightCount = 1;
    p.manualLightPos[0] = {kLight[0], kLight[1], kLight[2], 0.0f};
    Record<FxSSAOParameter>().blurStep = FxSSAOParameter::None;

    // The texel's surface point on the box's face, 9 units ahead, facing the camera.
    const TargetSize size = Table().GetSize(RenderTargetHandle(31u));
    ASSERT_EQ(size.width, kChainSize / 2);
    const uint32_t texel = size.width / 2;
    const float ndc = (static_cast<float>(texel) + 0.5f) / static_cast<float>(size.width) * 2.0f - 1.0f;
    const float point[3] = {ndc * 9.0f, -ndc * 9.0f, -9.0f};
    float toCentre[3];
    float toLight[3];
    for (int k = 0; k < 3; ++k) {
        toCentre[k] = kCentre[k] - point[k];
        toLight[k] = kLight[k] - point[k];
    }
    const auto length = [](const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    const float distance = length(toCentre) / kRadius;  // in capsule units
    const float ambient = 1.0f - (toCentre[2] / length(toCentre)) / (distance * distance);
    const float separation = std::acos((toCentre[0] * toLight[0] + toCentre[1] * toLight[1] + toCentre[2] * toLight[2]) /
                                       (length(toCentre) * length(toLight)));
    const float halfCone = p.shadowConeAngle / 120.0f * 2.0943951f * 0.5f;
    const float shadow = 1.0f - OcclusionCapsuleLookup::ConeCover(halfCone, std::asin(1.0f / distance), separation);
    ASSERT_LT(shadow, 0.9f) << "the light's cone partly hidden";
    ASSERT_GT(shadow, 0.1f);
    for (const auto type : {FxOcclusionCapsuleParameter::OCCLUSION_CAPSULE_CULLING_TYPE_NONE,
                            FxOcclusionCapsuleParameter::OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE}) {
        SCOPED_TRACE(int{type});
        p.cullingType = type;
        RunDeferred();
        const std::vector<uint8_t> occlusion = ReadOcclusion(31);
        ASSERT_FALSE(occlusion.empty());
        const uint8_t* at = &occlusion[(size_t{texel} * size.width + texel) * 4];
        EXPECT_NEAR(at[0], ambient * 255.0f, 2.0f);
        EXPECT_EQ(at[1], 255) << "no specular occlusion asked for";
        // The volume's linear filter between its grid points against the exact share.
        EXPECT_NEAR(at[2], shadow * 255.0f, 8.0f);
    }
}

// The job computes its look-up volume at set-up; a look-up volume of the scene's own takes
// its place: one that says no cone is ever hidden leaves the specular and shadow terms white
// while the ambient term, which reads no volume, still darkens.
TEST_F(PreDeferredChainPicture, TheScenesOwnLookUpVolumeTakesThePlaceOfTheComputedOne) {
    SCOcclusionCapsule* capsules = CapsuleStage();
    ASSERT_NE(capsules, nullptr);
    OcclusionCapsuleJob* job = CapsuleJob();
    ASSERT_NE(job, nullptr);
    EXPECT_NE(job->GetLookupVolume(), nullptr);
    EXPECT_NE(job->GetOcclusionView(), nullptr);
    OcclusionCapsule& capsule = *capsules->GetCapsule(0);
    PlaceCapsule(capsule, {0.0f, 0.0f, -8.0f}, {0.5f, 0.5f, 0.5f});
    auto& p = Record<FxOcclusionCapsuleParameter>();
    p.enable = true;
    p.cullingDistance = 5.0f;
    p.enableShadow = true;
    p.enableSpecularOcclusion = true;
    p.enableManualLight = true;
    p.manualLightCount = 1;
    p.manualLightPos[0] = {0.0f, 0.0f, -1.0f, 0.0f};
    Record<FxSSAOParameter>().blurStep = FxSSAOParameter::None;
    const auto darkest = [&](const std::vector<uint8_t>& texels, uint32_t channel) {
        uint8_t least = 255;
        for (size_t i = channel; i < texels.size(); i += 4) least = std::min(least, texels[i]);
        return least;
    };
    RunDeferred();
    const std::vector<uint8_t> computed = ReadOcclusion(31);
    ASSERT_FALSE(computed.empty());
    EXPECT_LT(darkest(computed, 1), 200) << "the reflection's cone hidden";
    EXPECT_LT(darkest(computed, 2), 200) << "the light's cone hidden";

    constexpr uint32_t kSize = 2;
    const std::vector<float> nothingHidden(size_t{kSize} * kSize * kSize, 0.0f);
    TextureDesc desc;
    desc.dimension = kDimensionTexture3D;
    desc.surfaceFormat = OcclusionCapsuleLookup::kFormat;
    desc.width = desc.height = desc.depth = kSize;
    desc.bindFlags = kEngineBindShaderResource;
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(nothingHidden.data()), kSize * 4, 0};
    desc.initialData = &initial;
    RefPtr<IRenderResource> volume(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(volume);
    capsules->SetLookupTexture(volume.Get());
    RunDeferred();
    const std::vector<uint8_t> own = ReadOcclusion(31);
    capsules->SetLookupTexture(nullptr);
    ASSERT_EQ(own.size(), computed.size());
    EXPECT_EQ(darkest(own, 1), 255);
    EXPECT_EQ(darkest(own, 2), 255);
    EXPECT_EQ(darkest(own, 0), darkest(computed, 0));
    EXPECT_LT(darkest(own, 0), 250);
}

// A decal box around the middle of the wall: a replacing decal paints the base colour it
// covers, a blended one mixes by its alpha, one of another mode touches no colour; none
// changes the base colour's alpha (the surface's flags) or anything outside the box.
TEST_F(PreDeferredChainPicture, DecalsPaintTheBaseColourInsideTheirBox) {
    FillSurfaces();
    // The decals test against the G-buffer's own depth.
    std::vector<float> depth(size_t{kChainSize} * kChainSize);
    const float wall = (kNear - kNear * kFar / 10.0f) / (kNear - kFar);
    std::fill(depth.begin(), depth.end(), wall);
    const platform::gpu::Box box{0, 0, 0, kChainSize, kChainSize, 1};
    context_->UpdateSubresource(Table().GetDepthStencil(RenderTargetHandle(0u)), 0, &box, depth.data(), kChainSize * 4,
                                kChainSize * kChainSize * 4);
    context_->UpdateSubresource(Table().GetDepthStencil(RenderTargetHandle(1u)), 0, &box, depth.data(), kChainSize * 4,
                                kChainSize * kChainSize * 4);
    SetPerspectiveCamera();
    AddSceneLight();
    auto* decals = scene_->Find<SCDecal>();
    ASSERT_NE(decals, nullptr);
    TextureDesc desc;
    desc.surfaceFormat = kFormatRgba8;
    desc.width = desc.height = 1;
    desc.bindFlags = kEngineBindShaderResource;
    const uint8_t halfRed[4] = {255, 0, 0, 128};
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(halfRed), 4, 0};
    desc.initialData = &initial;
    RefPtr<IRenderResource> texture(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(texture);
    struct Case {
        uint32_t blendMode;
        uint8_t red, green;
    };
    const Case cases[] = {{0, 255, 0}, {1, 191, 64}, {2, 128, 128}};
    for (const Case& c : cases) {
        const float grey[4] = {0.5f, 0.5f, 0.5f, 0.2f};
        Table().ClearTarget(RenderTargetHandle(51u), grey);
        decals->ClearDecals();
        SCDecal::Decal decal;
        decal.kind = 0;
        decal.blendMode = c.blendMode;
        const float placement[4][4] = {{2, 0, 0, 0}, {0, 0, 2, 0}, {0, -2, 0, 0}, {0, 0, -10, 1}};
        std::memcpy(decal.transform, placement, sizeof(placement));
        decal.textures[0] = texture.Get();
        decals->AddDecal(decal);
        RunDeferred();
        const std::vector<uint8_t> albedo = ReadTexels(Table().Get(RenderTargetHandle(51u)), kFormatRgba8, kChainSize,
                                                       kChainSize, 4);
        ASSERT_FALSE(albedo.empty());
        const size_t inside = (size_t{32} * kChainSize + 32) * 4;
        const size_t outside = (size_t{5} * kChainSize + 5) * 4;
        EXPECT_NEAR(albedo[inside], c.red, 2) << c.blendMode;
        EXPECT_NEAR(albedo[inside + 1], c.green, 2) << c.blendMode;
        EXPECT_NEAR(albedo[inside + 3], 51, 1) << c.blendMode << ": the flags stay";
        EXPECT_NEAR(albedo[outside], 128, 1) << c.blendMode;
    }
    decals->ClearDecals();
}

// The first producer of a frame replaces colour 31; a producer after another multiplies
// into it; one switched off leaves both the target and the turn alone.
TEST_F(PreDeferredChainPicture, ProducersReplaceFirstAndMultiplyAfter) {
    RefPtr<CloudShadowJob> cloud(new CloudShadowJob());
    PipelineSetupDesc desc;
    desc.device = manager_.GetRenderingDevice();
    desc.renderBuffers = manager_.GetRenderBuffers();
    desc.manager = &manager_;
    cloud->Setup(desc);
    Record<FxAtmosphereParameter>().cloudParam.enableShadow = true;
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        uint64_t flagsBefore;
        bool enabled;
        uint8_t red;
        uint64_t flagsAfter;
    };
    const Case cases[] = {
        {"first", 0, true, 255, kOcclusionDrawnFlag},
        {"after another", kOcclusionDrawnFlag, true, 128, kOcclusionDrawnFlag},
        {"switched off", 0, false, 128, 0},
    };
    for (const Case& c : cases) {
        Table().ClearTarget(RenderTargetHandle(31u), grey);
        Record<FxAtmosphereParameter>().cloudParam.enableShadow = c.enabled;
        view_.optionBits = c.flagsBefore;
        cloud->BeginFrame(view_);
        if (cloud->HasFlags(CurrentViewMask::ForView(view_.viewIndex))) cloud->Execute(view_);
        EXPECT_EQ(view_.optionBits, c.flagsAfter) << c.name;
        const std::vector<uint8_t> texels = ReadOcclusion(31);
        ASSERT_FALSE(texels.empty());
        EXPECT_NEAR(Red(texels, 5, 5), c.red, 1) << c.name;
    }
    cloud->Finalize();
}

}  // namespace
