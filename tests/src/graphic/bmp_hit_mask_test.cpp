#include "src/graphic/bmp_hit_mask.h"

#include <gtest/gtest.h>

#include "src/system/res_dat.h"
#include "tools/legacy_data_writer/legacy_data_writer.h"

namespace {

using legacy_data_writer::MaskImage;

ResDat* Data(const std::vector<uint8_t>& bytes) {
    return ResDat::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A mask whose value is (x + 3 y) mod 2^bits.
MaskImage Ramp(int32_t width, int32_t height, uint16_t bits) {
    MaskImage image{width, height, bits, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) image.indices.push_back(static_cast<uint8_t>((x + 3 * y) % (1 << bits)));
    }
    return image;
}

struct MaskCase {
    uint16_t bits;
    bool topDown;
    bool core;
};
class BmpHitMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BmpHitMaskTest, ReadsEveryPixelAtTheDisplayScale) {
    const MaskCase& c = GetParam();
    const MaskImage image = Ramp(40, 12, c.bits);
    const auto bytes = legacy_data_writer::WriteBmpMask(image, c.topDown, c.core);
    ASSERT_FALSE(bytes.empty());
    BmpHitMask mask;
    const std::vector<uint8_t> keep = bytes;
    ASSERT_TRUE(mask.Load(Data(keep), 160, 48));  // the display is four times the bitmap
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            ASSERT_EQ(mask.GetValue(x * 4 + 1, y * 4 + 3), image.indices[static_cast<size_t>(y) * 40 + x])
                << x << "," << y;
        }
    }
    EXPECT_EQ(mask.GetValue(-1, 0), 0u);
    EXPECT_EQ(mask.GetValue(160, 0), 0u);
}
INSTANTIATE_TEST_SUITE_P(Table, BmpHitMaskTest,
                         ::testing::Values(MaskCase{1, false, false}, MaskCase{1, true, false},
                                           MaskCase{4, false, false}, MaskCase{8, true, false},
                                           MaskCase{8, false, true}));

TEST(BmpHitMaskEdgeTest, AOneBitRowOfFortyPixelsIsEightBytesLong) {
    MaskImage image = Ramp(40, 3, 1);
    std::fill(image.indices.begin(), image.indices.end(), 0);
    image.indices[2 * 40 + 39] = 1;  // the last pixel of the third row
    const auto bytes = legacy_data_writer::WriteBmpMask(image, true);
    const uint32_t pixelOffset = bytes[10] | bytes[11] << 8;
    EXPECT_EQ(bytes.size(), pixelOffset + 3 * 8u);
    EXPECT_EQ(bytes[pixelOffset + 2 * 8 + 4], 0x01);
    BmpHitMask mask;
    ASSERT_TRUE(mask.Load(Data(bytes), 80, 6));
    EXPECT_EQ(mask.GetValue(79, 5), 1u);
    EXPECT_EQ(mask.GetValue(78, 3), 0u);
}

TEST(BmpHitMaskEdgeTest, TheCentredModeMovesTheOriginToTheMiddle) {
    const auto bytes = legacy_data_writer::WriteBmpMask(Ramp(4, 4, 8), true);
    BmpHitMask mask;
    mask.SetMode(BmpHitMask::kModeCentred);
    mask.SetOrigin(100, 100);
    ASSERT_TRUE(mask.Load(Data(bytes), 8, 8));
    EXPECT_EQ(mask.GetValue(96, 96), 0u);
    EXPECT_EQ(mask.GetValue(103, 103), 12u);  // pixel (3, 3)
}

struct RefusedCase {
    const char* what;
    int32_t width, height;
    int patchAt;
    uint32_t patchValue;
    size_t cut;
};
class BmpRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// A bitmap larger than half the display, or whose pixels do not lie inside the data, is
// refused and leaves an empty mask.
TEST_P(BmpRefusedTest, LeavesAnEmptyMask) {
    const RefusedCase& c = GetParam();
    auto bytes = legacy_data_writer::WriteBmpMask(Ramp(c.width, c.height, 8));
    if (c.patchAt >= 0) {
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(c.patchAt + i)] = static_cast<uint8_t>(c.patchValue >> (8 * i));
    }
    bytes.resize(bytes.size() - c.cut);
    BmpHitMask mask;
    EXPECT_FALSE(mask.Load(Data(bytes), 64, 64)) << c.what;
    EXPECT_FALSE(mask.HasPixels());
    EXPECT_EQ(mask.GetValue(1, 1), 0u);
}
INSTANTIATE_TEST_SUITE_P(
    Table, BmpRefusedTest,
    ::testing::Values(RefusedCase{"wider than half the display", 33, 8, -1, 0, 0},
                      RefusedCase{"taller than half the display", 8, 33, -1, 0, 0},
                      RefusedCase{"rows cut short", 8, 8, -1, 0, 1},
                      RefusedCase{"pixel offset past the end", 8, 8, 10, 0x7FFFFFF0u, 0},
                      RefusedCase{"pixel offset near the end", 8, 8, 10, 1100, 0},
                      RefusedCase{"huge height", 8, 8, 22, 0x7FFFFFFFu, 0},
                      RefusedCase{"sixteen bits", 8, 8, 28, 16, 0},
                      RefusedCase{"compressed", 8, 8, 30, 1, 0},
                      RefusedCase{"short info header", 8, 8, 14, 20, 0},
                      RefusedCase{"header only", 8, 8, -1, 0, 64 + 1024}));

}  // namespace
