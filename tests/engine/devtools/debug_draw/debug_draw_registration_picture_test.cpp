// Debug drawing through the program's renderer: the developer tools' factories registered
// with a rendering engine on the GL device, a client handing the frame's drawing context a
// box, whole frames drawn through the main pipeline and the presented image read back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/devtools/debug_draw/debug_draw_context.h"
#include "engine/devtools/debug_draw/debug_draw_registration.h"
#include "engine/devtools/debug_draw/debug_mesh.h"
#include "engine/devtools/debug_draw/debug_mesh_group.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/debug/debug_pipeline_set.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

constexpr uint32_t kFrameWidth = 64;
constexpr uint32_t kFrameHeight = 48;
// Texels as bytes R, G, B, A in memory order.
// The green bytes a side of the box leaves about its place: nearly a full texel's.
constexpr uint32_t kSideGreen = 0xE0u;
constexpr uint32_t kBackgroundTexel = 0xFF400000u;  // the screen colour below
// 0xRRGGBBAA, as debug drawing takes colours.
constexpr uint32_t kBoxColor = 0x00FF00FFu;

std::string ReadDebugDrawShaderFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Hands the frame's drawing context a box outline on the screen, its sides on texel centres
// of the frame, and notes what it was given.
class BoxClient final : public gfx::DebugDrawClient {
public:
    void DrawDebug(gfx::IDebugDrawContext& context, int32_t viewIndex) override {
        ++calls;
        lastView = viewIndex;
        ownKind = dynamic_cast<gfx::DebugDrawContext*>(&context) != nullptr;
        // Columns 16 and 47, rows 12 and 35.
        context.BeginScreen(kFrameWidth, kFrameHeight);
        context.DrawBoxMinMax({16.5f, 12.5f, 0.25f, 1.0f}, {47.5f, 35.5f, 0.75f, 1.0f}, kBoxColor);
    }

    int calls = 0;
    int32_t lastView = -2;
    bool ownKind = false;
};

// Draws a mesh group on the screen.
class MeshGroupClient final : public gfx::DebugDrawClient {
public:
    explicit MeshGroupClient(const dbg::DebugMeshGroup& group) : group_(group) {}
    void DrawDebug(gfx::IDebugDrawContext& context, int32_t) override {
        context.BeginScreen(kFrameWidth, kFrameHeight);
        group_.Draw(context);
    }

private:
    const dbg::DebugMeshGroup& group_;
};

class DebugDrawRegistrationPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        for (const char* name : {"simple_vs", "copy_rect", "color_accessibility_filter"}) {
            containers_.push_back(ReadDebugDrawShaderFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        gfx::RegisterDebugDrawFactories(*engine_);
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kFrameWidth;
        desc.windowHeight = kFrameHeight;
        graphics_->Initialize(desc);
        ASSERT_NE(engine_->GetPresentedImage(), nullptr);
        const float darkBlue[4] = {0.0f, 0.0f, 0.25f, 1.0f};
        graphics_->ExchangeScreenColor(darkBlue, nullptr);
    }

    void TearDown() override {
        // Reading back lets the device's workers finish before the process goes.
        if (engine_ != nullptr) (void)Present();
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
    }

    // The presented image's texels, row after row.
    std::vector<uint32_t> Present() {
        vadrel::ImplGpu::RenderingContextGpu* context = engine_->GetRenderingContext();
        vadrel::TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kFrameWidth;
        desc.height = kFrameHeight;
        desc.usage = vadrel::kEngineUsageStaging;
        vadrel::RefPtr<vadrel::IRenderResource> staging(engine_->GetRenderingDevice()->CreateTexture(desc));
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context->CopyResource(staging.Get(), 0, engine_->GetPresentedImage(), 0) ||
            !context->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        std::vector<uint32_t> texels(size_t{kFrameWidth} * kFrameHeight);
        for (uint32_t y = 0; y < kFrameHeight; ++y) {
            std::memcpy(&texels[y * kFrameWidth], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        kFrameWidth * 4);
        }
        context->Unmap(staging.Get(), 0);
        return texels;
    }

    std::vector<uint32_t> DrawFrame() {
        graphics_->Draw();
        return Present();
    }

    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
};

// The box given to the frame's drawing context is in the presented frame: its four sides
// green, its inside and the frame's corners the screen colour. Once the client leaves, the
// frame is again exactly the frame drawn before any client came.
TEST_F(DebugDrawRegistrationPicture, ABoxGivenToTheFramesContextIsPresented) {
    const std::vector<uint32_t> before = DrawFrame();
    ASSERT_EQ(before.size(), size_t{kFrameWidth} * kFrameHeight);
    for (uint32_t texel : before) ASSERT_EQ(texel, kBackgroundTexel);

    BoxClient client;
    ASSERT_TRUE(engine_->GetDebugDraw().AddClient(&client));
    const std::vector<uint32_t> frame = DrawFrame();
    ASSERT_EQ(frame.size(), before.size());
    EXPECT_EQ(client.calls, 1) << "once, for the one view";
    EXPECT_EQ(client.lastView, 0);
    EXPECT_TRUE(client.ownKind) << "the context comes from the registered factory";
    auto at = [&](uint32_t x, uint32_t y) { return frame[y * kFrameWidth + x]; };
    // The copy to the presented image filters: a side of one texel may come out shared
    // between its texel and a neighbour, its green in all.
    auto greenNear = [&](uint32_t x, uint32_t y, bool across) {
        uint32_t sum = 0;
        for (int32_t d = -1; d <= 1; ++d) {
            const uint32_t texel = across ? at(x + d, y) : at(x, y + d);
            sum += (texel >> 8) & 0xFFu;
        }
        return sum >= kSideGreen;
    };
    for (uint32_t y : {16u, 24u, 31u}) {
        EXPECT_TRUE(greenNear(16, y, true)) << "left side " << y;
        EXPECT_TRUE(greenNear(47, y, true)) << "right side " << y;
    }
    for (uint32_t x : {20u, 32u, 43u}) {
        EXPECT_TRUE(greenNear(x, 12, false)) << "top side " << x;
        EXPECT_TRUE(greenNear(x, 35, false)) << "bottom side " << x;
    }
    EXPECT_EQ(at(32, 24), kBackgroundTexel) << "inside the box";
    for (uint32_t x : {0u, kFrameWidth - 1}) {
        for (uint32_t y : {0u, kFrameHeight - 1}) EXPECT_EQ(at(x, y), kBackgroundTexel) << x << "," << y;
    }

    engine_->GetDebugDraw().RemoveClient(&client);
    EXPECT_EQ(DrawFrame(), before);
    EXPECT_EQ(client.calls, 1);
}

// The pipeline set comes from its factory once the device is there, with both programs; the
// mesh factory makes the developer tools' debug mesh, counted for the caller.
TEST_F(DebugDrawRegistrationPicture, TheFactoriesMakeThePipelineSetAndMeshes) {
    const gfx::DebugPipelineSet* set = engine_->GetDebugDraw().GetPipelineSet();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->IsReady());
    EXPECT_EQ(engine_->GetDebugDraw().GetPipelineSet(), set) << "made once";

    test_support::CountingAllocator heap;
    gfx::IDebugMesh* mesh = engine_->GetDebugDraw().CreateMesh(&heap);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(dynamic_cast<gfx::DebugMesh*>(mesh), nullptr);
    EXPECT_EQ(mesh->GetReferenceCount(), 1u);
    mesh->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(engine_->GetDebugDraw().CreateMesh(nullptr), nullptr);
}

// A mesh the engine's mesh factory made, kept in a mesh group and drawn by a client: its
// two triangles fill their square of the frame in the grey of a face seen edge-on to the
// light, the rest of the frame keeps the screen colour.
TEST_F(DebugDrawRegistrationPicture, AMeshFromTheMeshFactoryIsPresented) {
    constexpr uint32_t kHalfGreyTexel = 0xFF7F7F7Fu;
    test_support::CountingAllocator heap;
    dbg::DebugMeshGroup* group = dbg::DebugMeshGroup::Create(&heap);
    ASSERT_NE(group, nullptr);
    gfx::IDebugMesh* mesh = engine_->GetDebugDraw().CreateMesh(&heap);
    ASSERT_NE(mesh, nullptr);
    const qel::math::Vector4 corners[4] = {{8, 8, 0.5f, 1}, {24, 8, 0.5f, 1}, {8, 24, 0.5f, 1}, {24, 24, 0.5f, 1}};
    const int32_t triangles[2][3] = {{0, 1, 2}, {2, 1, 3}};
    mesh->BuildTriangles({corners, triangles});
    ASSERT_TRUE(group->AddMesh(mesh));
    mesh->Release();
    MeshGroupClient client(*group);
    ASSERT_TRUE(engine_->GetDebugDraw().AddClient(&client));
    const std::vector<uint32_t> frame = DrawFrame();
    engine_->GetDebugDraw().RemoveClient(&client);
    ASSERT_EQ(frame.size(), size_t{kFrameWidth} * kFrameHeight);
    auto at = [&](uint32_t x, uint32_t y) { return frame[y * kFrameWidth + x]; };
    for (uint32_t x : {11u, 16u, 20u}) {
        for (uint32_t y : {11u, 16u, 20u}) EXPECT_EQ(at(x, y), kHalfGreyTexel) << x << "," << y;
    }
    EXPECT_EQ(at(40, 16), kBackgroundTexel);
    EXPECT_EQ(at(16, 40), kBackgroundTexel);
    group->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
