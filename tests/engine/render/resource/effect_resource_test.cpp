#include "engine/render/resource/effect_resource.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/model_writer/effect_writer.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace rk::vadrel {
namespace {

using modelwriter::EffectDesc;
using modelwriter::kNoEffectShader;

modelwriter::EffectShader Shader(const std::string& name) {
    return {name, "main", tools::chunk::WriteShaderContainer(name, {}, {"er_code_" + name})};
}

EffectDesc TwoTechniqueEffect() {
    EffectDesc effect;
    effect.vertexShaders = {Shader("er_vs0"), Shader("er_vs1")};
    effect.pixelShaders = {Shader("er_ps0")};
    modelwriter::EffectPassDesc first;
    first.name = "er_p0";
    first.value1 = 0x1122334455667788ull;
    first.value2 = 7;
    first.vertexShader = 1;
    first.pixelShader = 0;
    first.resources = {{"er_diffuse", {5, 6}}, {"er_normal", {9}}};
    first.constants = {{"er_tint", {std::bit_cast<uint32_t>(0.5f), std::bit_cast<uint32_t>(2.0f)}}};
    modelwriter::EffectPassDesc second;
    second.name = "er_p1";
    second.pixelShader = 0;
    modelwriter::EffectPassDesc third;
    third.name = "er_p2";
    third.vertexShader = 0;
    effect.techniques = {{"er_a", "er_b", {first, second}}, {"", "", {third}}};
    return effect;
}

struct EffectDeviceFixture {
    EffectDeviceFixture() {
        native = new platform::gpu::RecordingDevice();
        EXPECT_TRUE(ImplGpu::CreateRenderingDeviceGpu(native, &device, &context));
    }
    ~EffectDeviceFixture() {
        context->Release();
        device->Release();
        EXPECT_EQ(native->GetLiveObjectCount(), 0u);
        native->Release();
    }
    platform::gpu::RecordingDevice* native = nullptr;
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
};

TEST(EffectResourceTest, PassesOfEveryTechniqueTakeTheirShadersNamesAndBindings) {
    EffectDeviceFixture gpu;
    const std::vector<uint8_t> bytes = modelwriter::WriteEffect(TwoTechniqueEffect());
    const char* reason = nullptr;
    EffectResource* effect = EffectResource::Create(gpu.device, bytes.data(), bytes.size(), &reason);
    ASSERT_NE(effect, nullptr) << reason;
    effect->AddRef();
    ASSERT_EQ(effect->GetPassCount(), 3u);
    EXPECT_EQ(effect->QueryInterface(kTagEffectResource), effect);
    const EffectPass* first = effect->GetEffectPass(0);
    EXPECT_STREQ(first->nameA->GetText(), "er_a");
    EXPECT_STREQ(first->nameB->GetText(), "er_b");
    EXPECT_EQ(first->passIndex, 0u);
    EXPECT_EQ(first->value1, 0x1122334455667788ull);
    EXPECT_EQ(first->value2, 7u);
    ASSERT_NE(first->shaders[0], nullptr);
    ASSERT_NE(first->shaders[1], nullptr);
    EXPECT_EQ(first->shaders[2], nullptr);
    EXPECT_EQ(first->bindingCounts[EffectPass::kResourceGroup], 2u);
    EXPECT_STREQ(first->bindings[EffectPass::kResourceGroup][1].name->GetText(), "er_normal");
    EXPECT_EQ(first->resourceValues[0], 5u) << "only the first value is kept";
    EXPECT_EQ(first->resourceValues[1], 9u);
    EXPECT_EQ(first->bindingCounts[EffectPass::kConstantGroup], 1u);
    EXPECT_EQ(first->constants[0][1], 2.0f);
    EXPECT_EQ(first->constants[0][2], 0.0f);
    const EffectPass* second = effect->GetEffectPass(1);
    EXPECT_EQ(second->passIndex, 1u);
    EXPECT_EQ(second->shaders[0], nullptr) << "no vertex shader";
    // Pixel shader 0 is the third shader of the list, after the two vertex shaders.
    EXPECT_EQ(second->shaders[1], first->shaders[1]);
    EXPECT_NE(effect->GetEffectPass(2)->shaders[0], first->shaders[0]);
    EXPECT_EQ(effect->GetEffectPass(2)->nameA, nullptr) << "empty technique names give no name";
    EXPECT_EQ(effect->GetEffectPass(2)->passIndex, 0u);
    // The view material resolution reads.
    const EffectPassRecord* view = effect->GetPass(0);
    EXPECT_EQ(view->shaders[0], first->shaders[0]);
    EXPECT_EQ(view->textureCount, 2u);
    EXPECT_STREQ(view->textures[0].slot->GetText(), "er_diffuse");
    EXPECT_EQ(effect->GetPass(3), nullptr);
    effect->Release();
}

TEST(EffectResourceTest, WithoutADeviceTheShadersAreSkippedAndThePassesCounted) {
    const std::vector<uint8_t> bytes = modelwriter::WriteEffect(TwoTechniqueEffect());
    EXPECT_EQ(ReadEffectValues(nullptr, bytes.data(), bytes.size(), nullptr, nullptr), 3u);
    EffectResource* effect = EffectResource::Create(nullptr, bytes.data(), bytes.size());
    ASSERT_NE(effect, nullptr);
    effect->AddRef();
    EXPECT_EQ(effect->GetEffectPass(0)->shaders[0], nullptr);
    effect->Release();
}

TEST(EffectResourceTest, ContainersThatBreakTheirFormatGiveNoEffect) {
    struct Case {
        const char* what;
        EffectDesc effect;
    };
    std::vector<Case> cases;
    {
        EffectDesc e = TwoTechniqueEffect();
        for (auto& technique : e.techniques) technique.passes.clear();
        cases.push_back({"techniques without passes", e});
    }
    {
        EffectDesc e = TwoTechniqueEffect();
        e.techniques[0].passes[0].vertexShader = 2;
        cases.push_back({"a vertex shader past its list", e});
    }
    {
        EffectDesc e = TwoTechniqueEffect();
        e.techniques[0].passes[1].pixelShader = 1;
        cases.push_back({"a pixel shader past its list", e});
    }
    {
        EffectDesc e = TwoTechniqueEffect();
        e.techniques[0].passes[0].resources.resize(5, {"er_more", {1}});
        cases.push_back({"five resource bindings", e});
    }
    {
        EffectDesc e = TwoTechniqueEffect();
        e.techniques[0].passes[0].constants.resize(5, {"er_more", {1}});
        cases.push_back({"five constant bindings", e});
    }
    {
        EffectDesc e = TwoTechniqueEffect();
        e.techniques[0].passes[0].constants[0].values.resize(5);
        cases.push_back({"five floats", e});
    }
    {
        EffectDesc e = TwoTechniqueEffect();
        e.vertexShaders[0].code = {1, 2, 3};
        cases.push_back({"a shader the device refuses", e});
    }
    EffectDeviceFixture gpu;
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = modelwriter::WriteEffect(c.effect);
        const char* reason = nullptr;
        EXPECT_EQ(EffectResource::Create(gpu.device, bytes.data(), bytes.size(), &reason), nullptr) << c.what;
        EXPECT_NE(reason, nullptr) << c.what;
    }
    // Every cut of a good container is refused.
    const std::vector<uint8_t> good = modelwriter::WriteEffect(TwoTechniqueEffect());
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        const std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(EffectResource::Create(gpu.device, bytes.data(), bytes.size()), nullptr) << cut;
    }
}

}  // namespace
}  // namespace rk::vadrel
