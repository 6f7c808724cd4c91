#include "engine/render/device/texture_file_loader.h"

#include <gtest/gtest.h>

#include "tests/support/byte_patch.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;
namespace gpu = platform::gpu;

// A DDS image of RGBA texels with the given header fields; `dx10Format` non-zero adds the
// extension header. The pixel data holds `pixelBytes` bytes.
struct DdsFixture {
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t depth = 0;
    uint32_t mips = 1;
    uint32_t headerFlags = 0x1007;
    uint32_t caps2 = 0;
    uint32_t dx10Format = 0;
    uint32_t dx10Dimension = 3;
    uint32_t dx10Misc = 0;
    uint32_t dx10ArraySize = 1;
    uint64_t pixelBytes = 64;

    std::vector<uint8_t> Bytes() const {
        const size_t header = dx10Format != 0 ? 148 : 128;
        std::vector<uint8_t> bytes(header + pixelBytes, 0);
        std::memcpy(bytes.data(), "DDS ", 4);
        test_support::PutLittleEndian32(bytes, 4, 124);
        test_support::PutLittleEndian32(bytes, 8, headerFlags);
        test_support::PutLittleEndian32(bytes, 12, height);
        test_support::PutLittleEndian32(bytes, 16, width);
        test_support::PutLittleEndian32(bytes, 24, depth);
        test_support::PutLittleEndian32(bytes, 28, mips);
        test_support::PutLittleEndian32(bytes, 76, 32);
        if (dx10Format != 0) {
            test_support::PutLittleEndian32(bytes, 80, 0x4);
            std::memcpy(&bytes[84], "DX10", 4);
            test_support::PutLittleEndian32(bytes, 128, dx10Format);
            test_support::PutLittleEndian32(bytes, 132, dx10Dimension);
            test_support::PutLittleEndian32(bytes, 136, dx10Misc);
            test_support::PutLittleEndian32(bytes, 140, dx10ArraySize);
        } else {
            test_support::PutLittleEndian32(bytes, 80, 0x41);
            test_support::PutLittleEndian32(bytes, 88, 32);
            test_support::PutLittleEndian32(bytes, 92, 0xFF);
            test_support::PutLittleEndian32(bytes, 96, 0xFF00);
            test_support::PutLittleEndian32(bytes, 100, 0xFF0000);
            test_support::PutLittleEndian32(bytes, 104, 0xFF000000);
        }
        test_support::PutLittleEndian32(bytes, 112, caps2);
        return bytes;
    }
};

bool Loads(const DdsFixture& fixture, DdsImageInfo* info = nullptr) {
    const std::vector<uint8_t> bytes = fixture.Bytes();
    DdsImageInfo parsed;
    std::vector<gpu::SubresourceData> table;
    const bool ok = ParseDdsImage(bytes.data(), bytes.size(), &parsed) && LayOutDdsSubresources(parsed, &table);
    if (info != nullptr) *info = parsed;
    return ok;
}

TEST(DdsLoaderTest, MipCountZeroMeansOneAndSixteenIsTooMany) {
    DdsFixture fixture;
    fixture.mips = 0;
    DdsImageInfo info;
    ASSERT_TRUE(Loads(fixture, &info));
    EXPECT_EQ(info.mipCount, 1u);
    fixture.width = fixture.height = 1u << 14;
    fixture.pixelBytes = 0;
    fixture.mips = 15;
    DdsImageInfo big;
    const std::vector<uint8_t> header = fixture.Bytes();
    EXPECT_TRUE(ParseDdsImage(header.data(), header.size(), &big));
    fixture.mips = 16;
    const std::vector<uint8_t> tooMany = fixture.Bytes();
    EXPECT_FALSE(ParseDdsImage(tooMany.data(), tooMany.size(), &big));
}

TEST(DdsLoaderTest, PixelDataMustHoldEveryLevelAndMayHoldMore) {
    DdsFixture fixture;
    fixture.mips = 3;  // 4x4, 2x2, 1x1 of 4 bytes
    fixture.pixelBytes = 64 + 16 + 4;
    EXPECT_TRUE(Loads(fixture));
    fixture.pixelBytes -= 1;
    EXPECT_FALSE(Loads(fixture));
    fixture.pixelBytes += 100;
    EXPECT_TRUE(Loads(fixture));
}

TEST(DdsLoaderTest, LegacyCubeNeedsAllSixFaces) {
    DdsFixture fixture;
    fixture.pixelBytes = 64 * 6;
    fixture.caps2 = 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000;
    EXPECT_FALSE(Loads(fixture));
    fixture.caps2 |= 0x8000;
    DdsImageInfo info;
    ASSERT_TRUE(Loads(fixture, &info));
    EXPECT_TRUE(info.cube);
    EXPECT_EQ(info.arraySize, 6u);
    EXPECT_EQ(info.dimension, 3u);
}

TEST(DdsLoaderTest, ExtensionHeaderRules) {
    DdsFixture cube;
    cube.dx10Format = gpu::kFormatR8G8B8A8Unorm;
    cube.dx10Misc = 0x4;
    cube.dx10ArraySize = 2;
    cube.pixelBytes = 64 * 12;
    DdsImageInfo info;
    ASSERT_TRUE(Loads(cube, &info));
    EXPECT_EQ(info.arraySize, 12u);
    EXPECT_TRUE(info.cube);

    DdsFixture line;
    line.dx10Format = gpu::kFormatR8G8B8A8Unorm;
    line.dx10Dimension = 2;
    line.headerFlags = 0x1005;  // no height flag: the height field is not looked at
    line.height = 7;
    ASSERT_TRUE(Loads(line, &info));
    EXPECT_EQ(info.height, 1u);
    line.headerFlags |= 0x2;
    EXPECT_FALSE(Loads(line));

    for (uint32_t format : {0u, 100u, 114u}) {
        DdsFixture unknown;
        unknown.dx10Format = format == 0 ? 1 : format;
        if (format == 0) unknown.dx10Format = 0;
        const std::vector<uint8_t> bytes = [&] {
            DdsFixture f = unknown;
            f.dx10Format = 1;  // lay the extension out, then put the format in
            std::vector<uint8_t> b = f.Bytes();
            test_support::PutLittleEndian32(b, 128, format);
            return b;
        }();
        DdsImageInfo parsed;
        EXPECT_FALSE(ParseDdsImage(bytes.data(), bytes.size(), &parsed)) << format;
    }
}

struct LimitCase {
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    bool volume;
    bool ok;
};
class DdsLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DdsLimitTest, SidesStayWithinTheLimits) {
    const LimitCase& c = GetParam();
    DdsFixture fixture;
    fixture.width = c.width;
    fixture.height = c.height;
    fixture.depth = c.depth;
    if (c.volume) fixture.headerFlags |= 0x800000;
    fixture.pixelBytes = 0;
    const std::vector<uint8_t> bytes = fixture.Bytes();
    DdsImageInfo info;
    EXPECT_EQ(ParseDdsImage(bytes.data(), bytes.size(), &info), c.ok);
}

INSTANTIATE_TEST_SUITE_P(Table, DdsLimitTest, ::testing::Values(
    LimitCase{16384, 4, 0, false, true}, LimitCase{16385, 4, 0, false, false},
    LimitCase{4, 4, 2048, true, true}, LimitCase{4, 4, 2049, true, false}));

TEST(DdsLoaderTest, SrgbTwins) {
    EXPECT_EQ(ToSrgbFormat(gpu::kFormatBc3Unorm), gpu::kFormatBc3UnormSrgb);
    EXPECT_EQ(ToSrgbFormat(gpu::kFormatR16G16B16A16Float), gpu::kFormatR16G16B16A16Float);
}

// A TGA image: header, pixel bytes, footer.
std::vector<uint8_t> Tga(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor,
                         const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = type;
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = depth;
    bytes[17] = descriptor;
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    const std::string footer("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26);
    bytes.insert(bytes.end(), footer.begin(), footer.end());
    return bytes;
}

TEST(TgaLoaderTest, TwentyFourBitsBecomeOpaqueRgbaTopRowFirst) {
    // Two rows of one pixel, stored bottom-up as blue, green, red.
    const std::vector<uint8_t> bytes = Tga(2, 1, 2, 24, 0x00, {1, 2, 3, 4, 5, 6});
    TgaWorkBuffers buffers;
    TgaImageInfo info;
    ASSERT_TRUE(ParseTgaImage(&buffers, bytes.data(), bytes.size(), false, &info));
    EXPECT_EQ(info.rowPitch, 4u);
    EXPECT_EQ(info.format, gpu::kFormatR8G8B8A8Unorm);
    const std::vector<uint8_t> texels(info.pixels, info.pixels + 8);
    EXPECT_EQ(texels, (std::vector<uint8_t>{6, 5, 4, 255, 3, 2, 1, 255}));
    const std::vector<uint8_t> topDown = Tga(2, 1, 2, 24, 0x20, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(ParseTgaImage(&buffers, topDown.data(), topDown.size(), true, &info));
    EXPECT_EQ(info.pixels[0], 3);
    EXPECT_EQ(info.format, gpu::kFormatR8G8B8A8UnormSrgb);
}

TEST(TgaLoaderTest, RunsMayCrossRowEnds) {
    // 3 x 2 grey pixels: a run of 4 of value 7, then 2 literal pixels.
    const std::vector<uint8_t> bytes = Tga(11, 3, 2, 8, 0x20, {0x83, 7, 0x01, 8, 9});
    TgaWorkBuffers buffers;
    TgaImageInfo info;
    ASSERT_TRUE(ParseTgaImage(&buffers, bytes.data(), bytes.size(), false, &info));
    EXPECT_EQ(std::vector<uint8_t>(info.pixels, info.pixels + 6), (std::vector<uint8_t>{7, 7, 7, 7, 8, 9}));
}

struct TgaRefusal {
    const char* what;
    std::vector<uint8_t> bytes;
};

TEST(TgaLoaderTest, RefusesWhatItCannotReadSafely) {
    std::vector<uint8_t> tiny = Tga(2, 1, 1, 8, 0x20, {});
    const TgaRefusal cases[] = {
        {"44 bytes", tiny},
        {"depth 15", Tga(2, 1, 1, 15, 0x20, {1, 2})},
        {"pixels shorter than the image", Tga(2, 4, 4, 32, 0x20, {1, 2, 3, 4})},
        {"run reading past the data", Tga(10, 4, 4, 32, 0x20, {0x05, 1, 2, 3})},
        {"runs that cannot fill the image", Tga(10, 16384, 16384, 32, 0x20, {0xFF, 1, 2, 3, 4})},
        {"no width", Tga(2, 0, 4, 8, 0x20, {1})},
    };
    gpu::RecordingDevice* device = new gpu::RecordingDevice();
    for (const TgaRefusal& c : cases) {
        TgaWorkBuffers buffers;
        TgaImageInfo info;
        EXPECT_FALSE(ParseTgaImage(&buffers, c.bytes.data(), c.bytes.size(), false, &info)) << c.what;
        gpu::ShaderResourceView* view = nullptr;
        EXPECT_EQ(CreateTextureFromTga(device, c.bytes.data(), c.bytes.size(), gpu::Usage::kDefault,
                                       gpu::kBindShaderResource, 0, 0, false, nullptr, &view),
                  gpu::kErrorFail)
            << c.what;
        EXPECT_EQ(view, nullptr);
    }
    std::vector<uint8_t> noFooter = Tga(2, 1, 1, 8, 0x20, {1});
    noFooter[noFooter.size() - 5] = 'x';
    EXPECT_FALSE(IsTgaImage(noFooter.data(), noFooter.size()));
    device->Release();
}

TEST(TgaLoaderTest, ViewAloneKeepsTheTextureAlive) {
    gpu::RecordingDevice* device = new gpu::RecordingDevice();
    const std::vector<uint8_t> bytes = Tga(2, 2, 1, 32, 0x20, {1, 2, 3, 4, 5, 6, 7, 8});
    gpu::ShaderResourceView* view = nullptr;
    ASSERT_EQ(CreateTextureFromTga(device, bytes.data(), bytes.size(), gpu::Usage::kDefault, gpu::kBindShaderResource,
                                   0, 0, false, nullptr, &view),
              gpu::kOk);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(device->GetLiveObjectCount(), 2u);
    EXPECT_EQ(view->GetResource()->bytes, (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    view->Release();
    EXPECT_EQ(device->GetLiveObjectCount(), 0u);
    device->Release();
}

}  // namespace
