// The height map renderer: its default camera, and on the GL device what loading it leaves in
// its targets.
#include "engine/render/fx/height_map_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/resource/material_draw_items.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel {
namespace {

TEST(HeightMapRenderer, DefaultCameraLooksAtTheOriginOverATwoHundredUnitSquare) {
    RefPtr<HeightMapRenderer> renderer(new HeightMapRenderer(nullptr));
    const qel::math::Vector4 origin = qel::math::TransformPoint(renderer->GetViewMatrix(), {0, 0, 0, 1});
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.z, -10.0f, 1e-5f);
    const qel::math::Matrix44& projection = renderer->GetProjectionMatrix();
    // View x of 100 and view y of -100 reach the edges; the near and far planes depth 0 and 1.
    EXPECT_NEAR(qel::math::TransformPoint(projection, {100, -100, -0.1f, 1}).x, 1.0f, 1e-6f);
    EXPECT_NEAR(qel::math::TransformPoint(projection, {100, -100, -0.1f, 1}).y, -1.0f, 1e-6f);
    EXPECT_NEAR(qel::math::TransformPoint(projection, {0, 0, -0.1f, 1}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(qel::math::TransformPoint(projection, {0, 0, -11.0f, 1}).z, 1.0f, 1e-6f);
    EXPECT_EQ(renderer->GetInverseWidth(), 0.0f);
    renderer->Load(nullptr);  // without an owner nothing is loaded
    EXPECT_EQ(renderer->GetPass(0), nullptr);
}

// The red byte of a target's first texel.
uint8_t ReadHeightMapTexel(RenderManager& manager, IRenderResource* target) {
    const auto* object = dynamic_cast<const ImplGpu::ViewObjectGpu*>(target);
    if (object == nullptr) return 0xEE;
    TextureDesc desc;
    desc.surfaceFormat = object->Info().surfaceFormat;
    desc.width = 1;
    desc.height = 1;
    desc.usage = kEngineUsageStaging;
    RefPtr<IRenderResource> staging(manager.GetRenderingDevice()->CreateTexture(desc));
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    const uint32_t origin[3] = {0, 0, 0};
    const platform::gpu::Box one{0, 0, 0, 1, 1, 1};
    platform::gpu::MappedSubresource mapped;
    uint8_t texel = 0xEE;
    if (staging && context->CopySubresourceRegion(staging.Get(), 0, origin, target, 0, &one) &&
        context->Map(staging.Get(), 0, 0, &mapped, true)) {
        std::memcpy(&texel, mapped.data, 1);
        context->Unmap(staging.Get(), 0);
    }
    return texel;
}

TEST(HeightMapRendererPicture, LoadingClearsItsTargetsAndKeepsTheInverseSize) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    ASSERT_TRUE(manager.CreateRenderBuffers(16, 16, 16, 16));
    FxParameterSet fx;
    fx.SetupDefaults();
    fx.Find<FxHeightMapParameter>()->value.renderTargetWidth = 1024;
    fx.Find<FxHeightMapParameter>()->value.renderTargetHeight = 512;
    RenderBufferSet* buffers = manager.GetRenderBuffers();
    buffers->GetFxStack().SetBottom(&fx);
    RenderTargetTable& table = buffers->GetTable();
    ASSERT_TRUE(table.Setup(manager.GetRenderingDevice(), nullptr, 16, 16, 16, 16));
    const float marker[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (uint32_t target = HeightMapRenderer::kStoreTarget; target <= HeightMapRenderer::kLastTarget; ++target) {
        table.ClearTarget(RenderTargetHandle(target), marker);
    }
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    table.SetClearColor(half);

    RefPtr<HeightMapRenderer> renderer(new HeightMapRenderer(&manager));
    renderer->Load(manager.GetRenderingDevice());
    EXPECT_EQ(renderer->GetInverseWidth(), 1.0f / 1024.0f);
    EXPECT_EQ(renderer->GetInverseHeight(), 1.0f / 512.0f);
    for (uint32_t target = HeightMapRenderer::kFirstTarget; target <= HeightMapRenderer::kLastTarget; ++target) {
        EXPECT_EQ(ReadHeightMapTexel(manager, table.Get(RenderTargetHandle(target))), 0u) << target;
    }
    EXPECT_NEAR(ReadHeightMapTexel(manager, table.Get(RenderTargetHandle(HeightMapRenderer::kStoreTarget))), 128, 1);
    EXPECT_EQ(ReadHeightMapTexel(manager, table.Get(RenderTargetHandle(40u))), 255u) << "40 is not the map's";
    // None of its shaders are among the built-in containers: every pass is there, none set up.
    for (uint32_t i = 0; i < HeightMapRenderer::kPassCount; ++i) {
        ASSERT_NE(renderer->GetPass(i), nullptr);
        EXPECT_FALSE(renderer->GetPass(i)->IsSetUp());
        EXPECT_FALSE(renderer->GetProgram(i)->IsSetUp());
    }
    EXPECT_EQ(renderer->GetReactorVertexShader(), nullptr);
}

std::string ReadHeightMapShader(const char* name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A draw list of items whose programs and state are their material's: a marked program word,
// an input-layout word, and a key that blends, culls back faces and writes no depth.
std::vector<MaterialDrawItem> MaterialItems(uint32_t count) {
    std::vector<MaterialDrawItem> items(count, MaterialDrawItem{});
    for (uint32_t i = 0; i < count; ++i) {
        MaterialDrawItem& item = items[i];
        item.inputsB[0] = 0x1000 + i;
        item.inputsB[1] = 0x2000 + i;
        item.inputsB[2] = 0x3000 + i;
        item.stateKey.SetBlendEnable(true, 2, 4, 0);
        (void)item.stateKey.Set(RenderStateKey::kCull, 2);
        (void)item.stateKey.Set(RenderStateKey::kDepthWrite, 0);
        (void)item.stateKey.Set(RenderStateKey::kStencilEnable, 1);
    }
    return items;
}

// The reactor pair takes over the programs and state of exactly the asked range of a draw
// list, cut at the list's end, and leaves the items' input layout and what the reactor key
// does not fix (here the stencil switch) as they were.
TEST(HeightMapRendererPicture, ApplyMakesARangeOfDrawItemsDrawAsReactors) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    // Any vertex and pixel program stand in for the reactor pair's containers.
    std::vector<std::string> containers;
    const char* sources[2][2] = {{HeightMapRenderer::kReactorVertexShader, "simple_vs"},
                                 {HeightMapRenderer::kReactorPixelShader, "copy_color"}};
    containers.reserve(2);
    for (const auto& source : sources) {
        containers.push_back(ReadHeightMapShader(source[1]));
        ASSERT_FALSE(containers.back().empty()) << source[1];
        manager.RegisterBuiltinContainer(source[0], containers.back().data(), containers.back().size());
    }
    ASSERT_TRUE(manager.CreateRenderBuffers(16, 16, 16, 16));
    RefPtr<HeightMapRenderer> renderer(new HeightMapRenderer(&manager));
    renderer->Load(manager.GetRenderingDevice());
    ASSERT_NE(renderer->GetReactorVertexShader(), nullptr);
    ASSERT_NE(renderer->GetReactorPixelShader(), nullptr);
    const auto vertex = reinterpret_cast<uint64_t>(renderer->GetReactorVertexShader());
    const auto pixel = reinterpret_cast<uint64_t>(renderer->GetReactorPixelShader());

    struct Case {
        uint32_t first;
        uint32_t count;
        uint32_t changed;
    };
    const Case cases[] = {
        {1, 2, 2},   // inside the list
        {3, 9, 2},   // past its end: cut at the end
        {0, 0, 0},   // an empty range
        {5, 1, 0},   // starting at the end
        {9, 1, 0},   // starting beyond it
        {0, 5, 5},   // the whole list
    };
    constexpr uint32_t kListCount = 5;
    for (const Case& c : cases) {
        std::vector<MaterialDrawItem> items = MaterialItems(kListCount);
        const std::vector<MaterialDrawItem> before = items;
        EXPECT_EQ(renderer->Apply(items.data(), kListCount, c.first, c.count), c.changed) << c.first << "+" << c.count;
        for (uint32_t i = 0; i < kListCount; ++i) {
            const MaterialDrawItem& item = items[i];
            const bool inRange = i >= c.first && i < c.first + c.changed;
            SCOPED_TRACE(testing::Message() << "range " << c.first << "+" << c.count << ", item " << i);
            EXPECT_EQ(item.inputsB[2], before[i].inputsB[2]);
            if (!inRange) {
                EXPECT_EQ(std::memcmp(&item, &before[i], sizeof(item)), 0);
                continue;
            }
            EXPECT_EQ(item.inputsB[0], vertex);
            EXPECT_EQ(item.inputsB[1], pixel);
            EXPECT_EQ(item.stateKey.Get(RenderStateKey::kBlendEnable), 0u);
            EXPECT_EQ(item.stateKey.Get(RenderStateKey::kCull), 0u);
            EXPECT_EQ(item.stateKey.Get(RenderStateKey::kDepthWrite), 1u);
            EXPECT_EQ(item.stateKey.Get(RenderStateKey::kDepthTest), 1u);
            EXPECT_EQ(item.stateKey.Get(RenderStateKey::kStencilEnable), 1u);
        }
    }
    EXPECT_EQ(renderer->Apply(nullptr, kListCount, 0, 1), 0u);
}

// Without its reactor programs the renderer leaves a list as the materials made it, rather
// than giving its items no programs at all.
TEST(HeightMapRenderer, ApplyWithoutTheReactorProgramsChangesNothing) {
    RefPtr<HeightMapRenderer> renderer(new HeightMapRenderer(nullptr));
    std::vector<MaterialDrawItem> items = MaterialItems(3);
    const std::vector<MaterialDrawItem> before = items;
    EXPECT_EQ(renderer->Apply(items.data(), 3, 0, 3), 0u);
    EXPECT_EQ(std::memcmp(items.data(), before.data(), sizeof(MaterialDrawItem) * 3), 0);
}

}  // namespace
}  // namespace rk::vadrel
