#include "engine/render/device/surface_format_table.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gpu;

struct FindCase {
    uint32_t format;
    bool found;
    uint8_t id;
    bool srgb;
};

class FindSurfaceFormatTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindSurfaceFormatTest, FindsTheFirstMatchingShaderResourceColumn) {
    const FindCase& c = GetParam();
    uint8_t id = 99;
    bool srgb = true;
    EXPECT_EQ(rk::vadrel::FindSurfaceFormat(c.format, &id, &srgb), c.found);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(srgb, c.srgb);
}

INSTANTIATE_TEST_SUITE_P(Table, FindSurfaceFormatTest, ::testing::Values(
    FindCase{kFormatR8G8B8A8UnormSrgb, true, 1, true},
    FindCase{kFormatR8G8B8A8Unorm, true, 1, false},
    FindCase{kFormatUnknown, true, 0, false},
    FindCase{kFormatR32Float, true, 10, false},       // not 24, which comes later
    FindCase{kFormatD24UnormS8Uint, false, 0, false}, // only a depth-stencil column
    FindCase{kFormatBc7Unorm, true, 32, false}));

TEST(SurfaceFormatTableTest, DepthIdsShareOneTypelessResource) {
    using rk::vadrel::GetSurfaceFormatInfo;
    EXPECT_EQ(GetSurfaceFormatInfo(5).resourceFormat, kFormatR24G8Typeless);
    EXPECT_EQ(GetSurfaceFormatInfo(6).resourceFormat, kFormatR24G8Typeless);
    EXPECT_EQ(GetSurfaceFormatInfo(7).resourceFormat, kFormatR24G8Typeless);
    EXPECT_EQ(GetSurfaceFormatInfo(5).depthStencilFormat, kFormatD24UnormS8Uint);
    EXPECT_EQ(GetSurfaceFormatInfo(8).elementSize, 2u);
    EXPECT_EQ(GetSurfaceFormatInfo(200).elementSize, 0u);
}

}  // namespace
