#include "engine/render/device/rendering_device_gpu.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/device/device_tags.h"
#include "tests/engine/render/device/recording_device_fixture.h"
#include "tools/default_texture_writer/default_texture_writer.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

class RenderingDeviceTest : public device_test::RecordingDeviceFixture {
protected:
    static TextureDesc Texture2D(uint32_t width, uint32_t height) {
        TextureDesc desc;
        desc.dimension = kDimensionTexture2D;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.bindFlags = kEngineBindShaderResource;
        return desc;
    }
    // Takes the caller's reference of a new object and gives it back at the end.
    template <class T>
    T* Keep(T* object) {
        if (object != nullptr) {
            object->AddRef();
            kept_.push_back(object);
        }
        return object;
    }
    void TearDown() override {
        for (RefCountObject* object : kept_) object->Release();
        kept_.clear();
        RecordingDeviceFixture::TearDown();
    }
    std::vector<RefCountObject*> kept_;
};

struct DescCase {
    const char* what;
    uint32_t dimension;
    uint32_t height;
    uint32_t depth;
    uint32_t arraySize;
    bool made;
};
class TextureRulesTest : public RenderingDeviceTest, public ::testing::WithParamInterface<DescCase> {};

TEST_P(TextureRulesTest, DimensionRulesDecideCreation) {
    const DescCase& c = GetParam();
    TextureDesc desc = Texture2D(8, c.height);
    desc.dimension = c.dimension;
    desc.depth = c.depth;
    desc.arraySize = c.arraySize;
    EXPECT_EQ(Keep(device_->CreateTexture(desc)) != nullptr, c.made) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TextureRulesTest, ::testing::Values(
    DescCase{"1D of height 2", kDimensionTexture1D, 2, 1, 1, false},
    DescCase{"1D of height 1", kDimensionTexture1D, 1, 1, 1, true},
    DescCase{"3D array of 2", kDimensionTexture3D, 8, 4, 2, false},
    DescCase{"3D", kDimensionTexture3D, 8, 4, 1, true},
    DescCase{"2D of depth 0", kDimensionTexture2D, 8, 0, 1, false},
    DescCase{"2D", kDimensionTexture2D, 8, 1, 1, true},
    DescCase{"unknown dimension", 11, 8, 1, 1, false}));

TEST_F(RenderingDeviceTest, TextureInfoAndViewDescribeTheTexture) {
    TextureDesc desc = Texture2D(16, 8);
    desc.mipLevels = 3;
    desc.srgb = 1;
    TextureInfo reported;
    desc.info = &reported;
    desc.debugName = "tiles";
    TextureViewGpu* texture = Keep(device_->CreateTexture(desc));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(reported.width, 16u);
    EXPECT_EQ(reported.mipLevels, 3u);
    EXPECT_EQ(reported.srgb, 1);
    ASSERT_NE(texture->GetBindableView(), nullptr);
    EXPECT_EQ(texture->GetBindableView()->GetDesc().format, gpu::kFormatR8G8B8A8UnormSrgb);
    EXPECT_EQ(texture->GetBindableView()->GetDesc().mipLevels, 3u);
    EXPECT_STREQ(static_cast<const char*>(texture->QueryInterface(kTagDebugName)), "tiles");
    EXPECT_EQ(texture->QueryInterface(kTagRenderTarget), nullptr);
}

TEST_F(RenderingDeviceTest, StagingBufferTextureReadsAndWritesWithoutBinds) {
    TextureDesc desc;
    desc.dimension = kDimensionBuffer;
    desc.width = 4;
    desc.arraySize = 64;
    desc.usage = kEngineUsageStaging;
    desc.bindFlags = kEngineBindShaderResource;
    TextureViewGpu* texture = Keep(device_->CreateTexture(desc));
    ASSERT_NE(texture, nullptr);
    const auto& buffer = static_cast<const gpu::Buffer&>(*texture->GetResource());
    EXPECT_EQ(buffer.GetDesc().usage, gpu::Usage::kStaging);
    EXPECT_EQ(buffer.GetDesc().cpuAccessFlags, gpu::kCpuAccessRead | gpu::kCpuAccessWrite);
    EXPECT_EQ(buffer.GetDesc().bindFlags, 0u);
}

TEST_F(RenderingDeviceTest, TextureFileDataThatIsNoKnownImageMakesNothing) {
    const uint8_t bytes[16] = {1, 2, 3};
    TextureDesc desc = Texture2D(4, 4);
    desc.fileData = bytes;
    desc.fileSize = sizeof(bytes);
    EXPECT_EQ(device_->CreateTexture(desc), nullptr);
}

TEST_F(RenderingDeviceTest, PackedTextureFileMakesTheTextureItsPlainFileMakes) {
    const std::vector<uint8_t> plain = default_texture_writer::WriteDds(default_texture_writer::MakeMipColor(8));
    std::vector<uint8_t> packed = default_texture_writer::PackDds(plain);
    ASSERT_FALSE(packed.empty());
    TextureInfo made[2];
    const std::vector<uint8_t>* files[2] = {&plain, &packed};
    for (int i = 0; i < 2; ++i) {
        TextureDesc desc = Texture2D(1, 1);
        desc.fileData = files[i]->data();
        desc.fileSize = files[i]->size();
        desc.info = &made[i];
        ASSERT_NE(Keep(device_->CreateTexture(desc)), nullptr) << i;
    }
    EXPECT_EQ(made[1].width, 8u);
    EXPECT_EQ(made[1].height, made[0].height);
    EXPECT_EQ(made[1].mipLevels, 4u);
    EXPECT_EQ(made[1].surfaceFormat, made[0].surfaceFormat);
    // A block that no longer unpacks makes nothing.
    packed.resize(packed.size() - 1);
    TextureDesc damaged = Texture2D(1, 1);
    damaged.fileData = packed.data();
    damaged.fileSize = packed.size();
    EXPECT_EQ(device_->CreateTexture(damaged), nullptr);
}

TEST_F(RenderingDeviceTest, SharedConstantBufferNeedsItsContents) {
    BufferDesc desc;
    desc.size = 64;
    desc.usage = kEngineUsageSharedConstant;
    EXPECT_EQ(device_->CreateConstantBuffer(desc), nullptr);
    const uint8_t bytes[64] = {7};
    desc.initialData = reinterpret_cast<uintptr_t>(bytes);
    EXPECT_NE(Keep(device_->CreateConstantBuffer(desc)), nullptr);
}

TEST_F(RenderingDeviceTest, DynamicBufferWithCopyKeepsACopyEvenWithoutData) {
    BufferDesc desc;
    desc.size = 48;
    desc.usage = kEngineUsageDynamicWithCopy;
    desc.bindFlags = kEngineBindVertexBuffer;
    BufferObjectGpu* buffer = Keep(device_->CreateVertexBuffer(desc));
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(buffer->GetCpuCopy(), nullptr);
    EXPECT_EQ(buffer->GetCpuCopy()->Size(), 48u);
    EXPECT_NE(buffer->QueryInterface(kTagNativeVertexBuffer), nullptr);
    EXPECT_EQ(buffer->QueryInterface(kTagNativeIndexBuffer), nullptr);
}

TEST_F(RenderingDeviceTest, QueryRangesMustLieInsideTheArray) {
    QueryArrayGpu* queries = Keep(device_->CreateQueries(4, 1));
    ASSERT_NE(queries, nullptr);
    QueryArrayGpu::Entry entries[4] = {};
    EXPECT_FALSE(queries->GetQueries(2, 3, entries));
    ASSERT_TRUE(queries->GetQueries(1, 3, entries));
    EXPECT_NE(entries[0].query, nullptr);
    EXPECT_EQ(entries[0].query->GetDesc().kind, gpu::QueryKind::kOcclusion);
    EXPECT_TRUE(queries->GetQueries(4, 0, entries));
}

TEST_F(RenderingDeviceTest, FailedNativeCreationLeavesNoObject) {
    native_->FailCall(1);
    EXPECT_EQ(device_->CreateTexture(Texture2D(4, 4)), nullptr);
    native_->FailCall(2);  // the texture is made, its view is not
    EXPECT_EQ(device_->CreateTexture(Texture2D(4, 4)), nullptr);
}

TEST_F(RenderingDeviceTest, RenderTargetSampledAsBlocksReportsFourTimesItsSize) {
    TextureDesc desc = Texture2D(64, 64);
    desc.surfaceFormat = 34;  // 128-bit texels, one per compressed block
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RenderTargetGpu* target = Keep(device_->CreateRenderTarget(desc));
    ASSERT_NE(target, nullptr);
    ViewDesc view;
    view.surfaceFormat = 32;
    view.kind = kDimensionTexture2D;
    TextureViewGpu* texture = Keep(device_->CreateTextureView(view, target));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Info().width, 256u);
    EXPECT_EQ(texture->Info().height, 256u);
    EXPECT_EQ(texture->Info().surfaceFormat, 32);
}

TEST_F(RenderingDeviceTest, CopyViewsFromSharesOrEmpties) {
    TextureViewGpu* a = Keep(device_->CreateTexture(Texture2D(4, 4)));
    TextureViewGpu* b = Keep(device_->CreateTexture(Texture2D(8, 8)));
    RenderTargetGpu* target = Keep(MakeTarget());
    target->Release();  // MakeTarget's own reference
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->CopyFrom(target));
    EXPECT_TRUE(a->CopyFrom(b));
    EXPECT_EQ(a->GetBindableView(), b->GetBindableView());
    EXPECT_TRUE(a->CopyFrom(nullptr));
    EXPECT_EQ(a->GetBindableView(), nullptr);
    EXPECT_EQ(a->GetResource(), nullptr);
}

TEST_F(RenderingDeviceTest, DeferredPoolHoldsAtMostThirtyTwoContexts) {
    DeviceObjectGpu& device = *device_->GetDeviceObject();
    ASSERT_TRUE(device_->CreateDeferredContexts(40));
    EXPECT_EQ(device.GetPoolCount(), 32u);
    EXPECT_EQ(device.GetPoolFreeMask(), 0xFFFFFFFFu);
    ASSERT_TRUE(device_->CreateDeferredContexts(0));
    EXPECT_EQ(device.GetPoolCount(), 0u);
    EXPECT_EQ(device.GetPoolFreeMask(), 0u);
}

TEST_F(RenderingDeviceTest, PooledContextsBorrowAtBeginAndGiveBackAtFinish) {
    RenderingContextGpu* own = Keep(device_->CreateRenderingContext(kContextFromPool));
    EXPECT_TRUE(own->HasImplementation());  // the pool is empty: it gets its own
    ASSERT_TRUE(device_->CreateDeferredContexts(2));
    RenderingContextGpu* first = Keep(device_->CreateRenderingContext(kContextFromPool));
    RenderingContextGpu* second = Keep(device_->CreateRenderingContext(kContextFromPool));
    RenderingContextGpu* third = Keep(device_->CreateRenderingContext(kContextFromPool));
    EXPECT_FALSE(first->HasImplementation());
    ASSERT_TRUE(first->Begin());
    ASSERT_TRUE(second->Begin());
    EXPECT_EQ(device_->GetDeviceObject()->GetPoolFreeMask(), 0u);
    // No entry is free: the recording fails instead of writing through nothing.
    EXPECT_FALSE(third->Begin());
    third->Draw(3, 0);
    EXPECT_EQ(third->FinishCommandList(), nullptr);
    CommandListGpu* list = first->FinishCommandList();
    ASSERT_NE(list, nullptr);
    list->Release();
    EXPECT_EQ(device_->GetDeviceObject()->GetPoolFreeMask(), 1u);
    EXPECT_TRUE(third->Begin());
    EXPECT_EQ(device_->GetDeviceObject()->GetPoolFreeMask(), 0u);
    CommandListGpu* other = second->FinishCommandList();
    ASSERT_NE(other, nullptr);
    other->Release();
}

}  // namespace
