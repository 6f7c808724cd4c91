#include "engine/render/device/dds_format.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;
namespace gpu = platform::gpu;

constexpr uint32_t Code(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | (uint32_t(uint8_t(text[1])) << 8) | (uint32_t(uint8_t(text[2])) << 16) |
           (uint32_t(uint8_t(text[3])) << 24);
}

struct PixelCase {
    const char* name;
    DdsPixelFormat pixelFormat;
    uint32_t format;
};

class DdsPixelFormatTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(DdsPixelFormatTest, MapsToItsFormat) {
    EXPECT_EQ(GetDxgiFormatFromDdsPixelFormat(GetParam().pixelFormat), GetParam().format) << GetParam().name;
}

constexpr DdsPixelFormat Rgb(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return {32, kDdsPixelRgb | (a != 0 ? 1u : 0u), 0, bits, r, g, b, a};
}
constexpr DdsPixelFormat Luminance(uint32_t bits, uint32_t r, uint32_t a) {
    return {32, kDdsPixelLuminance, 0, bits, r, 0, 0, a};
}
constexpr DdsPixelFormat Coded(uint32_t code) { return {32, kDdsPixelFourCc, code, 0, 0, 0, 0, 0}; }

INSTANTIATE_TEST_SUITE_P(
    Table, DdsPixelFormatTest,
    ::testing::Values(PixelCase{"RGBA8", Rgb(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), 28},
                      PixelCase{"BGRX8", Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0), 88},
                      PixelCase{"RGB10A2", Rgb(32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000), 24},
                      PixelCase{"BGRA4", Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 115},
                      PixelCase{"24-bit RGB", Rgb(24, 0xFF0000, 0xFF00, 0xFF, 0), 0},
                      PixelCase{"L8", Luminance(8, 0xFF, 0), 61},
                      PixelCase{"L8A8", Luminance(16, 0xFF, 0xFF00), 49},
                      PixelCase{"A8", {32, kDdsPixelAlpha, 0, 8, 0, 0, 0, 0xFF}, 65},
                      PixelCase{"A16", {32, kDdsPixelAlpha, 0, 16, 0, 0, 0, 0xFFFF}, 0},
                      PixelCase{"DXT2", Coded(Code("DXT2")), 74},
                      PixelCase{"DXT4", Coded(Code("DXT4")), 77},
                      PixelCase{"GRGB", Coded(Code("GRGB")), 69},
                      PixelCase{"signed 16-bit channels", Coded(110), 13},
                      PixelCase{"unknown code", Coded(Code("XYZW")), 0},
                      PixelCase{"code without its flag", {32, 0, Code("DXT1"), 0, 0, 0, 0, 0}, 0}));

TEST(DdsPixelFormatTest, TheExtendedHeaderNeedsItsFlag) {
    EXPECT_TRUE(IsDx10DdsHeader(Coded(Code("DX10"))));
    EXPECT_FALSE(IsDx10DdsHeader({32, 0, Code("DX10"), 0, 0, 0, 0, 0}));
    const uint8_t bytes[32] = {32, 0, 0, 0, 4, 0, 0, 0, 'D', 'X', '1', '0'};
    EXPECT_TRUE(IsDx10DdsHeader(ReadDdsPixelFormat(bytes)));
}

TEST(DxgiFormatInfoTest, EveryCodeHasItsRecord) {
    EXPECT_EQ(FindDxgiFormatInfo(0), nullptr);
    EXPECT_EQ(FindDxgiFormatInfo(116), nullptr);
    for (uint32_t format = 1; format <= kDxgiFormatInfoCount; ++format) {
        const DxgiFormatInfo* info = FindDxgiFormatInfo(format);
        ASSERT_NE(info, nullptr) << format;
        EXPECT_EQ(info->format, format);
        EXPECT_EQ(info->creationFormat, format);
    }
    struct Expected {
        uint32_t format, bits, flags;
    };
    for (const Expected& e : {Expected{2, 128, 0}, Expected{28, 32, 0}, Expected{66, 1, 0},
                              Expected{68, 32, kDxgiLayoutPackedPairs}, Expected{71, 4, kDxgiLayoutBlockCompressed | 8},
                              Expected{80, 4, kDxgiLayoutBlockCompressed | 8},
                              Expected{77, 8, kDxgiLayoutBlockCompressed | 16},
                              Expected{98, 8, kDxgiLayoutBlockCompressed | 16}, Expected{103, 0, 0},
                              Expected{115, 16, 0}}) {
        EXPECT_EQ(FindDxgiFormatInfo(e.format)->bitsPerPixel, e.bits) << e.format;
        EXPECT_EQ(FindDxgiFormatInfo(e.format)->layoutFlags, e.flags) << e.format;
    }
}

struct CreationCase {
    const char* name;
    uint32_t dimension;
    uint32_t arraySize;
    bool cube;
    gpu::ViewDimension view;
    uint32_t viewArraySize;
};

class DdsCreationTest : public ::testing::TestWithParam<CreationCase> {
protected:
    void SetUp() override { device_ = new gpu::RecordingDevice(); }
    void TearDown() override {
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    static DdsTextureDescription Description(uint32_t dimension, uint32_t arraySize, bool cube) {
        DdsTextureDescription d;
        d.dimension = dimension;
        d.width = 4;
        d.height = dimension == 2 ? 1 : 4;
        d.depth = dimension == 4 ? 4 : 1;
        d.mipCount = 2;
        d.arraySize = arraySize;
        d.format = gpu::kFormatR8G8B8A8Unorm;
        d.bindFlags = gpu::kBindShaderResource;
        d.miscFlags = gpu::kMiscTextureCube;  // only the cube flag of the description counts
        d.cube = cube;
        return d;
    }
    gpu::RecordingDevice* device_ = nullptr;
};

TEST_P(DdsCreationTest, ViewsCoverEveryMipAndSlice) {
    const CreationCase& c = GetParam();
    gpu::Texture* texture = nullptr;
    gpu::ShaderResourceView* view = nullptr;
    ASSERT_TRUE(CreateTextureFromDdsDescription(nullptr, device_, Description(c.dimension, c.arraySize, c.cube),
                                                &texture, &view));
    EXPECT_EQ((texture->GetDesc().miscFlags & gpu::kMiscTextureCube) != 0, c.cube) << c.name;
    const gpu::ViewDesc& desc = view->GetDesc();
    EXPECT_EQ(desc.dimension, c.view) << c.name;
    EXPECT_EQ(desc.arraySize, c.viewArraySize) << c.name;
    EXPECT_EQ(desc.mipLevels, 2u);
    EXPECT_EQ(desc.mostDetailedMip, 0u);
    EXPECT_EQ(desc.firstArraySlice, 0u);
    view->Release();
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DdsCreationTest,
    ::testing::Values(CreationCase{"1D", 2, 1, false, gpu::ViewDimension::kTexture1D, 1},
                      CreationCase{"1D array", 2, 3, false, gpu::ViewDimension::kTexture1DArray, 3},
                      CreationCase{"2D", 3, 1, false, gpu::ViewDimension::kTexture2D, 1},
                      CreationCase{"2D array", 3, 4, false, gpu::ViewDimension::kTexture2DArray, 4},
                      CreationCase{"cube", 3, 6, true, gpu::ViewDimension::kTextureCube, 1},
                      CreationCase{"two cubes", 3, 12, true, gpu::ViewDimension::kTextureCubeArray, 2},
                      CreationCase{"volume", 4, 1, false, gpu::ViewDimension::kTexture3D, 1}));

TEST_F(DdsCreationTest, FailuresLeaveNothingBehind) {
    gpu::Texture* texture = nullptr;
    gpu::ShaderResourceView* view = nullptr;
    EXPECT_FALSE(CreateTextureFromDdsDescription(nullptr, device_, Description(5, 1, false), &texture, &view));
    device_->FailCall(2);  // the view
    EXPECT_FALSE(CreateTextureFromDdsDescription(nullptr, device_, Description(3, 1, false), &texture, &view));
    device_->FailCall(1);  // the texture
    EXPECT_FALSE(CreateTextureFromDdsDescription(nullptr, device_, Description(3, 1, false), &texture, &view));
    // Only a view asked for: the view holds the texture.
    ASSERT_TRUE(CreateTextureFromDdsDescription(nullptr, device_, Description(3, 1, false), nullptr, &view));
    EXPECT_EQ(device_->GetLiveObjectCount(), 2u);
    view->Release();
}

}  // namespace
