#include "engine/render/device/screen_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/device/texture_file_loader.h"
#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;
namespace gpu = platform::gpu;

class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = new gpu::RecordingDevice();
        device_->GetImmediateContext(&context_);
    }
    void TearDown() override {
        context_->Release();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    gpu::Texture* Make(gpu::TextureDesc desc) {
        gpu::Texture* texture = nullptr;
        EXPECT_TRUE(gpu::IsOk(device_->CreateTexture(desc, nullptr, &texture)));
        return texture;
    }
    static gpu::TextureDesc Desc(uint32_t width, uint32_t height, uint32_t format) {
        gpu::TextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
        return desc;
    }
    static uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

    gpu::RecordingDevice* device_ = nullptr;
    gpu::DeviceContext* context_ = nullptr;
};

TEST_F(ScreenCaptureTest, TgaHasTheHeaderAndTheBottomRowFirst) {
    gpu::Texture* texture = Make(Desc(640, 480, gpu::kFormatR8G8B8A8Unorm));
    // The top row red, everything else black.
    for (uint32_t x = 0; x < 640; ++x) texture->bytes[x * 4] = 255;
    BlobObject* blob = SaveTgaToMemory(*device_, *context_, texture);
    ASSERT_NE(blob, nullptr);
    blob->AddRef();
    EXPECT_EQ(blob->Size(), 1228818u);
    const auto* bytes = static_cast<const uint8_t*>(blob->Data());
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01, 0x20, 0x08};
    EXPECT_EQ(std::memcmp(bytes, header, 18), 0);
    EXPECT_EQ(bytes[18 + 2], 0);                     // the bottom row comes first
    EXPECT_EQ(bytes[18 + 479 * 640 * 4 + 2], 255);   // the top row last, stored blue, green, red
    blob->Release();
    texture->Release();
}

TEST_F(ScreenCaptureTest, DdsFlagsFollowTheFormat) {
    gpu::Texture* plain = Make(Desc(8, 8, gpu::kFormatR8G8B8A8Unorm));
    gpu::Texture* blocks = Make(Desc(8, 8, gpu::kFormatBc1Unorm));
    BlobObject* plainDds = SaveDdsToMemory(*device_, *context_, plain, gpu::kFormatR8G8B8A8Unorm);
    BlobObject* blockDds = SaveDdsToMemory(*device_, *context_, blocks, gpu::kFormatBc1Unorm);
    ASSERT_NE(plainDds, nullptr);
    ASSERT_NE(blockDds, nullptr);
    plainDds->AddRef();
    blockDds->AddRef();
    const auto* p = static_cast<const uint8_t*>(plainDds->Data());
    const auto* b = static_cast<const uint8_t*>(blockDds->Data());
    EXPECT_EQ(Le32(p + 8), 0x2100Fu);
    EXPECT_EQ(Le32(b + 8), 0xA1007u);
    EXPECT_EQ(Le32(p + 28), 1u);
    EXPECT_EQ(Le32(p + 20), 32u);   // row bytes
    EXPECT_EQ(Le32(b + 20), 32u);   // level size: 2 x 2 blocks of 8 bytes
    EXPECT_EQ(plainDds->Size(), 128u + 256u);
    // What the capture writes, the loader reads.
    DdsImageInfo info;
    ASSERT_TRUE(ParseDdsImage(plainDds->Data(), plainDds->Size(), &info));
    EXPECT_EQ(info.format->format, gpu::kFormatR8G8B8A8Unorm);
    ASSERT_TRUE(ParseDdsImage(blockDds->Data(), blockDds->Size(), &info));
    EXPECT_EQ(info.format->format, gpu::kFormatBc1Unorm);
    plainDds->Release();
    blockDds->Release();
    plain->Release();
    blocks->Release();
}

TEST_F(ScreenCaptureTest, DdsOfACubeWritesTheExtensionAndEveryLevel) {
    gpu::TextureDesc desc = Desc(4, 4, gpu::kFormatR8G8B8A8Typeless);
    desc.arraySize = 12;
    desc.mipLevels = 3;
    desc.miscFlags = gpu::kMiscTextureCube;
    gpu::Texture* cube = Make(desc);
    BlobObject* blob = SaveDdsToMemory(*device_, *context_, cube, gpu::kFormatR8G8B8A8Unorm);
    ASSERT_NE(blob, nullptr);
    blob->AddRef();
    const auto* bytes = static_cast<const uint8_t*>(blob->Data());
    EXPECT_EQ(std::memcmp(bytes + 84, "DX10", 4), 0);
    EXPECT_EQ(Le32(bytes + 128), static_cast<uint32_t>(gpu::kFormatR8G8B8A8Unorm));
    EXPECT_EQ(Le32(bytes + 136), 4u);
    EXPECT_EQ(Le32(bytes + 140), 2u);
    // Every level of every slice fits: (64 + 16 + 4) bytes x 12 slices after 148 bytes.
    EXPECT_EQ(blob->Size(), 148u + 84u * 12u);
    DdsImageInfo info;
    std::vector<gpu::SubresourceData> table;
    ASSERT_TRUE(ParseDdsImage(blob->Data(), blob->Size(), &info));
    EXPECT_TRUE(LayOutDdsSubresources(info, &table));
    EXPECT_EQ(info.arraySize, 12u);
    blob->Release();
    cube->Release();
}

TEST_F(ScreenCaptureTest, OnlyTwoDimensionalTexturesAreCaptured) {
    gpu::TextureDesc volumeDesc = Desc(4, 4, gpu::kFormatR8G8B8A8Unorm);
    volumeDesc.dimension = gpu::ResourceDimension::kTexture3D;
    volumeDesc.depth = 4;
    gpu::Texture* volume = Make(volumeDesc);
    EXPECT_EQ(SaveTgaToMemory(*device_, *context_, volume), nullptr);
    gpu::Texture* sampled = Make(Desc(4, 4, gpu::kFormatR8G8B8A8Unorm));
    gpu::Texture* staging = nullptr;
    gpu::TextureDesc msDesc = Desc(4, 4, gpu::kFormatR8G8B8A8Unorm);
    msDesc.sample.count = 4;
    gpu::Texture* multisampled = Make(msDesc);
    EXPECT_EQ(CopyToStagingTexture(*device_, *context_, multisampled, gpu::kFormatB8G8R8A8Unorm, &staging),
              gpu::kErrorFail);
    EXPECT_EQ(staging, nullptr);
    volume->Release();
    sampled->Release();
    multisampled->Release();
}

TEST(SurfaceSizeTest, BlocksRoundUpAndNeverVanish) {
    EXPECT_EQ(ComputeSurfaceSize(1, 1, gpu::kFormatBc1Unorm).totalBytes, 8u);
    EXPECT_EQ(ComputeSurfaceSize(5, 5, gpu::kFormatBc3Unorm).totalBytes, 64u);
    EXPECT_EQ(ComputeSurfaceSize(0, 5, gpu::kFormatBc3Unorm).totalBytes, 0u);
    EXPECT_EQ(ComputeSurfaceSize(3, 2, gpu::kFormatR8G8B8A8Unorm).rowBytes, 12u);
    EXPECT_EQ(ToTypedFormat(gpu::kFormatR24G8Typeless), gpu::kFormatR24G8Typeless);
    EXPECT_EQ(ToTypedFormat(gpu::kFormatBc7Typeless), gpu::kFormatBc7Unorm);
}

}  // namespace

namespace {

using namespace rk::vadrel;
namespace gpu = platform::gpu;

TEST(ImageCaptureTest, PngAndBmpCarryThePixels) {
    auto* device = new gpu::RecordingDevice();
    gpu::DeviceContext* context = nullptr;
    device->GetImmediateContext(&context);
    gpu::TextureDesc desc;
    desc.width = 3;
    desc.height = 2;
    desc.format = gpu::kFormatR8G8B8A8Unorm;
    gpu::Texture* texture = nullptr;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(desc, nullptr, &texture)));
    texture->bytes[0] = 200;  // top-left red
    BlobObject* png = SaveImageToMemory(*device, *context, texture, 1);
    ASSERT_NE(png, nullptr);
    png->AddRef();
    EXPECT_EQ(std::memcmp(png->Data(), "\x89PNG", 4), 0);
    BlobObject* bmp = SaveImageToMemory(*device, *context, texture, 3);
    ASSERT_NE(bmp, nullptr);
    bmp->AddRef();
    const auto* bytes = static_cast<const uint8_t*>(bmp->Data());
    EXPECT_EQ(bmp->Size(), 54u + 12u * 2u);  // rows of 9 bytes padded to 12
    EXPECT_EQ(bytes[54 + 12 + 2], 200);      // the top row comes last, stored blue, green, red
    EXPECT_EQ(SaveImageToMemory(*device, *context, texture, 2), nullptr);
    png->Release();
    bmp->Release();
    texture->Release();
    context->Release();
    device->Release();
}

}  // namespace
