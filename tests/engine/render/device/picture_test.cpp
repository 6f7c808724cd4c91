// Draws textured, blended quads through the rendering context on the GL device, reads the
// target back and matches it with a golden image. Golden images are made on purpose:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/engine_render_device_tests --gtest_filter='Picture*'
// writes them into tests/engine/render/device/golden/ from what the device draws.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

constexpr uint32_t kSize = 64;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct SpriteVertex {
    float x, y, u, v;
    uint8_t color[4];
};
static_assert(sizeof(SpriteVertex) == 20);

constexpr SpriteVertex kQuads[12] = {
    // Opaque, white.
    {8, 8, 0, 0, {255, 255, 255, 255}}, {40, 8, 1, 0, {255, 255, 255, 255}},
    {8, 40, 0, 1, {255, 255, 255, 255}}, {40, 40, 1, 1, {255, 255, 255, 255}},
    // Half transparent, over the first.
    {24, 24, 0, 0, {255, 255, 255, 128}}, {56, 24, 1, 0, {255, 255, 255, 128}},
    {24, 56, 0, 1, {255, 255, 255, 128}}, {56, 56, 1, 1, {255, 255, 255, 128}},
    // Tinted green, sampled linearly.
    {4, 44, 0, 0, {128, 255, 128, 255}}, {20, 44, 1, 0, {128, 255, 128, 255}},
    {4, 60, 0, 1, {128, 255, 128, 255}}, {20, 60, 1, 1, {128, 255, 128, 255}},
};

// One device and the objects of the scene, shared by the cases of the process.
class PictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gpu::Device* native = gpu_test::SharedGlDevice();
        if (native == nullptr) return;
        if (!CreateRenderingDeviceGpu(native, &device_, &immediate_)) return;
        scene_ = new Scene();
        if (!scene_->Build(*device_)) {
            delete scene_;
            scene_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete scene_;
        scene_ = nullptr;
        if (immediate_ != nullptr) immediate_->Release();
        if (device_ != nullptr) device_->Release();
        immediate_ = nullptr;
        device_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(scene_, nullptr) << "the GL device or the scene could not be made"; }

    struct Scene {
        RenderTargetGpu* target = nullptr;
        TextureViewGpu* staging = nullptr;
        TextureViewGpu* checker = nullptr;
        BufferObjectGpu* vertices = nullptr;
        BufferObjectGpu* indices = nullptr;
        BufferObjectGpu* constants = nullptr;
        ShaderObjectGpu* vertexProgram = nullptr;
        ShaderObjectGpu* pixelProgram = nullptr;
        gpu::Shader* vertexShader = nullptr;  // the programs' only blocks
        gpu::Shader* pixelShader = nullptr;
        gpu::InputLayout* layout = nullptr;

        template <class T>
        static T* Take(T* object) {
            if (object != nullptr) object->AddRef();
            return object;
        }

        bool Build(RenderingDeviceGpu& device) {
            TextureDesc targetDesc;
            targetDesc.surfaceFormat = 1;
            targetDesc.width = targetDesc.height = kSize;
            targetDesc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
            target = Take(device.CreateRenderTarget(targetDesc));
            TextureDesc stagingDesc = targetDesc;
            stagingDesc.bindFlags = 0;
            stagingDesc.usage = kEngineUsageStaging;
            staging = Take(device.CreateTexture(stagingDesc));

            // White and orange squares of 2 x 2 texels.
            uint8_t texels[4 * 4 * 4];
            for (uint32_t y = 0; y < 4; ++y) {
                for (uint32_t x = 0; x < 4; ++x) {
                    const bool white = ((x / 2) + (y / 2)) % 2 == 0;
                    uint8_t* t = &texels[(y * 4 + x) * 4];
                    t[0] = 255;
                    t[1] = white ? 255 : 128;
                    t[2] = white ? 255 : 0;
                    t[3] = 255;
                }
            }
            const SubresourceEntry entry{reinterpret_cast<uintptr_t>(texels), 16, 0};
            TextureDesc checkerDesc;
            checkerDesc.surfaceFormat = 1;
            checkerDesc.width = checkerDesc.height = 4;
            checkerDesc.bindFlags = kEngineBindShaderResource;
            checkerDesc.usage = kEngineUsageImmutable;
            checkerDesc.initialData = &entry;
            checker = Take(device.CreateTexture(checkerDesc));

            const SpriteVertex* quads = kQuads;
            BufferDesc vertexDesc;
            vertexDesc.size = sizeof(kQuads);
            vertexDesc.initialData = reinterpret_cast<uintptr_t>(quads);
            vertexDesc.bindFlags = kEngineBindVertexBuffer;
            vertexDesc.usage = kEngineUsageImmutable;
            vertices = Take(device.CreateVertexBuffer(vertexDesc));
            const uint16_t quadIndices[18] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11};
            BufferDesc indexDesc;
            indexDesc.size = sizeof(quadIndices);
            indexDesc.initialData = reinterpret_cast<uintptr_t>(quadIndices);
            indexDesc.bindFlags = kEngineBindIndexBuffer;
            indexDesc.elementFormat = 8;  // 16-bit indices
            indexDesc.usage = kEngineUsageImmutable;
            indices = Take(device.CreateIndexBuffer(indexDesc));
            // Pixels to clip space, y down.
            const float scaleOffset[4] = {2.0f / kSize, -2.0f / kSize, -1.0f, 1.0f};
            BufferDesc constantDesc;
            constantDesc.size = sizeof(scaleOffset);
            constantDesc.initialData = reinterpret_cast<uintptr_t>(scaleOffset);
            constantDesc.bindFlags = kEngineBindConstantBuffer;
            constantDesc.usage = kEngineUsageImmutable;
            constants = Take(device.CreateConstantBuffer(constantDesc));

            const std::string vs = ReadText(std::string(ENGINE_SHADER_DIR) + "/sprite_vs.shader");
            const std::string ps = ReadText(std::string(ENGINE_SHADER_DIR) + "/sprite_ps.shader");
            vertexProgram = Take(device.CreateVertexShader(vs.data(), vs.size()));
            pixelProgram = Take(device.CreatePixelShader(ps.data(), ps.size()));
            vertexShader = vertexProgram != nullptr ? vertexProgram->GetShader(0) : nullptr;
            pixelShader = pixelProgram != nullptr ? pixelProgram->GetShader(0) : nullptr;
            const gpu::InputElementDesc elements[3] = {
                {"POSITION", 0, gpu::kFormatR32G32Float, 0, 0},
                {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, 8},
                {"COLOR", 0, gpu::kFormatR8G8B8A8Unorm, 0, 16},
            };
            layout = device.CreateVertexLayout(elements, 3);
            return target && staging && checker && vertices && indices && constants && vertexShader &&
                   pixelShader && layout;
        }

        ~Scene() {
            for (RefCountObject* object : std::initializer_list<RefCountObject*>{
                     target, staging, checker, vertices, indices, constants, vertexProgram, pixelProgram}) {
                if (object != nullptr) object->Release();
            }
            gpu::ReleaseObject(layout);
        }

        void Draw(RenderingContextGpu& context) const {
            RenderTargetSetDesc targets;
            targets.Set(target, nullptr);
            context.SetRenderTargets(targets);
            const float background[4] = {0.1f, 0.2f, 0.4f, 1.0f};
            context.ClearRenderTarget(target, background);
            const Viewport viewport(kSize, kSize);
            context.SetViewports(&viewport, 1);
            context.SetDepthTestEnable(false);
            context.SetDepthWriteEnable(false);
            context.SetCullMode(0);
            const ProgramShadersBinding program{vertexShader, pixelShader, layout};
            context.BindProgramShaders(&program);
            context.SetConstantBuffer(kStageVertex, 0, constants, true);
            context.SetShaderResource(kStagePixel, 0, checker, true);
            const SamplerDescription pointClamp{0, 0, 0, 2, 2, 2, 0, 0.0f};
            const SamplerDescription linearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
            context.SetSampler(kStagePixel, 0, &pointClamp, true);
            const RenderingContextGpu::VertexBufferBinding stream{vertices, sizeof(SpriteVertex), 0};
            context.SetVertexBuffers(0, &stream, 1);
            context.SetIndexBuffer(indices, 0);
            context.SetPrimitiveTopology(3);
            context.SetBlend(false, 1, 0, 0);
            context.DrawIndexed(6, 0, 0);
            context.SetBlend(true, 2, 4, 0);  // source alpha, inverse source alpha
            context.DrawIndexed(6, 6, 0);
            context.SetSampler(kStagePixel, 0, &linearClamp, true);
            context.DrawIndexed(6, 12, 0);
        }

        // The same quads from processor memory through the transient ring.
        void DrawFromMemory(RenderingContextGpu& context) const {
            RenderTargetSetDesc targets;
            targets.Set(target, nullptr);
            context.SetRenderTargets(targets);
            const float background[4] = {0.1f, 0.2f, 0.4f, 1.0f};
            context.ClearRenderTarget(target, background);
            const Viewport viewport(kSize, kSize);
            context.SetViewports(&viewport, 1);
            context.SetDepthTestEnable(false);
            context.SetDepthWriteEnable(false);
            context.SetCullMode(0);
            const ProgramShadersBinding program{vertexShader, pixelShader, layout};
            context.BindProgramShaders(&program);
            context.SetConstantBuffer(kStageVertex, 0, constants, true);
            context.SetShaderResource(kStagePixel, 0, checker, true);
            const SamplerDescription pointClamp{0, 0, 0, 2, 2, 2, 0, 0.0f};
            const SamplerDescription linearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
            context.SetSampler(kStagePixel, 0, &pointClamp, true);
            context.SetPrimitiveTopology(3);
            const uint16_t quadIndices[6] = {0, 1, 2, 2, 1, 3};
            for (uint32_t quad = 0; quad < 3; ++quad) {
                context.SetBlend(quad != 0, quad == 0 ? 1 : 2, quad == 0 ? 0 : 4, 0);
                if (quad == 2) context.SetSampler(kStagePixel, 0, &linearClamp, true);
                context.DrawIndexedUser(quadIndices, 6, &kQuads[quad * 4], 4, sizeof(SpriteVertex));
            }
        }

        picture_test::Image ReadBack(RenderingContextGpu& context) const {
            picture_test::Image image{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
            if (!context.CopyResource(staging, 0, target, 0)) return image;
            gpu::MappedSubresource mapped;
            if (!context.Map(staging, 0, 0, &mapped, true)) return image;
            for (uint32_t row = 0; row < kSize; ++row) {
                std::memcpy(&image.texels[row * kSize * 4], static_cast<uint8_t*>(mapped.data) + row * mapped.rowPitch,
                            kSize * 4);
            }
            context.Unmap(staging, 0);
            return image;
        }
    };

    static std::string Golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name + ".png"; }

    static RenderingDeviceGpu* device_;
    static RenderingContextGpu* immediate_;
    static Scene* scene_;
};

RenderingDeviceGpu* PictureTest::device_ = nullptr;
RenderingContextGpu* PictureTest::immediate_ = nullptr;
PictureTest::Scene* PictureTest::scene_ = nullptr;

TEST_F(PictureTest, TexturedBlendedQuadsMatchTheGoldenImage) {
    scene_->Draw(*immediate_);
    const picture_test::Image image = scene_->ReadBack(*immediate_);
    EXPECT_EQ(picture_test::MatchGolden(Golden("textured_quads"), "textured_quads", image), "");
}

// The blur programs: one white texel on black, blurred by the 3 x 3 kernel in two passes,
// spreads as 1-2-1 in each direction.
TEST_F(PictureTest, GaussianBlurSpreadsATexelByBinomialWeights) {
    constexpr uint32_t kBlurSize = 16;
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = desc.height = kBlurSize;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RenderTargetGpu* targets[3] = {};  // source, intermediate, output
    TextureViewGpu* views[3] = {};
    for (int i = 0; i < 3; ++i) {
        targets[i] = Scene::Take(device_->CreateRenderTarget(desc));
        ASSERT_NE(targets[i], nullptr);
        ViewDesc view;
        view.surfaceFormat = 1;
        view.kind = kDimensionTexture2D;
        views[i] = Scene::Take(device_->CreateTextureView(view, targets[i]));
        ASSERT_NE(views[i], nullptr);
    }
    const float black[4] = {0, 0, 0, 1};
    immediate_->ClearRenderTarget(targets[0], black);
    const uint8_t white[4] = {255, 255, 255, 255};
    const platform::gpu::Box texel{8, 8, 0, 9, 9, 1};
    immediate_->UpdateSubresource(targets[0], 0, &texel, white, 4, 4);

    const std::string vs = ReadText(std::string(ENGINE_SHADER_DIR) + "/simple_vs.shader");
    const std::string ps = ReadText(std::string(ENGINE_SHADER_DIR) + "/fast_gauss3x3.shader");
    ShaderObjectGpu* vertexProgram = Scene::Take(device_->CreateVertexShader(vs.data(), vs.size()));
    ShaderObjectGpu* pixelProgram = Scene::Take(device_->CreatePixelShader(ps.data(), ps.size()));
    ASSERT_NE(vertexProgram, nullptr);
    ASSERT_NE(pixelProgram, nullptr);
    struct BlurConstants {
        float factor[4];
        uint32_t flags[4];  // weighted alpha off, clamp sampler on
    };
    const BlurConstants passes[2] = {{{1.0f / kBlurSize, 0, 0, 0}, {0, 1, 0, 0}},
                                     {{0, 1.0f / kBlurSize, 0, 0}, {0, 1, 0, 0}}};
    BufferObjectGpu* constants[2] = {};
    for (int i = 0; i < 2; ++i) {
        BufferDesc bufferDesc;
        bufferDesc.size = sizeof(BlurConstants);
        bufferDesc.initialData = reinterpret_cast<uintptr_t>(&passes[i]);
        bufferDesc.bindFlags = kEngineBindConstantBuffer;
        bufferDesc.usage = kEngineUsageImmutable;
        constants[i] = Scene::Take(device_->CreateConstantBuffer(bufferDesc));
        ASSERT_NE(constants[i], nullptr);
    }
    const ProgramShadersBinding program{vertexProgram->GetShader(0), pixelProgram->GetShader(0), nullptr};
    const SamplerDescription clamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
    const SamplerDescription border{1, 1, 1, 3, 3, 3, 0, 0.0f};
    for (int pass = 0; pass < 2; ++pass) {
        RenderTargetSetDesc set;
        set.Set(targets[pass + 1], nullptr);
        immediate_->SetRenderTargets(set);
        const Viewport viewport(kBlurSize, kBlurSize);
        immediate_->SetViewports(&viewport, 1);
        immediate_->SetDepthTestEnable(false);
        immediate_->SetBlend(false, 1, 0, 0);
        immediate_->BindProgramShaders(&program);
        immediate_->SetConstantBuffer(kStagePixel, 0, constants[pass], true);
        immediate_->SetShaderResource(kStagePixel, 0, views[pass], true);
        immediate_->SetShaderResource(kStagePixel, 1, views[pass], true);
        immediate_->SetSampler(kStagePixel, 0, &clamp, true);
        immediate_->SetSampler(kStagePixel, 1, &border, true);
        immediate_->SetPrimitiveTopology(3);
        immediate_->Draw(3, 0);
    }
    immediate_->UnbindAll();

    TextureDesc stagingDesc = desc;
    stagingDesc.bindFlags = 0;
    stagingDesc.usage = kEngineUsageStaging;
    TextureViewGpu* staging = Scene::Take(device_->CreateTexture(stagingDesc));
    ASSERT_TRUE(immediate_->CopyResource(staging, 0, targets[2], 0));
    platform::gpu::MappedSubresource mapped;
    ASSERT_TRUE(immediate_->Map(staging, 0, 0, &mapped, true));
    picture_test::Image image{kBlurSize, kBlurSize, std::vector<uint8_t>(kBlurSize * kBlurSize * 4)};
    for (uint32_t row = 0; row < kBlurSize; ++row) {
        std::memcpy(&image.texels[row * kBlurSize * 4], static_cast<uint8_t*>(mapped.data) + row * mapped.rowPitch,
                    kBlurSize * 4);
    }
    immediate_->Unmap(staging, 0);
    auto red = [&](uint32_t x, uint32_t y) { return image.texels[(y * kBlurSize + x) * 4]; };
    EXPECT_EQ(red(8, 8), 64);  // 255 x 2/4 x 2/4
    EXPECT_EQ(red(7, 8), 32);
    EXPECT_EQ(red(7, 7), 16);
    EXPECT_EQ(red(6, 8), 0);
    EXPECT_EQ(picture_test::MatchGolden(Golden("gauss3x3"), "gauss3x3", image), "");

    for (RefCountObject* object : std::initializer_list<RefCountObject*>{
             targets[0], targets[1], targets[2], views[0], views[1], views[2], constants[0], constants[1],
             vertexProgram, pixelProgram, staging}) {
        object->Release();
    }
}

TEST_F(PictureTest, QuadsFromProcessorMemoryDrawTheSamePicture) {
    scene_->DrawFromMemory(*immediate_);
    const picture_test::Image image = scene_->ReadBack(*immediate_);
    EXPECT_EQ(picture_test::MatchGolden(Golden("textured_quads"), "textured_quads_from_memory", image), "");
}

TEST_F(PictureTest, ReplayedCommandListDrawsTheSamePicture) {
    RenderingContextGpu* recorder = device_->CreateRenderingContext(0);
    ASSERT_NE(recorder, nullptr);
    recorder->AddRef();
    ASSERT_TRUE(recorder->Begin());
    scene_->Draw(*recorder);
    CommandListGpu* list = recorder->FinishCommandList();
    ASSERT_NE(list, nullptr);
    // Whatever the immediate context held before, the list draws from the default state.
    const float red[4] = {1, 0, 0, 1};
    immediate_->ClearRenderTarget(scene_->target, red);
    immediate_->SetBlend(true, 1, 1, 0);
    EXPECT_TRUE(immediate_->ExecuteCommandList(list));
    const picture_test::Image image = scene_->ReadBack(*immediate_);
    EXPECT_EQ(picture_test::MatchGolden(Golden("textured_quads"), "textured_quads_replayed", image), "");
    list->Release();
    recorder->Release();
}

}  // namespace
