#include "engine/render/device/dds_file_writer.h"

#include <gtest/gtest.h>

#include "engine/render/device/texture_file_loader.h"

namespace {

using rk::vadrel::RgbaDdsImage;

std::vector<uint8_t> Texels(uint32_t width, uint32_t height, uint8_t first) {
    std::vector<uint8_t> texels(uint64_t{width} * height * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(first + i);
    return texels;
}

TEST(DdsFileWriterTest, WrittenMipChainReadsBackAsItsImage) {
    const RgbaDdsImage image{4, 2, {Texels(4, 2, 1), Texels(2, 1, 100), Texels(1, 1, 200)}};
    const std::vector<uint8_t> file = rk::vadrel::WriteRgbaDds(image);
    ASSERT_TRUE(rk::vadrel::IsDdsImage(file.data(), file.size()));
    rk::vadrel::DdsImageInfo info;
    ASSERT_TRUE(rk::vadrel::ParseDdsImage(file.data(), file.size(), &info));
    EXPECT_EQ(info.width, 4u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(info.mipCount, 3u);
    ASSERT_NE(info.format, nullptr);
    EXPECT_EQ(info.format->format, 28u);  // R8G8B8A8
    ASSERT_EQ(info.pixelBytes, 4u * 2 * 4 + 2 * 4 + 4);
    EXPECT_EQ(info.pixels[0], 1);
    EXPECT_EQ(info.pixels[4 * 2 * 4], 100);
    EXPECT_EQ(info.pixels[4 * 2 * 4 + 2 * 4], 200);
}

TEST(DdsFileWriterTest, ImagesThatCannotBeWrittenGiveNoFile) {
    const struct {
        const char* name;
        RgbaDdsImage image;
    } cases[] = {
        {"no levels", {4, 4, {}}},
        {"no width", {0, 4, {{}}}},
        {"level shorter than its size", {2, 2, {Texels(2, 1, 0)}}},
        {"second level not half the first", {4, 4, {Texels(4, 4, 0), Texels(4, 4, 0)}}},
    };
    for (const auto& c : cases) EXPECT_TRUE(rk::vadrel::WriteRgbaDds(c.image).empty()) << c.name;
}

}  // namespace
