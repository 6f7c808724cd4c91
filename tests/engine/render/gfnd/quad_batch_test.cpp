#include "engine/render/gfnd/quad_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "platform/gpu/recording/recording_context.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace rk::gfnd {
namespace {

namespace gpu = platform::gpu;

// Holds one reference of a GPU object and drops it at the end of the scope.
template <class T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    operator T*() const { return object; }
    T* operator->() const { return object; }
};

std::vector<QuadVertex> Quads(uint32_t vertexCount) {
    std::vector<QuadVertex> vertices(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        vertices[i] = {static_cast<float>(i % 2) * 8, static_cast<float>(i % 4 / 2) * 8, {255, 255, 255, 255}, 0, 0};
    }
    return vertices;
}

// A graphics context on the recording device; the shared resources are built on it.
class QuadBatchRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = GraphicsContext::Create(&allocator_);
        ASSERT_NE(context_, nullptr);
        context_->SetRenderingDevice(&device_);
        context_->SetRenderSizeQuery(
            [](void*, uint32_t* width, uint32_t* height) {
                *width = 1280;
                *height = 720;
            },
            nullptr);
        device_.GetImmediateContext(&immediate_);
    }
    void TearDown() override {
        while (QuadBatch::GetUseCount() > 0) {
            QuadBatch::ReleaseShared();
        }
        immediate_->Release();
        GraphicsContext::Destroy();
        EXPECT_EQ(device_.GetLiveObjectCount(), 0u);
    }

    uint32_t DrawCalls(uint32_t vertexCount) {
        QuadBatch batch;
        const auto vertices = Quads(vertexCount);
        device_.ClearCalls();
        batch.Draw(QuadBatch::kDebugPrimitiveProgram, immediate_, nullptr, vertices.data(), vertexCount,
                   sizeof(QuadVertex), nullptr);
        QuadBatch::ReleaseShared();
        return device_.CountCalls("DrawIndexed");
    }

    test_support::CountingAllocator allocator_;
    gpu::RecordingDevice device_;
    gpu::DeviceContext* immediate_ = nullptr;
    GraphicsContext* context_ = nullptr;
};

TEST_F(QuadBatchRecordingTest, DrawsAtMostTwoHundredFiftySixQuadsPerCall) {
    struct Case {
        uint32_t vertices;
        uint32_t draws;
    };
    const Case cases[] = {{1000, 1}, {1024, 1}, {1030, 2}, {3000, 3}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DrawCalls(c.vertices), c.draws) << c.vertices;
    }
}

TEST_F(QuadBatchRecordingTest, ZeroQuadsStillBindAndUnbindTheProgram) {
    QuadBatch batch;
    const auto vertices = Quads(3);
    device_.ClearCalls();
    batch.Draw(QuadBatch::kSimpleFontProgram, immediate_, nullptr, vertices.data(), 3, sizeof(QuadVertex), nullptr);
    EXPECT_EQ(device_.CountCalls("SetShader"), 4u);
    device_.ClearCalls();
    batch.Draw(QuadBatch::kNoProgram, immediate_, nullptr, vertices.data(), 3, sizeof(QuadVertex), nullptr);
    EXPECT_TRUE(device_.GetCalls().empty());
    QuadBatch::ReleaseShared();
}

TEST_F(QuadBatchRecordingTest, IndexListSharesTheMiddleEdgeOfEveryQuad) {
    QuadBatch::AcquireShared();
    const uint16_t* indices = QuadBatch::GetShared()->GetIndices();
    const uint16_t first[6] = {0, 1, 2, 3, 2, 1};
    EXPECT_EQ(std::memcmp(indices, first, sizeof(first)), 0);
    const uint16_t last[6] = {1020, 1021, 1022, 1023, 1022, 1021};
    EXPECT_EQ(std::memcmp(indices + 255 * 6, last, sizeof(last)), 0);
    EXPECT_TRUE(QuadBatch::GetShared()->IsProgramReady(0));
    EXPECT_TRUE(QuadBatch::GetShared()->IsProgramReady(1));
}

TEST_F(QuadBatchRecordingTest, LastUseDestroysAndNextUseRebuilds) {
    QuadBatch::AcquireShared();
    QuadBatch::AcquireShared();
    QuadBatchResources* first = QuadBatch::GetShared();
    const uint32_t objects = device_.GetLiveObjectCount();
    QuadBatch::ReleaseShared();
    EXPECT_EQ(QuadBatch::GetShared(), first);
    QuadBatch::ReleaseShared();
    EXPECT_EQ(QuadBatch::GetShared(), nullptr);
    EXPECT_EQ(device_.GetLiveObjectCount(), 0u);
    QuadBatch::AcquireShared();
    ASSERT_NE(QuadBatch::GetShared(), nullptr);
    EXPECT_EQ(device_.GetLiveObjectCount(), objects);
}

TEST_F(QuadBatchRecordingTest, SetupSetsTheFullRenderTargetViewport) {
    QuadBatch batch;
    batch.SetupStates(immediate_);
    const auto& bindings = device_.GetBindings();
    ASSERT_EQ(bindings.viewportCount, 1u);
    EXPECT_FLOAT_EQ(bindings.viewports[0].width, 1280.0f);
    EXPECT_FLOAT_EQ(bindings.viewports[0].height, 720.0f);
    EXPECT_NE(bindings.blend, nullptr);
    QuadBatch::ReleaseShared();
}

TEST_F(QuadBatchRecordingTest, RefusedCreationsLeaveProgramsThatDrawNothing) {
    device_.FailCall(2);  // the first vertex program
    QuadBatch batch;
    EXPECT_FALSE(QuadBatch::GetShared()->IsProgramReady(0));
    EXPECT_TRUE(QuadBatch::GetShared()->IsProgramReady(1));
    const auto vertices = Quads(8);
    device_.ClearCalls();
    batch.Draw(0, immediate_, nullptr, vertices.data(), 8, sizeof(QuadVertex), nullptr);
    EXPECT_TRUE(device_.GetCalls().empty());
    // A stride the streaming buffer cannot hold is refused too.
    batch.Draw(1, immediate_, nullptr, vertices.data(), 8, QuadBatchResources::kMaxVertexStride + 4, nullptr);
    EXPECT_TRUE(device_.GetCalls().empty());
    QuadBatch::ReleaseShared();
}

// Draws through GL into an 8 x 8 target and reads it back.
TEST(QuadBatchPictureTest, DrawsTintedQuadsAtTheirPixelPositions) {
    gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr);
    test_support::CountingAllocator allocator;
    GraphicsContext* graphics = GraphicsContext::Create(&allocator);
    ASSERT_NE(graphics, nullptr);
    graphics->SetRenderingDevice(device);
    Held<gpu::DeviceContext> context;
    device->GetImmediateContext(&context);

    constexpr uint32_t kSize = 8;
    gpu::TextureDesc targetDesc;
    targetDesc.width = kSize;
    targetDesc.height = kSize;
    targetDesc.format = gpu::kFormatR8G8B8A8Unorm;
    targetDesc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    Held<gpu::Texture> target;
    Held<gpu::RenderTargetView> targetView;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(targetDesc, nullptr, &target)));
    ASSERT_TRUE(gpu::IsOk(device->CreateRenderTargetView(target, nullptr, &targetView)));
    gpu::TextureDesc whiteDesc = targetDesc;
    whiteDesc.width = 1;
    whiteDesc.height = 1;
    whiteDesc.bindFlags = gpu::kBindShaderResource;
    const uint8_t white[4] = {255, 255, 255, 255};
    gpu::SubresourceData whiteData{white, 4, 4};
    Held<gpu::Texture> whiteTexture;
    Held<gpu::ShaderResourceView> whiteView;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(whiteDesc, &whiteData, &whiteTexture)));
    ASSERT_TRUE(gpu::IsOk(device->CreateShaderResourceView(whiteTexture, nullptr, &whiteView)));

    {
        QuadBatch batch;
        ASSERT_TRUE(QuadBatch::GetShared()->IsProgramReady(0));
        gpu::RenderTargetView* views[1] = {targetView};
        context->SetRenderTargets(1, views, nullptr);
        const float black[4] = {0, 0, 0, 1};
        context->ClearRenderTargetView(targetView, black);
        batch.SetupStates(context);  // no render size registered: the screen size is passed
        gpu::Viewport viewport;
        viewport.width = kSize;
        viewport.height = kSize;
        context->SetViewports(1, &viewport);
        // A red quad over the top left 4 x 4 pixels, a green one over the bottom right.
        const QuadVertex vertices[8] = {
            {0, 0, {255, 0, 0, 255}, 0, 0}, {4, 0, {255, 0, 0, 255}, 1, 0},
            {0, 4, {255, 0, 0, 255}, 0, 1}, {4, 4, {255, 0, 0, 255}, 1, 1},
            {4, 4, {0, 255, 0, 255}, 0, 0}, {8, 4, {0, 255, 0, 255}, 1, 0},
            {4, 8, {0, 255, 0, 255}, 0, 1}, {8, 8, {0, 255, 0, 255}, 1, 1},
        };
        const int32_t screen[2] = {kSize, kSize};
        batch.Draw(QuadBatch::kDebugPrimitiveProgram, context, whiteView, vertices, 8, sizeof(QuadVertex), screen);
        QuadBatch::ReleaseShared();
    }

    gpu::TextureDesc stagingDesc = targetDesc;
    stagingDesc.usage = gpu::Usage::kStaging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
    Held<gpu::Texture> staging;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(stagingDesc, nullptr, &staging)));
    context->CopyResource(staging, target);
    gpu::MappedSubresource mapped;
    ASSERT_TRUE(gpu::IsOk(context->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped)));
    auto texel = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch + x * 4;
        return std::vector<uint8_t>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(texel(1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(texel(6, 6), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(texel(6, 1), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(texel(1, 6), (std::vector<uint8_t>{0, 0, 0, 255}));
    context->Unmap(staging, 0);
    GraphicsContext::Destroy();
}

}  // namespace
}  // namespace rk::gfnd
