// The deferred shading job on the GL device: a G-buffer of a grey floor seen from above with
// a red box standing on it and a strip of sky, lit by a low sun whose shadow map (cast on
// the processor from the same box) puts the box's shadow on the floor beside it. The lit
// picture is compared with a golden image, and a few pixels are checked as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/system/bit_and_vector.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/fx/gbuffer_encoding.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/vadrel/scene/sc_local_light.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "engine/render/vadrel/scene/sh_light_field.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kLitSize = 64;
constexpr uint32_t kShadowSize = 128;
constexpr uint8_t kFormatRgba16Float = 15;
constexpr uint8_t kFormatR32Float = 10;
constexpr uint8_t kFormatRgba32Float = 13;
constexpr float kWorldHalfWidth = 4.0f;   // the picture spans x and z in [-4, 4]
constexpr float kDepthToHeight = 10.0f;   // the depth channel holds height / 10
constexpr float kBoxHalf = 1.0f;
constexpr float kBoxHeight = 2.0f;
constexpr float kLightSpan = 12.0f;       // the shadow map spans 12 units across
constexpr float kLightDepthSpan = 20.0f;
constexpr float kShadowRamp = 100.0f;     // one hundredth of the depth span

struct Vec3 {
    float x, y, z;
};
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalised(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// Towards the sun: low over +x, so the box's shadow falls towards -x.
const Vec3 kToLight = Normalised({1.0f, 2.0f, 0.0f});
const Vec3 kLightAxisU = Normalised({2.0f, -1.0f, 0.0f});
const Vec3 kLightAxisV = {0.0f, 0.0f, 1.0f};

uint16_t FloatToHalf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xFF) - 127 + 15;
    const uint32_t mantissa = (bits >> 13) & 0x3FFu;
    if (exponent <= 0) return static_cast<uint16_t>(sign);
    if (exponent >= 31) return static_cast<uint16_t>(sign | 0x7C00u);
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | mantissa);
}

std::string ReadLightingShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// One surface of the G-buffer picture.
struct LitSurface {
    float base[3];
    uint32_t flags;
    float lightWord;
    float height;
};
constexpr LitSurface kSky{{0.0f, 0.0f, 0.0f}, 0, 0.0f, 0.0f};
constexpr LitSurface kFloor{{0.6f, 0.6f, 0.6f}, GBufferFlag::kSurface, 1.0f, 0.0f};
constexpr LitSurface kBoxTop{{0.8f, 0.2f, 0.1f}, GBufferFlag::kSurface, 1.0f, kBoxHeight};
// A patch of floor that takes no shadow lookup (a negative light word).
constexpr LitSurface kUnshadowedFloor{{0.6f, 0.6f, 0.6f}, GBufferFlag::kSurface, -1.0f, 0.0f};

const LitSurface& SurfaceAt(uint32_t x, uint32_t y) {
    if (y < 6) return kSky;
    if (x >= 24 && x < 40 && y >= 24 && y < 40) return kBoxTop;
    if (x >= 18 && x < 22 && y >= 30 && y < 34) return kUnshadowedFloor;
    return kFloor;
}

// The first surface the light's ray meets, as the shadow map's depth (0 nearest the light).
float ShadowDepthAt(float u, float v) {
    // The ray's start on the light's plane through the origin, walked back towards the light.
    const float a = (u - 0.5f) * kLightSpan;
    const float b = (v - 0.5f) * kLightSpan;
    const Vec3 start{a * kLightAxisU.x + b * kLightAxisV.x + kToLight.x * kLightDepthSpan * 0.5f,
                     a * kLightAxisU.y + b * kLightAxisV.y + kToLight.y * kLightDepthSpan * 0.5f,
                     a * kLightAxisU.z + b * kLightAxisV.z + kToLight.z * kLightDepthSpan * 0.5f};
    const Vec3 dir{-kToLight.x, -kToLight.y, -kToLight.z};
    float hit = (0.0f - start.y) / dir.y;  // the floor
    // The box as three slabs.
    float enter = 0.0f;
    float leave = 1e9f;
    const float lo[3] = {-kBoxHalf, 0.0f, -kBoxHalf};
    const float hi[3] = {kBoxHalf, kBoxHeight, kBoxHalf};
    const float o[3] = {start.x, start.y, start.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) inside = false;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (inside && enter <= leave) hit = std::min(hit, enter);
    // Depth grows away from the light: the start lies at depth 0 of a span of kLightDepthSpan.
    return hit / kLightDepthSpan;
}

class DeferredLightingPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {"simple_vs", "deferred_ps", "deferred_ps_ssao", "deferred_ps_rlr", "deferred_ps_ssao_rlr",
                                 "tiled_deferred_rendering", "tiled_deferred_rendering_ssao",
                                 "tiled_deferred_rendering_rlr", "tiled_deferred_rendering_ssao_rlr"}) {
            containers_.push_back(ReadLightingShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kLitSize, kLitSize, kLitSize, kLitSize));
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
        fx_.SetupDefaults();
        manager_.GetRenderBuffers()->GetFxStack().SetBottom(&fx_);
        ASSERT_TRUE(Table().Setup(manager_.GetRenderingDevice(), nullptr, kLitSize, kLitSize, kLitSize, kLitSize));
        view_.manager = &manager_;
        view_.fx = &fx_;
        FillGBuffer();
        FillShadowMap();
        job_ = RefPtr<DeferredShadingJob>(new DeferredShadingJob(0, 0));
        job_->SetOutput(0, Table().Get(RenderTargetHandle(60u)));
        for (uint32_t i = 0; i < 4; ++i) job_->SetInput(i, gbuffer_[i].Get());
        job_->SetInput(4, depth_.Get());
        job_->SetInput(6, shadow_.Get());
        PipelineSetupDesc desc;
        desc.device = manager_.GetRenderingDevice();
        desc.renderBuffers = manager_.GetRenderBuffers();
        desc.manager = &manager_;
        job_->Setup(desc);
        job_->SetLightingConstants(SceneConstants());
    }
    void TearDown() override {
        if (job_) job_->Finalize();
        job_ = RefPtr<DeferredShadingJob>();
        SetCurrentThreadContext(nullptr);
    }

    RenderTargetTable& Table() { return manager_.GetRenderBuffers()->GetTable(); }

    // A 2D texture, or a one-slice array for the shadow cascades.
    RefPtr<IRenderResource> MakeTexture(uint8_t format, uint32_t width, uint32_t height, bool array,
                                        const void* texels, uint32_t rowPitch) {
        TextureDesc desc;
        desc.dimension = array ? kDimensionTexture2DArray : kDimensionTexture2D;
        desc.surfaceFormat = format;
        desc.width = width;
        desc.height = height;
        desc.arraySize = 1;
        desc.bindFlags = kEngineBindShaderResource;
        const SubresourceEntry initial{reinterpret_cast<uint64_t>(texels), rowPitch, 0};
        desc.initialData = &initial;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateTexture(desc));
    }

    void FillGBuffer() {
        const size_t pixels = size_t{kLitSize} * kLitSize;
        std::vector<uint8_t> g0(pixels * 4), g3(pixels * 4);
        std::vector<uint16_t> g1(pixels * 4), g2(pixels * 4);
        std::vector<float> depth(pixels);
        float nr = 0.0f;
        float ng = 0.0f;
        EncodeGBufferNormal({0.0f, 1.0f, 0.0f}, &nr, &ng);
        for (uint32_t y = 0; y < kLitSize; ++y) {
            for (uint32_t x = 0; x < kLitSize; ++x) {
                const size_t i = size_t{y} * kLitSize + x;
                const LitSurface& s = SurfaceAt(x, y);
                for (int c = 0; c < 3; ++c) g0[i * 4 + c] = static_cast<uint8_t>(std::lround(s.base[c] * 255.0f));
                g0[i * 4 + 3] = static_cast<uint8_t>(s.flags);
                g1[i * 4 + 0] = FloatToHalf(nr);
                g1[i * 4 + 1] = FloatToHalf(ng);
                // A dim added colour so the shadow is not black.
                g2[i * 4 + 0] = FloatToHalf(0.05f);
                g2[i * 4 + 1] = FloatToHalf(0.05f);
                g2[i * 4 + 2] = FloatToHalf(0.07f);
                g2[i * 4 + 3] = FloatToHalf(s.lightWord);
                const uint8_t material[4] = {10, 150, 255, 0};  // reflectance 0.04, roughness 0.6
                std::copy(material, material + 4, &g3[i * 4]);
                depth[i] = s.height / kDepthToHeight;
            }
        }
        gbuffer_[0] = MakeTexture(kFormatRgba8, kLitSize, kLitSize, false, g0.data(), kLitSize * 4);
        gbuffer_[1] = MakeTexture(kFormatRgba16Float, kLitSize, kLitSize, false, g1.data(), kLitSize * 8);
        gbuffer_[2] = MakeTexture(kFormatRgba16Float, kLitSize, kLitSize, false, g2.data(), kLitSize * 8);
        gbuffer_[3] = MakeTexture(kFormatRgba8, kLitSize, kLitSize, false, g3.data(), kLitSize * 4);
        depth_ = MakeTexture(kFormatR32Float, kLitSize, kLitSize, false, depth.data(), kLitSize * 4);
        for (const auto& texture : gbuffer_) ASSERT_TRUE(texture);
        ASSERT_TRUE(depth_);
    }

    void FillShadowMap() {
        std::vector<float> texels(size_t{kShadowSize} * kShadowSize);
        for (uint32_t y = 0; y < kShadowSize; ++y) {
            for (uint32_t x = 0; x < kShadowSize; ++x) {
                texels[size_t{y} * kShadowSize + x] =
                    ShadowDepthAt((static_cast<float>(x) + 0.5f) / kShadowSize, (static_cast<float>(y) + 0.5f) / kShadowSize);
            }
        }
        shadow_ = MakeTexture(kFormatR32Float, kShadowSize, kShadowSize, true, texels.data(), kShadowSize * 4);
        ASSERT_TRUE(shadow_);
    }

    static DeferredLightingConstants SceneConstants() {
        DeferredLightingConstants k;
        // Straight down, orthographic: NDC x to world x, NDC y to world -z, depth to height.
        const float invViewProj[16] = {kWorldHalfWidth, 0, 0, 0, 0, 0, -kWorldHalfWidth, 0,
                                       0, kDepthToHeight, 0, 0, 0, 0, 0, 1};
        std::copy(invViewProj, invViewProj + 16, k.invViewProj);
        // The light's orthographic space: two axes across the light in 0..1 and the depth
        // away from it.
        const Vec3 toward{-kToLight.x, -kToLight.y, -kToLight.z};
        const float shadowView[16] = {kLightAxisU.x / kLightSpan, kLightAxisV.x / kLightSpan, toward.x / kLightDepthSpan, 0,
                                      kLightAxisU.y / kLightSpan, kLightAxisV.y / kLightSpan, toward.y / kLightDepthSpan, 0,
                                      kLightAxisU.z / kLightSpan, kLightAxisV.z / kLightSpan, toward.z / kLightDepthSpan, 0,
                                      0.5f, 0.5f, 0.5f, 1};
        std::copy(shadowView, shadowView + 16, k.shadowView);
        k.shadowCameraViewThirdRow[3] = -5.0f;  // every point 5 units deep
        k.shadowMapParameter[0][0] = 2.0f;      // up to one ramp nearer than the receiver counts as lit
        k.shadowMapParameter[0][1] = 1.0f;      // one cascade
        k.shadowMapParameter[1][0] = 1.0f;      // fade over one unit before its far end
        const float size[4] = {kShadowSize, kShadowSize, 1.0f / kShadowSize, 1.0f / kShadowSize};
        std::copy(size, size + 4, k.shadowMapSize);
        for (int c = 0; c < 3; ++c) k.shadowCascadeScale[0][c] = 1.0f;
        // The unused cascades end as far away: a far depth below the point counts as passed.
        for (float& far : k.shadowCascadeFarEyeDepth) far = 100.0f;
        k.shadowCascadeTransitionScale[0] = kShadowRamp;
        const float light[4] = {kToLight.x, kToLight.y, kToLight.z, 0};
        std::copy(light, light + 4, k.lightDirection);
        const float colour[4] = {3.0f, 2.9f, 2.7f, 0};
        std::copy(colour, colour + 4, k.lightColor);
        k.cameraPosition[1] = 50.0f;
        const float clear[4] = {0.2f, 0.3f, 0.6f, 1.0f};
        std::copy(clear, clear + 4, k.clearColor);
        return k;
    }

    picture_test::Image ReadLit() {
        TextureDesc desc;
        desc.surfaceFormat = kFormatRgba8;
        desc.width = kLitSize;
        desc.height = kLitSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        picture_test::Image image;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, Table().Get(RenderTargetHandle(60u)), 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return image;
        }
        image.width = kLitSize;
        image.height = kLitSize;
        image.texels.resize(size_t{kLitSize} * kLitSize * 4);
        for (uint32_t y = 0; y < kLitSize; ++y) {
            std::memcpy(&image.texels[size_t{y} * kLitSize * 4],
                        static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, kLitSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return image;
    }

    void Light() {
        job_->BeginFrame(view_);
        job_->Execute(view_);
    }

    static const uint8_t* Pixel(const picture_test::Image& image, uint32_t x, uint32_t y) {
        return &image.texels[(size_t{y} * image.width + x) * 4];
    }

    RenderManager manager_;
    FxParameterSet fx_;
    RenderView view_;
    RefPtr<DeferredShadingJob> job_;
    RefPtr<IRenderResource> gbuffer_[4];
    RefPtr<IRenderResource> depth_;
    RefPtr<IRenderResource> shadow_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

TEST_F(DeferredLightingPicture, LitBoxCastsItsShadowOnTheFloor) {
    Light();
    const picture_test::Image image = ReadLit();
    ASSERT_EQ(image.texels.size(), size_t{kLitSize} * kLitSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FX_GOLDEN_DIR) + "/deferred_lit_box.png", "deferred_lit_box", image),
              "");
    // Sky pixels keep the clear colour.
    EXPECT_NEAR(Pixel(image, 10, 2)[2], 153, 1);
    // The floor in the shadow beside the box is far darker than the open floor...
    const uint8_t* open = Pixel(image, 50, 32);
    const uint8_t* shaded = Pixel(image, 17, 26);
    EXPECT_GT(open[0], shaded[0] + 60);
    // ... while the patch that takes no shadow lookup is lit like the open floor.
    const uint8_t* unshadowed = Pixel(image, 20, 32);
    EXPECT_NEAR(unshadowed[0], open[0], 1);
    // The box top is red.
    const uint8_t* top = Pixel(image, 32, 32);
    EXPECT_GT(top[0], top[1] + 60);
}

// A light-field probe texture of a 2 x 2 x 2 grid whose every cell holds the same four
// irradiance coefficients (constant, then y, z and x terms), RGB each.
RefPtr<IRenderResource> MakeProbeTexture(RenderManager& manager, const float (&coefficients)[4][3]) {
    constexpr uint32_t kGrid = 2;
    constexpr uint32_t kWidth = kGrid * LightFieldProbeTexture::kCoefficientCount;
    std::vector<float> texels(size_t{kWidth} * kGrid * kGrid * 4, 0.0f);
    for (uint32_t z = 0; z < kGrid; ++z) {
        for (uint32_t y = 0; y < kGrid; ++y) {
            for (uint32_t k = 0; k < LightFieldProbeTexture::kCoefficientCount; ++k) {
                for (uint32_t x = 0; x < kGrid; ++x) {
                    const uint32_t column = LightFieldProbeTexture::TexelColumn(kGrid, k, x);
                    float* texel = &texels[((size_t{z} * kGrid + y) * kWidth + column) * 4];
                    std::copy(coefficients[k], coefficients[k] + 3, texel);
                    texel[3] = 1.0f;
                }
            }
        }
    }
    TextureDesc desc;
    desc.dimension = kDimensionTexture3D;
    desc.surfaceFormat = kFormatRgba32Float;
    desc.width = kWidth;
    desc.height = kGrid;
    desc.depth = kGrid;
    desc.arraySize = 1;
    desc.bindFlags = kEngineBindShaderResource;
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(texels.data()), kWidth * 16, 0};
    desc.initialData = &initial;
    return RefPtr<IRenderResource>(manager.GetRenderingDevice()->CreateTexture(desc));
}

// A probe whose box is centred at (x, 0, z) with the given half size on every axis.
LightFieldProbeRecord ProbeRecord(float x, float z, float half, IRenderResource* texture) {
    LightFieldProbeRecord probe = SHLightField::MakeDefaultRecord();
    for (int axis = 0; axis < 3; ++axis) probe.boxTransform.m[axis][axis] = half;
    probe.boxTransform.m[0][3] = x;
    probe.boxTransform.m[2][3] = z;
    texture->AddRef();
    probe.texture = texture;
    return probe;
}

// The scene's sky blue light everywhere, a warm probe over the floor's lower left corner
// and a green one far out of sight: the light field picks the global, the warm and (as the
// only other) the unseen probe, and the unseen one lights nothing here.
TEST_F(DeferredLightingPicture, LightFieldProbesAddTheirAmbientLight) {
    Light();
    const picture_test::Image unlit = ReadLit();
    ASSERT_FALSE(unlit.texels.empty());

    const float sky[4][3] = {{0.6f, 0.8f, 1.4f}, {0.2f, 0.2f, 0.4f}, {0, 0, 0}, {0, 0, 0}};
    const float warm[4][3] = {{2.2f, 1.2f, 0.4f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const float green[4][3] = {{0.0f, 9.0f, 0.0f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    RefPtr<IRenderResource> skyProbe = MakeProbeTexture(manager_, sky);
    RefPtr<IRenderResource> warmProbe = MakeProbeTexture(manager_, warm);
    RefPtr<IRenderResource> greenProbe = MakeProbeTexture(manager_, green);
    ASSERT_TRUE(skyProbe && warmProbe && greenProbe);
    SHLightField field;
    field.Resize(0, 1);
    field.Candidates().push_back(ProbeRecord(0.0f, 0.0f, kWorldHalfWidth * 2.0f, skyProbe.Get()));
    field.Candidates().push_back(ProbeRecord(0.0f, 500.0f, 2.0f, greenProbe.Get()));
    field.Candidates().push_back(ProbeRecord(-2.5f, 2.5f, 1.5f, warmProbe.Get()));
    // The engine's camera over the floor, looking down.
    rk::gfnd::RenderViewInfo camera{};
    camera.view = qel::math::MakeLookAtMatrix({0.0f, 50.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 0.0f},
                                              {0.0f, 0.0f, 0.0f, 1.0f});
    (void)camera.SetPerspective(0.5f, 1.0f, 1.0f, 100.0f);
    field.UpdateView(0, camera);
    ASSERT_EQ(field.GetViewProbeTexture(0, 1), warmProbe.Get());
    ASSERT_EQ(field.GetViewProbeTexture(0, 2), greenProbe.Get());

    DeferredLightingConstants constants = SceneConstants();
    ASSERT_EQ(field.BuildShaderConstants(constants.lightField, 0, &fx_), sizeof(constants.lightField));
    IRenderResource* textures[3] = {field.GetViewProbeTexture(0, 0), field.GetViewProbeTexture(0, 1),
                                    field.GetViewProbeTexture(0, 2)};
    job_->SetLightingConstants(constants);
    job_->SetLightFieldTextures(textures);
    Light();
    const picture_test::Image image = ReadLit();
    ASSERT_EQ(image.texels.size(), size_t{kLitSize} * kLitSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FX_GOLDEN_DIR) + "/deferred_lit_ambient.png",
                                        "deferred_lit_ambient", image),
              "");
    // The sky keeps its clear colour: it takes no ambient light.
    EXPECT_EQ(Pixel(image, 10, 2)[2], Pixel(unlit, 10, 2)[2]);
    // The shadow beside the box is no longer near black but lit by the blue sky light.
    const uint8_t* shaded = Pixel(image, 17, 26);
    EXPECT_GT(shaded[2], Pixel(unlit, 17, 26)[2] + 40);
    EXPECT_GT(shaded[2], shaded[0] + 15);
    // Inside the warm probe's box the floor turns warm; the unseen green probe adds nothing.
    const uint8_t* warmFloor = Pixel(image, 4, 60);
    EXPECT_GT(warmFloor[0], warmFloor[2] + 15);
    EXPECT_LT(warmFloor[1], warmFloor[0]);
    const uint8_t* open = Pixel(image, 50, 32);
    EXPECT_GT(open[2], open[1]);
    // With the light field switched off by an empty block, the ambient light is gone.
    job_->SetLightingConstants(SceneConstants());
    Light();
    const picture_test::Image off = ReadLit();
    ASSERT_FALSE(off.texels.empty());
    EXPECT_EQ(Pixel(off, 17, 26)[2], Pixel(unlit, 17, 26)[2]);
}

TEST_F(DeferredLightingPicture, DiagnosticViewsShowTheDecodedSurface) {
    auto& option = fx_.Find<FxRenderOption>()->value;
    option.debugViewType = FxRenderOption::DEBUG_VIEW_NORMAL;
    Light();
    picture_test::Image image = ReadLit();
    ASSERT_FALSE(image.texels.empty());
    // Straight up: (0.5, 1, 0.5).
    EXPECT_NEAR(Pixel(image, 50, 32)[0], 128, 1);
    EXPECT_EQ(Pixel(image, 50, 32)[1], 255);
    option.debugViewType = FxRenderOption::DEBUG_VIEW_ROUGHNESS;
    Light();
    image = ReadLit();
    EXPECT_NEAR(Pixel(image, 50, 32)[0], 150, 1);
    option.debugViewType = FxRenderOption::DEBUG_VIEW_ALBEDO;
    Light();
    image = ReadLit();
    EXPECT_NEAR(Pixel(image, 32, 32)[0], 204, 1);
}

TEST_F(DeferredLightingPicture, CullingTypesOutsideTheKnownOnesDrawNothing) {
    const float black[4] = {0, 0, 0, 0};
    context_->ClearRenderTarget(Table().Get(RenderTargetHandle(60u)), black);
    fx_.Find<FxRenderOption>()->value.localLightCullingType = static_cast<FxRenderOption::LocalLightCullingType>(4);
    Light();
    const picture_test::Image image = ReadLit();
    ASSERT_FALSE(image.texels.empty());
    EXPECT_EQ(Pixel(image, 50, 32)[0], 0);
}

TEST_F(DeferredLightingPicture, LightIndexBufferFollowsTheOutputsTiles) {
    ASSERT_NE(job_->GetLightIndexBuffer(), nullptr);
    EXPECT_NE(job_->GetLightIndexView(), nullptr);
    EXPECT_EQ(job_->GetLightTileGrid(), LightTileGrid::Of(kLitSize, kLitSize));
    TextureDesc desc;
    desc.surfaceFormat = kFormatRgba8;
    desc.width = 33;
    desc.height = 17;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RefPtr<IRenderResource> wider(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
    ASSERT_TRUE(wider);
    job_->SetOutput(0, wider.Get());
    Light();
    EXPECT_EQ(job_->GetLightTileGrid(), (LightTileGrid{3, 2}));
    EXPECT_NE(job_->GetLightIndexBuffer(), nullptr);
}

TEST_F(DeferredLightingPicture, TheStagesJobTakesItsTargetsFromTheTable) {
    RefPtr<DeferredShadingJob> staged(new DeferredShadingJob(0, 0));
    staged->TakeBindingsFromTable();
    PipelineSetupDesc desc;
    desc.device = manager_.GetRenderingDevice();
    desc.renderBuffers = manager_.GetRenderBuffers();
    desc.manager = &manager_;
    staged->Setup(desc);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(staged->GetInput(i), Table().GetView(RenderTargetHandle(51u + i))) << i;
        EXPECT_NE(staged->GetInput(i), nullptr) << i;
    }
    EXPECT_EQ(staged->GetInput(4), Table().GetDepthStencilView(RenderTargetHandle(1u)));
    EXPECT_EQ(staged->GetInput(6), Table().GetDepthStencilView(RenderTargetHandle(5u)));
    EXPECT_EQ(staged->GetInput(7), Table().GetView(RenderTargetHandle(47u)));
    EXPECT_EQ(staged->GetOutput(0), Table().Get(RenderTargetHandle(Table().GetMainColorIndex())));
    EXPECT_NE(staged->GetOutput(0), nullptr);
    // The scene colour takes the tiled lighting's writes.
    fx_.Find<FxRenderOption>()->value.localLightCullingType = FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE;
    staged->BeginFrame(view_);
    staged->Execute(view_);
    EXPECT_NE(staged->GetOutputView(), nullptr);
    staged->Finalize();
}

// The local lights' three buffers as the processor-side culling hands them over: a red point
// light over the floor listed only in the cells of grid column 13, and a green one listed
// in no cell.
class LocalLightBuffers {
public:
    static constexpr uint32_t kListedColumn = 13;

    // Which cells list the lights: the listed column the red light alone, or every cell both.
    enum class Lists { kListedColumn, kEveryCellBoth };

    LocalLightBuffers(RenderManager& manager, float cullingType, Lists lists = Lists::kListedColumn) {
        std::vector<float> context(SCLocalLight::kHeaderBytes / 4 + 2 * 16, 0.0f);
        context[0] = 2.0f;  // lights
        context[1] = 1.0f;  // render scale
        context[2] = 1.0f;
        context[3] = cullingType;
        const float red[16] = {3.0f, 0.6f, 0.6f, 0.0f, 2.5f, 1.0f, 2.5f, 9.0f, 0, 0, 0, 0, 0, 0, 0, 0};
        const float green[16] = {0.5f, 3.0f, 0.5f, 0.0f, -2.5f, 1.0f, 2.5f, 9.0f, 0, 0, 0, 0, 0, 0, 0, 0};
        std::copy(red, red + 16, &context[4]);
        std::copy(green, green + 16, &context[20]);
        // One list entry: light 0, at position 0, shared by the listed column's cells.
        std::vector<uint32_t> indices(SCLocalLight::kIndexListBytes / 4, 0u);
        std::vector<uint32_t> cells(SCLocalLight::kCellTableBytes / 4, 0u);
        for (uint32_t row = 0; row < 8; ++row) cells[(kListedColumn * 8 + row) * 4 + 1] = 1;
        if (lists == Lists::kEveryCellBoth) {
            indices[0] = 0u | (1u << 16);  // lights 0 and 1 at positions 0 and 1
            for (uint32_t cell = 0; cell < 16 * 8; ++cell) cells[cell * 4 + 1] = 2;
        }
        buffers_[0] = Make(manager, context.data(), static_cast<uint32_t>(context.size() * 4));
        buffers_[1] = Make(manager, indices.data(), SCLocalLight::kIndexListBytes);
        buffers_[2] = Make(manager, cells.data(), SCLocalLight::kCellTableBytes);
    }
    [[nodiscard]] DeferredLocalLightBuffers Get() const {
        DeferredLocalLightBuffers out;
        for (uint32_t k = 0; k < DeferredLocalLightBuffers::kCount; ++k) out.buffers[k] = buffers_[k].Get();
        return out;
    }
    [[nodiscard]] bool Made() const { return buffers_[0] && buffers_[1] && buffers_[2]; }

private:
    static RefPtr<IRenderResource> Make(RenderManager& manager, const void* data, uint32_t size) {
        BufferDesc desc;
        desc.size = size;
        desc.initialData = reinterpret_cast<uint64_t>(data);
        desc.bindFlags = kEngineBindConstantBuffer;
        return RefPtr<IRenderResource>(manager.GetRenderingDevice()->CreateConstantBuffer(desc));
    }
    RefPtr<IRenderResource> buffers_[DeferredLocalLightBuffers::kCount];
};

// With the processor's cell lists, each pixel takes the lights listed for its screen cell:
// the red light brightens its column of cells and stops at the column's edge; the green
// one, listed nowhere, adds nothing.
TEST_F(DeferredLightingPicture, LocalLightsLightTheCellsTheyAreListedFor) {
    Light();
    const picture_test::Image unlit = ReadLit();
    ASSERT_FALSE(unlit.texels.empty());
    fx_.Find<FxRenderOption>()->value.localLightCullingType = FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE;
    const LocalLightBuffers lights(manager_, 1.0f);
    ASSERT_TRUE(lights.Made());
    job_->SetLocalLightBuffers(lights.Get());
    Light();
    const picture_test::Image image = ReadLit();
    ASSERT_EQ(image.texels.size(), size_t{kLitSize} * kLitSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FX_GOLDEN_DIR) + "/deferred_lit_local_light.png",
                                        "deferred_lit_local_light", image),
              "");
    // Under the red light (x 2.5, z 2.5: pixel 52, 52), inside column 13 (pixels 52 to 55).
    EXPECT_GT(Pixel(image, 52, 52)[0], Pixel(unlit, 52, 52)[0] + 20);
    EXPECT_GE(Pixel(image, 52, 52)[0], Pixel(image, 52, 52)[1]);
    // Just left of the column the light is not listed: the floor stays as it was.
    EXPECT_EQ(Pixel(image, 51, 52)[0], Pixel(unlit, 51, 52)[0]);
    // Under the green light (pixel 11, 52), listed nowhere.
    EXPECT_EQ(Pixel(image, 11, 52)[1], Pixel(unlit, 11, 52)[1]);
}

// The tiled compute lighting writes through an unordered-access view of a half-float
// colour target, the scene colour's format; the pixel pass draws into the same target, so
// the two pictures compare value for value.
class TiledLightingPicture : public DeferredLightingPicture {
protected:
    void SetUp() override {
        DeferredLightingPicture::SetUp();
        if (HasFatalFailure()) return;
        TextureDesc desc;
        desc.surfaceFormat = kFormatRgba16Float;
        desc.width = kLitSize;
        desc.height = kLitSize;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource | kEngineBindUnorderedAccess;
        output_ = RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        ASSERT_TRUE(output_);
        job_->SetOutput(0, output_.Get());
        job_->SetLightingConstants(CameraConstants());
    }

    // The scene's camera as a view and a projection matrix (row vectors) that give back the
    // inverse view-projection of the scene: view x is world x, view y is -z, and the camera
    // looks down from the height of depth 1.
    static DeferredLightingConstants CameraConstants() {
        DeferredLightingConstants k = SceneConstants();
        const float view[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, -kDepthToHeight, 1};
        const float projection[16] = {1.0f / kWorldHalfWidth, 0, 0, 0, 0, 1.0f / kWorldHalfWidth, 0, 0,
                                      0, 0, 1.0f / kDepthToHeight, 0, 0, 0, 1, 1};
        std::copy(view, view + 16, k.viewMatrix);
        std::copy(projection, projection + 16, k.projMatrix);
        return k;
    }

    void LightWith(int8_t cullingType, const DeferredLocalLightBuffers& lights) {
        const float black[4] = {0, 0, 0, 0};
        context_->ClearRenderTarget(output_.Get(), black);
        fx_.Find<FxRenderOption>()->value.localLightCullingType =
            static_cast<FxRenderOption::LocalLightCullingType>(cullingType);
        job_->SetLocalLightBuffers(lights);
        Light();
    }
    void LightWith(int8_t cullingType, const LocalLightBuffers& lights) { LightWith(cullingType, lights.Get()); }

    // The output's colour channels as floats, row after row.
    std::vector<float> ReadOutput() {
        TextureDesc desc;
        desc.surfaceFormat = kFormatRgba16Float;
        desc.width = kLitSize;
        desc.height = kLitSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<float> values;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, output_.Get(), 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return values;
        }
        for (uint32_t y = 0; y < kLitSize; ++y) {
            const auto* row = static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch;
            for (uint32_t i = 0; i < kLitSize * 4; ++i) {
                values.push_back(qel::math::HalfToFloat(static_cast<uint16_t>(row[i * 2] | (row[i * 2 + 1] << 8))));
            }
        }
        context_->Unmap(staging.Get(), 0);
        return values;
    }

    static float Red(const std::vector<float>& picture, uint32_t x, uint32_t y) {
        return picture[(size_t{y} * kLitSize + x) * 4];
    }

    RefPtr<IRenderResource> output_;
};

// Culled on the GPU per tile (types 2 and 3), the lights light what the processor's lists
// light when every cell lists every light: the tile culling drops no light a pixel needs
// and the lighting is the pixel pass's.
TEST_F(TiledLightingPicture, LocalLightsCulledOnTheGpuMatchTheProcessorsPicture) {
    const LocalLightBuffers lights(manager_, 1.0f, LocalLightBuffers::Lists::kEveryCellBoth);
    ASSERT_TRUE(lights.Made());
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE, LocalLightBuffers(manager_, 0.0f));
    const std::vector<float> unlit = ReadOutput();
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE, lights);
    const std::vector<float> processor = ReadOutput();
    ASSERT_EQ(processor.size(), size_t{kLitSize} * kLitSize * 4);
    // Both lights reach the floor: under the red one (pixel 52, 52) and the green one (11, 52).
    ASSERT_GT(Red(processor, 52, 52), Red(unlit, 52, 52) + 0.1f);
    ASSERT_GT(processor[(size_t{52} * kLitSize + 11) * 4 + 1], unlit[(size_t{52} * kLitSize + 11) * 4 + 1] + 0.1f);
    for (int8_t type : {FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_CLUSTER}) {
        LightWith(type, lights);
        const std::vector<float> tiled = ReadOutput();
        ASSERT_EQ(tiled.size(), processor.size()) << int{type};
        float worst = 0.0f;
        size_t worstAt = 0;
        for (size_t i = 0; i < tiled.size(); ++i) {
            const float difference = std::fabs(tiled[i] - processor[i]);
            if (difference > worst) {
                worst = difference;
                worstAt = i;
            }
        }
        EXPECT_LE(worst, 0.01f) << "culling type " << int{type} << " at pixel " << worstAt / 4 % kLitSize << ", "
                                << worstAt / 4 / kLitSize;
    }
}

// Each tile's list in the light index buffer holds the lights whose spheres reach into the
// tile, the count after every tile's lights. The red light (pixel 52, 52) and the green one
// (pixel 11, 52) each reach 24 pixels; the 64-pixel picture has 4 x 4 tiles.
TEST_F(TiledLightingPicture, TheTilesLightListsHoldTheLightsThatReachThem) {
    const LocalLightBuffers lights(manager_, 2.0f);
    ASSERT_TRUE(lights.Made());
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, lights);
    IRenderResource* indices = job_->GetLightIndexBuffer();
    ASSERT_NE(indices, nullptr);
    const LightTileGrid grid = job_->GetLightTileGrid();
    ASSERT_EQ(grid, (LightTileGrid{4, 4}));
    TextureDesc desc;
    desc.dimension = kDimensionBuffer;
    desc.width = LightTileGrid::kSlotBytes;
    desc.arraySize = grid.BufferBytes();
    desc.usage = kEngineUsageStaging;
    RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(staging);
    ASSERT_TRUE(context_->CopyResource(staging.Get(), 0, indices, 0));
    platform::gpu::MappedSubresource mapped;
    ASSERT_TRUE(context_->Map(staging.Get(), 0, 0, &mapped, true));
    std::vector<uint32_t> slots(grid.ViewElements());
    std::memcpy(slots.data(), mapped.data, grid.BufferBytes());
    context_->Unmap(staging.Get(), 0);

    constexpr uint32_t kLights = 2;
    const auto count = [&](uint32_t tile) { return slots[grid.TileCount() * kLights + tile]; };
    const auto entry = [&](uint32_t tile, uint32_t k) { return slots[tile * kLights + k]; };
    struct TileCase {
        uint32_t column;
        uint32_t row;
        std::vector<uint32_t> lights;
    };
    const TileCase cases[] = {
        {0, 0, {}},      // far from both
        {0, 3, {1}},     // the green light's tile
        {3, 3, {0}},     // the red light's tile
        {2, 2, {0, 1}},  // within reach of both
        {3, 0, {}},
    };
    for (const TileCase& c : cases) {
        const uint32_t tile = grid.columns * c.row + c.column;
        ASSERT_EQ(count(tile), c.lights.size()) << c.column << ", " << c.row;
        std::vector<uint32_t> listed;
        for (uint32_t k = 0; k < count(tile); ++k) listed.push_back(entry(tile, k));
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.lights) << c.column << ", " << c.row;
    }
}

// The pixel pass reads the tiles' lists the tiled lighting left in the light index buffer
// whenever the lights' header names a culling type other than none (0) and the processor's
// cells (1): it then lights as the tiled lighting did, although the processor's cell lists
// (the red light in one column alone) say otherwise.
TEST_F(TiledLightingPicture, ThePixelPassTakesTheTilesListsForTheOtherCullingTypes) {
    for (const float headerType : {2.0f, 3.0f, -1.0f, 5.0f}) {
        SCOPED_TRACE(headerType);
        const LocalLightBuffers lights(manager_, headerType);
        ASSERT_TRUE(lights.Made());
        LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, LocalLightBuffers(manager_, 2.0f));
        const std::vector<float> tiled = ReadOutput();
        LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE, lights);
        const std::vector<float> pixel = ReadOutput();
        ASSERT_EQ(pixel.size(), tiled.size());
        ASSERT_FALSE(pixel.empty());
        // The green light (pixel 11, 52) is in no cell list, but in its tiles' lists.
        ASSERT_GT(pixel[(size_t{52} * kLitSize + 11) * 4 + 1], 0.5f);
        for (size_t i = 0; i < pixel.size(); ++i) ASSERT_NEAR(pixel[i], tiled[i], 0.01f) << i / 4;
    }
}

// A light the tile's list leaves out is not taken there, though it reaches the tile: with a
// light index buffer that lists the red light (pixel 52, 52; reach 24 pixels) for its own
// tile alone, the tile beside it stays unlit.
TEST_F(TiledLightingPicture, ALightLeftOutOfATilesListDoesNotLightIt) {
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE, LocalLightBuffers(manager_, 0.0f));
    const std::vector<float> unlit = ReadOutput();
    const LocalLightBuffers lights(manager_, 2.0f);
    ASSERT_TRUE(lights.Made());
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, lights);
    const std::vector<float> tiled = ReadOutput();
    IRenderResource* indices = job_->GetLightIndexBuffer();
    ASSERT_NE(indices, nullptr);
    const LightTileGrid grid = job_->GetLightTileGrid();
    ASSERT_EQ(grid, (LightTileGrid{4, 4}));
    constexpr uint32_t kLights = 2;
    constexpr uint32_t kRedTile = 15;  // column 3, row 3
    std::vector<uint32_t> slots(grid.ViewElements(), 0u);
    slots[kRedTile * kLights] = 0;                    // the red light
    slots[grid.TileCount() * kLights + kRedTile] = 1;  // its tile's count; every other tile's is 0
    const platform::gpu::Box box{0, 0, 0, grid.BufferBytes(), 1, 1};
    context_->UpdateSubresource(indices, 0, &box, slots.data(), 0, 0);
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE, lights);
    const std::vector<float> picture = ReadOutput();
    ASSERT_EQ(picture.size(), unlit.size());
    ASSERT_GT(Red(tiled, 44, 52), Red(unlit, 44, 52) + 0.1f) << "the red light reaches the tile beside its own";
    EXPECT_NEAR(Red(picture, 44, 52), Red(unlit, 44, 52), 0.002f) << "but is not listed there";
    EXPECT_NEAR(Red(picture, 52, 52), Red(tiled, 52, 52), 0.01f) << "its own tile lists it";
    EXPECT_NEAR(picture[(size_t{52} * kLitSize + 11) * 4 + 1], unlit[(size_t{52} * kLitSize + 11) * 4 + 1], 0.002f)
        << "the green light is listed nowhere";
}

// A lit area narrower than the output: the groups cover its tiles only; the threads of the
// last tile column that lie past the area write the clear colour, and the tiles beyond are
// left alone.
TEST_F(TiledLightingPicture, PixelsPastTheLitAreaTakeTheClearColourInItsLastTiles) {
    job_->SetViewportCallback([](RenderView&, void*, uint32_t* width, uint32_t*) { *width = 40; }, nullptr);
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, DeferredLocalLightBuffers{});
    const std::vector<float> picture = ReadOutput();
    ASSERT_EQ(picture.size(), size_t{kLitSize} * kLitSize * 4);
    const auto at = [&](uint32_t x, uint32_t y, uint32_t c) { return picture[(size_t{y} * kLitSize + x) * 4 + c]; };
    const DeferredLightingConstants scene = SceneConstants();
    EXPECT_GT(at(39, 50, 0), 0.3f);  // the floor, lit
    for (uint32_t x : {40u, 47u}) {
        for (uint32_t c = 0; c < 4; ++c) EXPECT_NEAR(at(x, 50, c), scene.clearColor[c], 0.002f) << x << " channel " << c;
    }
    for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(at(48, 50, c), 0.0f) << c;  // as cleared
}

// Without lights the tiled lighting gives the pixel pass's picture: the surface work is the
// same routine.
TEST_F(TiledLightingPicture, WithoutLightsTheTiledPictureIsThePixelPasses) {
    const DeferredLocalLightBuffers none;
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_NONE, none);
    const std::vector<float> pixel = ReadOutput();
    LightWith(FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE, none);
    const std::vector<float> tiled = ReadOutput();
    ASSERT_EQ(tiled.size(), pixel.size());
    ASSERT_FALSE(tiled.empty());
    for (size_t i = 0; i < tiled.size(); ++i) ASSERT_NEAR(tiled[i], pixel[i], 0.002f) << i;
}

// Without the processor's lists (culling type 0) the pixel pass takes no local light: the
// picture is the one without lights.
TEST_F(DeferredLightingPicture, LocalLightsWithoutCellListsAddNothing) {
    Light();
    const picture_test::Image unlit = ReadLit();
    const LocalLightBuffers lights(manager_, 0.0f);
    ASSERT_TRUE(lights.Made());
    job_->SetLocalLightBuffers(lights.Get());
    Light();
    const picture_test::Image image = ReadLit();
    ASSERT_FALSE(image.texels.empty());
    EXPECT_EQ(image.texels, unlit.texels);
}

// The buffers come from the view's scene constants by name, as the local lights' hook
// binds them.
TEST(DeferredLocalLightBuffers, AreReadFromTheSetByName) {
    class Counted final : public IRenderResource {
    public:
        void* QueryInterface(uint64_t) override { return nullptr; }
    };
    ParameterValueSetObject* object = CreateFrameParameterSet();
    ASSERT_NE(object, nullptr);
    object->AddRef();
    Counted lights;
    Counted cellLights;
    Counted cells;
    for (Counted* buffer : {&lights, &cellLights, &cells}) buffer->AddRef();
    const std::pair<const char*, Counted*> named[] = {
        {SCLocalLight::kContextBuffer, &lights}, {SCLocalLight::kIndexBuffer, &cellLights}, {SCLocalLight::kTileBuffer, &cells}};
    ParameterValueSet& set = object->Set();
    DeferredLocalLightBuffers out;
    ReadDeferredLocalLightBuffers(set, &out);
    for (IRenderResource* buffer : out.buffers) EXPECT_EQ(buffer, nullptr) << "none bound yet";
    for (const auto& [name, buffer] : named) {
        const NameSymbol symbol(name);
        for (uint32_t i = 0; i < set.GetCount(kParameterBufferObject); ++i) {
            if (set.GetName(kParameterBufferObject, i) == symbol.GetEntry()) set.SetBufferObject(i, buffer);
        }
    }
    ReadDeferredLocalLightBuffers(set, &out);
    EXPECT_EQ(out.buffers[0], &lights);
    EXPECT_EQ(out.buffers[1], &cellLights);
    EXPECT_EQ(out.buffers[2], &cells);
    set.ReleaseReferences();
    object->Release();
}

// The environment's cube, one radiance on every face, mirrors into the surfaces: the open
// floor gains its share, the floor in the box's shadow a smaller one (the shadow dims the
// reflection by the render option's share), the sky keeps the clear colour.
TEST_F(DeferredLightingPicture, TheEnvironmentCubeIsReflected) {
    Light();
    const picture_test::Image plain = ReadLit();
    ASSERT_FALSE(plain.texels.empty());
    constexpr uint32_t kFace = 4;
    std::vector<float> texels(size_t{kFace} * kFace * 4 * 6);
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = 2.0f;
        texels[i + 1] = 3.0f;
        texels[i + 2] = 4.0f;
        texels[i + 3] = 1.0f;
    }
    SubresourceEntry faces[6];
    for (uint32_t f = 0; f < 6; ++f) {
        faces[f].data = reinterpret_cast<uint64_t>(&texels[size_t{f} * kFace * kFace * 4]);
        faces[f].rowPitch = kFace * 16;
    }
    TextureDesc desc;
    desc.dimension = kDimensionTextureCube;
    desc.surfaceFormat = kFormatRgba32Float;
    desc.width = kFace;
    desc.height = kFace;
    desc.arraySize = 6;
    desc.miscFlags = kEngineMiscTextureCube;
    desc.bindFlags = kEngineBindShaderResource;
    desc.initialData = faces;
    RefPtr<IRenderResource> cube(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(cube);
    DeferredLightingConstants constants = SceneConstants();
    constants.iblParam[0] = fx_.Find<FxRenderOption>()->value.shadowIBLAttenuation;
    job_->SetLightingConstants(constants);
    job_->SetEnvironmentCube(cube.Get());
    Light();
    const picture_test::Image image = ReadLit();
    ASSERT_EQ(image.texels.size(), plain.texels.size());
    EXPECT_EQ(picture_test::MatchGolden(std::string(FX_GOLDEN_DIR) + "/deferred_lit_environment.png",
                                        "deferred_lit_environment", image),
              "");
    const auto gain = [&](uint32_t x, uint32_t y, int c) { return Pixel(image, x, y)[c] - Pixel(plain, x, y)[c]; };
    EXPECT_GT(gain(50, 32, 2), 4) << "the open floor";
    EXPECT_GT(gain(50, 32, 2), gain(50, 32, 0)) << "bluer than red, as the cube is";
    EXPECT_GT(gain(50, 32, 2), gain(17, 26, 2)) << "less in the box's shadow";
    EXPECT_GT(gain(17, 26, 2), 0) << "but some";
    EXPECT_EQ(gain(10, 2, 2), 0) << "the sky";
    job_->SetEnvironmentCube(nullptr);
}

}  // namespace
