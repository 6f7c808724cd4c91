#include "engine/render/fx/deferred_shading_job.h"

#include <gtest/gtest.h>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"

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

// The lighting takes its values from a set of the frame layout by name; the sky it leaves
// transparent whatever the clear colour's alpha.
TEST(DeferredShadingJob, LightingConstantsComeFromTheSceneConstants) {
    ParameterValueSetObject* object = CreateFrameParameterSet();
    ASSERT_NE(object, nullptr);
    object->AddRef();
    ParameterValueSet& set = object->Set();
    float inverse[16];
    for (int i = 0; i < 16; ++i) inverse[i] = static_cast<float>(i + 1);
    ASSERT_TRUE(set.SetFloat4ArrayByName("inv_view_proj_matrix", inverse, 4));
    const float direction[4] = {0.0f, 0.6f, 0.8f, 0.0f};
    const float colour[4] = {3.0f, 2.0f, 1.0f, 1.0f};
    const float position[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    const float clear[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    const float offsets[16] = {0.5f, 0.25f, 0.125f, 0.0f, 1.5f};
    ASSERT_TRUE(set.SetFloat4ArrayByName("u_lightDirection", direction, 1));
    ASSERT_TRUE(set.SetFloat4ArrayByName("u_lightColor", colour, 1));
    ASSERT_TRUE(set.SetFloat4ArrayByName("u_cameraPosition", position, 1));
    ASSERT_TRUE(set.SetFloat4ArrayByName("clear_color", clear, 1));
    ASSERT_TRUE(set.SetFloat4ArrayByName("shadow_cascade_offset", offsets, 4));

    DeferredLightingConstants constants;
    ReadDeferredLightingConstants(set, &constants);
    EXPECT_EQ(constants.invViewProj[15], 16.0f);
    EXPECT_EQ(constants.lightDirection[2], 0.8f);
    EXPECT_EQ(constants.lightColor[0], 3.0f);
    EXPECT_EQ(constants.cameraPosition[1], 2.0f);
    EXPECT_EQ(constants.shadowCascadeOffset[1][0], 1.5f);
    EXPECT_EQ(constants.clearColor[2], 0.3f);
    EXPECT_EQ(constants.clearColor[3], 0.0f) << "the sky stays transparent";
    object->Release();
}

}  // namespace
