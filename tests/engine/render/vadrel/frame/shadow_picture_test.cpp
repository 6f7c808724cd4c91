// A textured floor and a textured plate floating above it, lit by a slanted directional
// light on the GL device. The shadow map job runs one cascade whose job draws the plate
// with the shadow-caster hook's depth program into a depth map, from the shadow camera the
// job's constants give the cascade pass; the lit pass then reads the map through the
// constants the job gives the scene's passes. The picture is compared with a golden image
// and the shadow's place is checked as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/shadow_caster_hook.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;
using Mat = qel::math::Matrix44;

constexpr uint32_t kShadowPictureSize = 48;
constexpr uint32_t kShadowMapSize = 64;
constexpr uint8_t kShadowDepthFormat = 10;
constexpr float kShadowBias = 0.01f;
constexpr float kAmbientShare = 0.3f;

struct LitVertex {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(LitVertex) == 32);

// A square of half size `half` at height `height` facing up, its texture once across it.
std::vector<LitVertex> FlatSquare(float half, float height) {
    return {{{-half, height, -half}, {0, 1, 0}, {0, 0}},
            {{half, height, -half}, {0, 1, 0}, {1, 0}},
            {{-half, height, half}, {0, 1, 0}, {0, 1}},
            {{half, height, half}, {0, 1, 0}, {1, 1}}};
}
constexpr uint16_t kSquareIndices[6] = {0, 1, 2, 2, 1, 3};

// The light comes from above +x: the plate's shadow falls towards -x.
const qel::math::Vector4 kTowardsLight{0.6f, 0.8f, 0.0f, 0.0f};

std::string ReadShadowPictureShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

Mat LightView() {
    const qel::math::Vector4 eye{kTowardsLight.x * 6.0f, kTowardsLight.y * 6.0f, 0.0f, 1.0f};
    return qel::math::MakeLookAtMatrix(eye, {0, 0, -1, 0}, {0, 0, 0, 1});
}
Mat LightProjection() { return qel::math::MakeOrthographicMatrix(3, -3, -3, 3, 0.5f, 12.0f); }

// One cascade, seen by the light; its job draws the plate into the depth map.
class PlateCascadeLayer final : public ShadowCascadeLayer {
public:
    class PlateJob final : public RenderJobBase {
    public:
        explicit PlateJob(PlateCascadeLayer* layer) : layer_(layer) {}
        void Execute(RenderView& view) override { layer_->DrawPlate(view); }

    private:
        PlateCascadeLayer* layer_;
    };

    RenderJobBase* CreateCascadeJob(bool, uint64_t) override {
        auto* job = new PlateJob(this);
        job->AddRef();
        return job;
    }
    void SetCascadePass(RenderJobBase&, uint32_t index, const ModelRenderEntry& pass) override {
        if (index == 0) cascadePass = pass.id;
    }
    uint32_t GetCascadeCount(const RenderView&) const override { return 1; }
    uint32_t ComputeCascades(const RenderView&, uint32_t, ShadowCascadeRecord* out) const override {
        const Mat view = LightView();
        const Mat projection = LightProjection();
        Mat product;
        qel::math::MultiplyMatrix4x4(&product, view, projection);
        std::memcpy(out[0].view, view.m, sizeof(out[0].view));
        std::memcpy(out[0].projection, projection.m, sizeof(out[0].projection));
        std::memcpy(out[0].viewProjection, product.m, sizeof(out[0].viewProjection));
        out[0].splitDepth = 100.0f;
        out[0].bias = 0.001f;
        return 1;
    }

    void DrawPlate(RenderView& view);

    uint32_t cascadePass = 0;
    ShadowMapRenderJob* owner = nullptr;
    IRenderResource* depth = nullptr;
    platform::gpu::Shader* vertexShader = nullptr;
    platform::gpu::InputLayout* layout = nullptr;
    IRenderResource* constants = nullptr;
    ParameterValueSet* frame = nullptr;
    bool drawn = false;
};

// The caster program's constant block: world and view-projection, then the planar values.
struct CasterConstants {
    float world[16];
    float viewProjection[16];
    float planar[5][4];
};

const float* FrameValues(ParameterValueSet& set, const char* name) {
    NameSymbolEntry* entry = NameSymbolTable::Intern(name);
    const uint32_t index = set.FindIndex(entry);
    entry->Release();
    return set.GetFloat4ArrayData(index);
}

void PlateCascadeLayer::DrawPlate(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    // The cascade pass's constants draw from the shadow camera.
    owner->GetParameterProvider()->UpdateShadowViewConstants(*frame, view, 0, cascadePass);
    CasterConstants values{};
    const Mat identity = qel::math::IdentityMatrix();
    std::memcpy(values.world, identity.m, sizeof(values.world));
    std::memcpy(values.viewProjection, FrameValues(*frame, "view_proj_matrix"), sizeof(values.viewProjection));
    context->UpdateSubresource(constants, 0, nullptr, &values, 0, 0);
    RenderTargetSetDesc targets;
    targets.Set(nullptr, depth);
    targets.colorTargetCount = 0;
    context->SetRenderTargets(targets);
    context->ClearDepthStencil(depth, 3, 1.0f, 0);
    const Viewport viewport(kShadowMapSize, kShadowMapSize);
    context->SetViewports(&viewport, 1);
    const ImplGpu::ProgramShadersBinding program{vertexShader, nullptr, layout};
    context->BindProgramShaders(&program);
    context->SetConstantBuffer(ImplGpu::kStageVertex, 0, constants, true);
    context->SetCullMode(0);
    context->SetBlend(false, 1, 0, 0);
    context->SetDepthTestEnable(true);
    context->SetDepthWriteEnable(true);
    context->SetDepthFunction(3);  // less or equal: the map is not reversed
    context->SetPrimitiveTopology(3);
    const std::vector<LitVertex> plate = FlatSquare(0.5f, 1.0f);
    drawn = context->DrawIndexedUser(kSquareIndices, 6, plate.data(), 4, sizeof(LitVertex));
}

// The lit pass's constant block.
struct LitConstants {
    float viewProjection[16];
    float shadowViewProjection[16];
    float towardsLight[4];
    float shadow[4];
};

uint32_t ShadowPictureTexel(const picture_test::Image& image, uint32_t x, uint32_t y) {
    uint32_t texel = 0;
    std::memcpy(&texel, &image.texels[(size_t{y} * image.width + x) * 4], sizeof(texel));
    return texel;
}

class ShadowPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        // The hook's programs come from the built-in containers the buffers' set-up loads.
        for (const char* name : ShadowCasterHook::kShaderNames) {
            containers_.push_back(ReadShadowPictureShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
        }
        for (uint32_t i = 0; i < ShadowCasterHook::kShaderCount; ++i) {
            manager_.RegisterBuiltinContainer(ShadowCasterHook::kShaderNames[i], containers_[i].data(),
                                              containers_[i].size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kShadowPictureSize, kShadowPictureSize, kShadowPictureSize,
                                                 kShadowPictureSize));
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    ImplGpu::RenderingDeviceGpu* Device() { return manager_.GetRenderingDevice(); }

    RefPtr<IRenderResource> MakeColour(uint32_t width, uint32_t height, const uint32_t* texels) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> texture(Device()->CreateRenderTarget(desc));
        const platform::gpu::Box box{0, 0, 0, width, height, 1};
        if (texture) context_->UpdateSubresource(texture.Get(), 0, &box, texels, width * 4, width * height * 4);
        return texture;
    }
    RefPtr<IRenderResource> ViewOf(IRenderResource* texture, uint8_t format) {
        ViewDesc desc;
        desc.surfaceFormat = format;
        desc.kind = kDimensionTexture2D;
        return RefPtr<IRenderResource>(Device()->CreateTextureView(desc, texture));
    }
    RefPtr<IRenderResource> MakeConstants(uint32_t size) {
        BufferDesc desc;
        desc.size = size;
        desc.bindFlags = kEngineBindConstantBuffer;
        return RefPtr<IRenderResource>(Device()->CreateConstantBuffer(desc));
    }

    picture_test::Image ReadTarget(IRenderResource* target) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kShadowPictureSize;
        desc.height = kShadowPictureSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(Device()->CreateTexture(desc));
        picture_test::Image image;
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return image;
        }
        image.width = kShadowPictureSize;
        image.height = kShadowPictureSize;
        image.texels.resize(size_t{kShadowPictureSize} * kShadowPictureSize * 4);
        for (uint32_t y = 0; y < kShadowPictureSize; ++y) {
            std::memcpy(&image.texels[size_t{y} * kShadowPictureSize * 4],
                        static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, kShadowPictureSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return image;
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

TEST_F(ShadowPicture, PlateCastsItsShadowThroughTheShadowMapJobOntoTheLitFloor) {
    ShadowCasterHook* hook = manager_.GetShadowCasterHook();
    ASSERT_NE(hook, nullptr);
    // The plate's shadow item: the hook's depth program, no pixel program.
    MaterialPassRecord pass{};
    DrawItemMaterial material;
    material.passes = &pass;
    material.passCount = 1;
    MaterialDrawItem items[2] = {};
    uint64_t names[1] = {};
    uint32_t codes[1] = {};
    uint16_t indices[2] = {};
    const MaterialDrawItemOutput out{items, names, codes, indices};
    MaterialDrawItemCounts counts{};
    ASSERT_EQ(hook->GatherItems(material, &out, &counts), 1u);
    auto* depthProgram = reinterpret_cast<ImplGpu::ShaderObjectGpu*>(items[0].inputsB[0]);
    ASSERT_NE(depthProgram, nullptr);
    EXPECT_EQ(items[0].inputsB[1], 0u);

    // The depth map, the two programs' layouts and constants.
    TextureDesc depthDesc;
    depthDesc.surfaceFormat = kShadowDepthFormat;
    depthDesc.width = kShadowMapSize;
    depthDesc.height = kShadowMapSize;
    depthDesc.bindFlags = kEngineBindShaderResource | kEngineBindDepthStencil;
    RefPtr<IRenderResource> depth(Device()->CreateDepthStencil(depthDesc));
    ASSERT_TRUE(depth);
    RefPtr<IRenderResource> depthView = ViewOf(depth.Get(), 0);
    ASSERT_TRUE(depthView);
    const platform::gpu::InputElementDesc elements[3] = {
        {"POSITION", 0, platform::gpu::kFormatR32G32B32Float, 0, 0, false, 0},
        {"NORMAL", 0, platform::gpu::kFormatR32G32B32Float, 0, 12, false, 0},
        {"TEXCOORD", 0, platform::gpu::kFormatR32G32Float, 0, 24, false, 0},
    };
    platform::gpu::InputLayout* layout = Device()->CreateVertexLayout(elements, 3);
    ASSERT_NE(layout, nullptr);
    RefPtr<IRenderResource> casterConstants = MakeConstants(sizeof(CasterConstants));
    RefPtr<IRenderResource> litConstants = MakeConstants(sizeof(LitConstants));
    ASSERT_TRUE(casterConstants && litConstants);
    ParameterValueSetObject* frame = CreateFrameParameterSet();
    ASSERT_NE(frame, nullptr);
    frame->AddRef();

    // The shadow map job with its one cascade.
    PlateCascadeLayer layer;
    manager_.SetShadowCascadeLayer(&layer);
    RefPtr<ShadowMapRenderJob> job(new ShadowMapRenderJob(nullptr, 0, false));
    job->GetConfig() = EngineShadowMapJobConfig();
    PipelineSetupDesc setup;
    setup.manager = &manager_;
    job->Setup(setup);
    layer.owner = job.Get();
    layer.depth = depth.Get();
    layer.vertexShader = depthProgram->GetShader(0);
    layer.layout = layout;
    layer.constants = casterConstants.Get();
    layer.frame = &frame->Set();
    frame_test::FxParameterValues fx;
    fx.hasShadow = true;
    fx.shadow.enabled = true;
    RenderView view;
    view.manager = &manager_;
    view.fx = &fx;
    view.frame.cameraCount = 1;
    const Mat cameraView = qel::math::MakeLookAtMatrix({0, 5, 0, 1}, {0, 0, -1, 0}, {0, 0, 0, 1});
    const Mat cameraProjection = qel::math::MakeOrthographicMatrix(2, -2, -2, 2, 0.5f, 10.0f);
    std::memcpy(view.frame.cameras[0].view, cameraView.m, sizeof(cameraView.m));
    std::memcpy(view.frame.cameras[0].projection, cameraProjection.m, sizeof(cameraProjection.m));
    view.frame.cameras[0].nearDistance = 0.5f;
    view.frame.cameras[0].farDistance = 10.0f;
    job->Execute(view);
    ASSERT_TRUE(layer.drawn);
    context_->UnbindAll();

    // The lit pass reads the map through the scene pass's shadow constants.
    job->GetParameterProvider()->UpdateShadowViewConstants(frame->Set(), view, 0, 0);
    LitConstants lit{};
    Mat cameraViewProjection;
    qel::math::MultiplyMatrix4x4(&cameraViewProjection, cameraView, cameraProjection);
    std::memcpy(lit.viewProjection, cameraViewProjection.m, sizeof(lit.viewProjection));
    std::memcpy(lit.shadowViewProjection, FrameValues(frame->Set(), "shadow_view_proj_matrix"),
                sizeof(lit.shadowViewProjection));
    const float towards[4] = {kTowardsLight.x, kTowardsLight.y, kTowardsLight.z, 0.0f};
    std::memcpy(lit.towardsLight, towards, sizeof(towards));
    lit.shadow[0] = kShadowBias;
    lit.shadow[1] = kAmbientShare;
    context_->UpdateSubresource(litConstants.Get(), 0, nullptr, &lit, 0, 0);

    // A 2 x 2 texture: light and dark green over the floor; the plate samples it too.
    const uint32_t floorTexels[4] = {0xFF60E060u, 0xFF30A030u, 0xFF30A030u, 0xFF60E060u};
    const uint32_t plateTexels[4] = {0xFF2080FFu, 0xFF2080FFu, 0xFF2080FFu, 0xFF2080FFu};
    RefPtr<IRenderResource> floorTexture = MakeColour(2, 2, floorTexels);
    RefPtr<IRenderResource> plateTexture = MakeColour(2, 2, plateTexels);
    RefPtr<IRenderResource> floorView = ViewOf(floorTexture.Get(), 1);
    RefPtr<IRenderResource> plateView = ViewOf(plateTexture.Get(), 1);
    const std::vector<uint32_t> black(kShadowPictureSize * kShadowPictureSize, 0xFF000000u);
    RefPtr<IRenderResource> target = MakeColour(kShadowPictureSize, kShadowPictureSize, black.data());
    ASSERT_TRUE(floorView && plateView && target);
    const std::string vs = ReadShadowPictureShader("model_lit_shadowed_vs");
    const std::string ps = ReadShadowPictureShader("model_lit_shadowed_ps");
    RefPtr<ImplGpu::ShaderObjectGpu> litVertex(Device()->CreateVertexShader(vs.data(), vs.size()));
    RefPtr<ImplGpu::ShaderObjectGpu> litPixel(Device()->CreatePixelShader(ps.data(), ps.size()));
    ASSERT_TRUE(litVertex && litPixel);

    RenderTargetSetDesc targets;
    targets.Set(target.Get(), nullptr);
    targets.colorTargetCount = 1;
    context_->SetRenderTargets(targets);
    const Viewport viewport(kShadowPictureSize, kShadowPictureSize);
    context_->SetViewports(&viewport, 1);
    const ImplGpu::ProgramShadersBinding program{litVertex->GetShader(0), litPixel->GetShader(0), layout};
    context_->BindProgramShaders(&program);
    context_->SetConstantBuffer(ImplGpu::kStageVertex, 0, litConstants.Get(), true);
    context_->SetConstantBuffer(ImplGpu::kStagePixel, 0, litConstants.Get(), true);
    const SamplerDescription point{0, 0, 0, 2, 2, 2, 0, 0.0f};
    context_->SetSampler(ImplGpu::kStagePixel, 0, &point, true);
    SamplerDescription shadowSampler{};
    ASSERT_TRUE(GetShadowSamplerDescription(0, &shadowSampler));
    context_->SetShaderResource(ImplGpu::kStagePixel, 1, depthView.Get(), true);
    context_->SetSampler(ImplGpu::kStagePixel, 1, &shadowSampler, true);
    context_->SetCullMode(0);
    context_->SetDepthTestEnable(false);
    context_->SetDepthWriteEnable(false);
    context_->SetBlend(false, 1, 0, 0);
    context_->SetPrimitiveTopology(3);
    const std::vector<LitVertex> floor = FlatSquare(2.0f, 0.0f);
    const std::vector<LitVertex> plate = FlatSquare(0.5f, 1.0f);
    context_->SetShaderResource(ImplGpu::kStagePixel, 0, floorView.Get(), true);
    ASSERT_TRUE(context_->DrawIndexedUser(kSquareIndices, 6, floor.data(), 4, sizeof(LitVertex)));
    context_->SetShaderResource(ImplGpu::kStagePixel, 0, plateView.Get(), true);
    ASSERT_TRUE(context_->DrawIndexedUser(kSquareIndices, 6, plate.data(), 4, sizeof(LitVertex)));
    context_->UnbindAll();

    const picture_test::Image image = ReadTarget(target.Get());
    ASSERT_EQ(image.texels.size(), size_t{kShadowPictureSize} * kShadowPictureSize * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(FRAME_GOLDEN_DIR) + "/shadowed_plate.png", "shadowed_plate", image),
              "");
    // The shadow lies 0.75 towards -x of the plate (height 1, light 0.6 : 0.8): at x -0.75
    // on the floor beside the plate it is dark, at x +1.25 the floor is lit.
    const auto pixelOf = [](float x) { return static_cast<uint32_t>((x + 2.0f) / 4.0f * kShadowPictureSize); };
    const uint32_t row = kShadowPictureSize / 2 + 3;
    const uint32_t shaded = ShadowPictureTexel(image, pixelOf(-0.85f), row);
    const uint32_t sunny = ShadowPictureTexel(image, pixelOf(1.25f), row);
    const auto green = [](uint32_t texel) { return (texel >> 8) & 0xFFu; };
    EXPECT_LT(green(shaded) * 2, green(sunny)) << std::hex << shaded << " " << sunny;

    job->Finalize();
    manager_.SetShadowCascadeLayer(nullptr);
    frame->Release();
    platform::gpu::ReleaseObject(layout);
}

}  // namespace
