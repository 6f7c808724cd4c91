// The built-in G-buffer fill program on the GL device: a square covering the view is drawn
// into four colour targets, and what each target holds is read back and decoded the way the
// deferred lighting decodes it, for normals on both sides of the normal encoding's fold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/shadow_caster_hook.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kGBufferTestSize = 8;
constexpr uint32_t kGBufferTargetCount = 4;
constexpr uint8_t kGBufferSurfaceFlag = 64;

struct GBufferTestVertex {
    float position[3];
    float normal[3];
};
static_assert(sizeof(GBufferTestVertex) == 24);

// The program's constant block: identity matrices place the square in clip space.
struct GBufferTestConstants {
    float world[16];
    float viewProjection[16];
    float baseColour[4];
    float emission[4];
    float surface[4];
};
static_assert(sizeof(GBufferTestConstants) == 176);

constexpr uint16_t kGBufferSquareIndices[6] = {0, 1, 2, 2, 1, 3};

std::string ReadGBufferTestShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The deferred lighting's normal decoding, on bytes as the targets hold them.
void DecodeGBufferTestNormal(uint8_t ex, uint8_t ey, float out[3]) {
    const float x = ex / 255.0f * 2.0f - 1.0f;
    const float y = ey / 255.0f * 2.0f - 1.0f;
    float n[3] = {x, 1.0f - std::fabs(x) - std::fabs(y), y};
    if (n[1] < 0.0f) {
        n[0] = (1.0f - std::fabs(y)) * (x >= 0.0f ? 1.0f : -1.0f);
        n[2] = (1.0f - std::fabs(x)) * (y >= 0.0f ? 1.0f : -1.0f);
    }
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i) out[i] = n[i] / length;
}

class GBufferFillPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : ShadowCasterHook::kShaderNames) {
            containers_.push_back(ReadGBufferTestShader(name));
            ASSERT_FALSE(containers_.back().empty()) << name;
        }
        for (uint32_t i = 0; i < ShadowCasterHook::kShaderCount; ++i) {
            manager_.RegisterBuiltinContainer(ShadowCasterHook::kShaderNames[i], containers_[i].data(),
                                              containers_[i].size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(kGBufferTestSize, kGBufferTestSize, kGBufferTestSize,
                                                 kGBufferTestSize));
        context_ = manager_.GetImmediateContext();
        SetCurrentThreadContext(context_);
    }
    void TearDown() override { SetCurrentThreadContext(nullptr); }

    ImplGpu::RenderingDeviceGpu* Device() { return manager_.GetRenderingDevice(); }

    RefPtr<IRenderResource> MakeTarget() {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kGBufferTestSize;
        desc.height = kGBufferTestSize;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        return RefPtr<IRenderResource>(Device()->CreateRenderTarget(desc));
    }

    // The texel in the middle of `target`, as its four bytes.
    std::vector<uint8_t> MiddleTexel(IRenderResource* target) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kGBufferTestSize;
        desc.height = kGBufferTestSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(Device()->CreateTexture(desc));
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        const uint32_t middle = kGBufferTestSize / 2;
        const uint8_t* row = static_cast<const uint8_t*>(mapped.data) + middle * mapped.rowPitch;
        std::vector<uint8_t> texel(row + middle * 4, row + middle * 4 + 4);
        context_->Unmap(staging.Get(), 0);
        return texel;
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

TEST_F(GBufferFillPicture, ASurfaceIsWrittenAsTheDeferredLightingReadsIt) {
    const std::string vs = ReadGBufferTestShader("model_gbuffer_vs");
    const std::string ps = ReadGBufferTestShader("model_gbuffer_ps");
    RefPtr<ImplGpu::ShaderObjectGpu> vertex(Device()->CreateVertexShader(vs.data(), vs.size()));
    RefPtr<ImplGpu::ShaderObjectGpu> pixel(Device()->CreatePixelShader(ps.data(), ps.size()));
    ASSERT_TRUE(vertex && pixel);
    const platform::gpu::InputElementDesc elements[2] = {
        {"POSITION", 0, platform::gpu::kFormatR32G32B32Float, 0, 0, false, 0},
        {"NORMAL", 0, platform::gpu::kFormatR32G32B32Float, 0, 12, false, 0},
    };
    platform::gpu::InputLayout* layout = Device()->CreateVertexLayout(elements, 2);
    ASSERT_NE(layout, nullptr);
    BufferDesc constantDesc;
    constantDesc.size = sizeof(GBufferTestConstants);
    constantDesc.bindFlags = kEngineBindConstantBuffer;
    RefPtr<IRenderResource> constants(Device()->CreateConstantBuffer(constantDesc));
    ASSERT_TRUE(constants);
    GBufferTestConstants values{};
    for (int i = 0; i < 4; ++i) values.world[i * 5] = values.viewProjection[i * 5] = 1.0f;
    const float base[4] = {0.8f, 0.4f, 0.2f, 1.0f};
    const float emission[4] = {0.0f, 0.2f, 0.6f, 0.0f};
    const float surface[4] = {0.04f, 0.6f, 1.0f, 0.0f};
    std::memcpy(values.baseColour, base, sizeof(base));
    std::memcpy(values.emission, emission, sizeof(emission));
    std::memcpy(values.surface, surface, sizeof(surface));
    context_->UpdateSubresource(constants.Get(), 0, nullptr, &values, 0, 0);

    RefPtr<IRenderResource> targets[kGBufferTargetCount];
    RenderTargetSetDesc set;
    for (uint32_t t = 0; t < kGBufferTargetCount; ++t) {
        targets[t] = MakeTarget();
        ASSERT_TRUE(targets[t]) << t;
        set.colorTargets[t] = targets[t].Get();
    }
    set.colorTargetCount = kGBufferTargetCount;

    struct NormalCase {
        const char* name;
        float normal[3];
    };
    const NormalCase cases[] = {
        {"up", {0.0f, 1.0f, 0.0f}},
        {"down", {0.0f, -1.0f, 0.0f}},
        {"side", {1.0f, 0.0f, 0.0f}},
        {"back", {0.0f, 0.0f, -1.0f}},
        {"slanted above", {0.6f, 0.64f, -0.48f}},
        {"slanted below", {-0.48f, -0.6f, 0.64f}},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GBufferTestVertex> square;
        for (float y : {-1.0f, 1.0f}) {
            for (float x : {-1.0f, 1.0f}) square.push_back({{x, y, 0.5f}, {c.normal[0], c.normal[1], c.normal[2]}});
        }
        context_->SetRenderTargets(set);
        const Viewport viewport(kGBufferTestSize, kGBufferTestSize);
        context_->SetViewports(&viewport, 1);
        const ImplGpu::ProgramShadersBinding program{vertex->GetShader(0), pixel->GetShader(0), layout};
        context_->BindProgramShaders(&program);
        context_->SetConstantBuffer(ImplGpu::kStageVertex, 0, constants.Get(), true);
        context_->SetConstantBuffer(ImplGpu::kStagePixel, 0, constants.Get(), true);
        context_->SetCullMode(0);
        context_->SetDepthTestEnable(false);
        context_->SetDepthWriteEnable(false);
        context_->SetBlend(false, 1, 0, 0);
        context_->SetPrimitiveTopology(3);
        ASSERT_TRUE(context_->DrawIndexedUser(kGBufferSquareIndices, 6, square.data(), 4, sizeof(GBufferTestVertex)));
        context_->UnbindAll();

        std::vector<uint8_t> texels[kGBufferTargetCount];
        for (uint32_t t = 0; t < kGBufferTargetCount; ++t) {
            texels[t] = MiddleTexel(targets[t].Get());
            ASSERT_EQ(texels[t].size(), 4u) << t;
        }
        const auto byteOf = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(texels[0][i], byteOf(base[i]), 1) << "base colour " << i;
            EXPECT_NEAR(texels[2][i], byteOf(emission[i]), 1) << "added colour " << i;
        }
        // Only the surface flag: a plain model whose colour the lighting shades.
        EXPECT_EQ(texels[0][3], kGBufferSurfaceFlag);
        // The packed word 1: a shadow receiver of the plain model under the whole direct light.
        EXPECT_EQ(texels[2][3], 255);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(texels[3][i], byteOf(surface[i]), 1) << "surface " << i;
        float decoded[3];
        DecodeGBufferTestNormal(texels[1][0], texels[1][1], decoded);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(decoded[i], c.normal[i], 0.02f) << "normal " << i;
    }
    platform::gpu::ReleaseObject(layout);
}

}  // namespace
