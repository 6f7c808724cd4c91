#include "engine/render/fx/deferred_shading_job.h"

#include <gtest/gtest.h>

namespace {

using namespace rk::vadrel;

TEST(DeferredShadingJob, LightTilesCoverOddSizes) {
    struct Case {
        uint32_t width, height, columns, rows;
    };
    const Case cases[] = {
        {1921, 1080, 121, 68},
        {1920, 1080, 120, 68},
        {16, 16, 1, 1},
        {17, 1, 2, 1},
        {0, 720, 0, 45},
    };
    for (const Case& c : cases) {
        const LightTileGrid grid = LightTileGrid::Of(c.width, c.height);
        EXPECT_EQ(grid.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(grid.rows, c.rows) << c.width << "x" << c.height;
    }
}

TEST(DeferredShadingJob, LightIndexBufferHoldsEveryTilesList) {
    const LightTileGrid grid = LightTileGrid::Of(1921, 1080);
    EXPECT_EQ(grid.BufferBytes(), 121u * 68u * 4004u);
    // The view counts four-byte indices: a quarter of the bytes, not the byte count.
    EXPECT_EQ(grid.ViewElements(), 121u * 68u * 1001u);
}

TEST(DeferredShadingJob, CullingTypesPickTheLightingPath) {
    struct Case {
        int8_t type;
        DeferredShadingPath path;
    };
    const Case cases[] = {
        {-1, DeferredShadingPath::kNone},        {0, DeferredShadingPath::kPixelPass},
        {1, DeferredShadingPath::kPixelPass},    {2, DeferredShadingPath::kComputeTiles},
        {3, DeferredShadingPath::kComputeTiles}, {4, DeferredShadingPath::kNone},
        {127, DeferredShadingPath::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(DeferredShadingPathOf(c.type), c.path) << int{c.type};
}

TEST(DeferredShadingJob, LitAreaIsClampedOnlyWhenWiderButNotTaller) {
    const TargetSize output{1280, 720};
    struct Case {
        TargetSize lit, expected;
    };
    const Case cases[] = {
        {{1300, 720}, {1280, 720}},
        {{1300, 700}, {1280, 720}},
        {{1300, 800}, {1300, 800}},  // taller too: kept as it is
        {{1000, 800}, {1000, 800}},
        {{640, 360}, {640, 360}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampDeferredLitArea(c.lit, output), c.expected) << c.lit.width << "x" << c.lit.height;
    }
}

TEST(DeferredShadingJob, SwitchesPickTheProgramVariant) {
    EXPECT_EQ(DeferredLightingVariant(false, false), 0u);
    EXPECT_EQ(DeferredLightingVariant(true, false), 1u);
    EXPECT_EQ(DeferredLightingVariant(false, true), 2u);
    EXPECT_EQ(DeferredLightingVariant(true, true), 3u);
}

TEST(DeferredShadingJob, NamesAndIndices) {
    DeferredShadingJob job(2, 5);
    EXPECT_STREQ(job.GetName(), "DeferredShadingJob");
    EXPECT_EQ(job.GetTypeId(), ClassNameHash("DeferredShadingJob"));
    EXPECT_EQ(job.GetViewIndex(), 2u);
    EXPECT_EQ(job.GetGlobalParameterIndex(), 5u);
    EXPECT_EQ(job.GetLightIndexBuffer(), nullptr);
}

}  // namespace
