#include "engine/render/fx/dof_constants.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace rk::vadrel;

TEST(DofConstants, FocusRangeFromTheRecordsDistances) {
    FxDOFParameter dof;
    dof.useFocusLookAt = false;
    float param[2][4] = {};
    ComputeDofFocus(dof, 0.0f, param);
    EXPECT_FLOAT_EQ(param[0][0], 130.0f);
    EXPECT_FLOAT_EQ(param[0][1], 70.0f);
    EXPECT_FLOAT_EQ(param[0][2], 0.0f);
    EXPECT_FLOAT_EQ(param[0][3], 1000.0f);
    // No sky distance: infinitely far.
    EXPECT_EQ(param[1][0], std::numeric_limits<float>::max());
    dof.skyFocusDistance = 500.0f;
    ComputeDofFocus(dof, 0.0f, param);
    EXPECT_FLOAT_EQ(param[1][0], 500.0f);
}

TEST(DofConstants, DistancesOutOfOrderArePushedApart) {
    FxDOFParameter dof;
    dof.useFocusLookAt = false;
    dof.foregroundBokehMaxDepth = 50.0f;
    dof.foregroundBokehStartDepth = 10.0f;  // below the foreground limit
    dof.backgroundBokehStartDepth = 5.0f;   // below the start
    dof.backgroundBokehMaxDepth = 0.0f;
    float param[2][4] = {};
    ComputeDofFocus(dof, 0.0f, param);
    const float a = param[0][0] - param[0][1];
    const float b = param[0][0] + param[0][1];
    EXPECT_GT(a, 50.0f);
    EXPECT_GT(b, a);
    EXPECT_GT(param[0][1], 0.0f);
    EXPECT_GT(param[0][3], b);
}

TEST(DofConstants, LookAtCentresTheRangeAndKeepsItsWidth) {
    FxDOFParameter dof;  // focuses on the look-at point by default
    float param[2][4] = {};
    ComputeDofFocus(dof, 300.0f, param);
    EXPECT_FLOAT_EQ(param[0][0], 300.0f);
    EXPECT_FLOAT_EQ(param[0][1], 70.0f);
}

TEST(DofConstants, SwaReplacesTheFocusButKeepsTheSky) {
    FxDOFParameter dof;
    dof.enableSWA = true;
    dof.skyFocusDistance = 42.0f;
    float param[2][4] = {};
    ComputeDofFocus(dof, 300.0f, param);
    EXPECT_FLOAT_EQ(param[0][0], dof.swaFocus);
    EXPECT_FLOAT_EQ(param[0][1], dof.swaFocusRange);
    EXPECT_FLOAT_EQ(param[0][2], dof.swaNear);
    EXPECT_FLOAT_EQ(param[0][3], dof.swaFar);
    EXPECT_FLOAT_EQ(param[1][0], 42.0f);
}

TEST(DofConstants, KernelVariantsAndPassBlocks) {
    struct Case {
        int32_t samples;
        uint32_t variant;
    };
    const Case cases[] = {{-3, 0}, {1, 0}, {2, 0}, {6, 4}, {9, 7}, {10, 7}, {1000, 7}};
    for (const Case& c : cases) EXPECT_EQ(DofKernelVariant(c.samples), c.variant) << c.samples;
    FxDOFParameter dof;
    const DofConstants k = ComputeDofConstants(dof, 100.0f, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(k.blurParam[0][0], 5.0f);
    EXPECT_FLOAT_EQ(k.blurParam[0][3], 0.5f);
    EXPECT_FLOAT_EQ(k.blurParam[1][0], 65000.0f);
    EXPECT_FLOAT_EQ(k.poissonFilterParam[0][1], 0.4f);
    EXPECT_EQ(k.poissonFilterParam[0][2], std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(k.poissonFilterParam[1][0], 1.0f);
}

}  // namespace
