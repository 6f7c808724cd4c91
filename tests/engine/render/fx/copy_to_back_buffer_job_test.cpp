#include "engine/render/fx/copy_to_back_buffer_job.h"

#include <gtest/gtest.h>

namespace rk::vadrel {
namespace {

TEST(CopyToBackBufferJobTest, RenderSizeStretchesOverTheOutputRectangle) {
    struct Case {
        FrameViewRecord view;
        uint32_t target[2];
        float viewport[4];
        float texcoords[4];
    };
    const Case cases[] = {
        // 1280 x 720 rendered, shown over a full 1920 x 1080 output.
        {{0, 0, 1920, 1080, 1280, 720}, {1920, 1080}, {0, 0, 1920, 1080},
         {0.0f, 0.0f, 1279.5f / 1920.0f, 719.5f / 1080.0f}},
        // A view in the right half at full size.
        {{960, 0, 960, 540, 960, 540}, {1920, 1080}, {960, 0, 960, 540},
         {0.0f, 0.0f, 959.5f / 1920.0f, 539.5f / 1080.0f}},
    };
    for (const Case& c : cases) {
        const CopyToBackBufferJob job(0);
        RectCopyPlan plan{};
        ASSERT_TRUE(job.PlanCopy(c.view, c.target[0], c.target[1], &plan));
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(plan.viewport[i], c.viewport[i]) << i;
            EXPECT_FLOAT_EQ(plan.texcoordRange[i], c.texcoords[i]) << i;
        }
    }
}

TEST(CopyToBackBufferJobTest, ViewsOutsideTheFrameAndEmptyTargetsCopyNothing) {
    const CopyToBackBufferJob job(1);
    EXPECT_FALSE(job.RunsFor(1));
    EXPECT_TRUE(job.RunsFor(2));
    RectCopyPlan plan{};
    EXPECT_FALSE(job.PlanCopy(FrameViewRecord{0, 0, 8, 8, 8, 8}, 0, 8, &plan));
    EXPECT_EQ(job.GetTypeId(), ClassNameHash("CopyToBackBufferJob"));
    EXPECT_STREQ(job.GetName(), "CopyToBackBufferJob");
}

TEST(CopyToBackBufferJobTest, SourceOffsetsShiftTheTextureWindow) {
    const uint32_t source[4] = {64, 32, 192, 96};
    const uint32_t destination[4] = {10, 20, 266, 148};
    RectCopyPlan plan{};
    ASSERT_TRUE(PlanRectCopy(source, destination, 256, 128, &plan));
    EXPECT_FLOAT_EQ(plan.viewport[2], 256.0f);
    EXPECT_FLOAT_EQ(plan.viewport[3], 128.0f);
    EXPECT_FLOAT_EQ(plan.texcoordRange[0], 0.25f);
    EXPECT_FLOAT_EQ(plan.texcoordRange[1], 0.25f);
    EXPECT_FLOAT_EQ(plan.texcoordRange[2], 127.5f / 256.0f);
    EXPECT_FLOAT_EQ(plan.texcoordRange[3], 63.5f / 128.0f);
}

}  // namespace
}  // namespace rk::vadrel
