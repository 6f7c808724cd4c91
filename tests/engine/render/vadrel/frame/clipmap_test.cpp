#include "engine/render/vadrel/frame/clipmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace rk::vadrel;
using P = ClipmapPatch;

// A right-handed perspective with depth in [0, 1]; `fovY` in degrees.
Matrix44 ClipmapPerspective(float fovY, float nearZ, float farZ) {
    const float ys = 1.0f / std::tan(fovY * 3.14159265f / 360.0f);
    Matrix44 p{};
    p.m[0][0] = ys;
    p.m[1][1] = ys;
    p.m[2][2] = farZ / (nearZ - farZ);
    p.m[2][3] = -1.0f;
    p.m[3][2] = nearZ * farZ / (nearZ - farZ);
    return p;
}

// High above the origin looking straight down: sees the ground for thousands of units.
ClipmapCamera CameraLookingDown(float height) {
    ClipmapCamera camera;
    camera.view.m[0][0] = 1.0f;
    camera.view.m[1][2] = 1.0f;
    camera.view.m[2][1] = -1.0f;
    camera.view.m[3][2] = -height;
    camera.view.m[3][3] = 1.0f;
    camera.projection = ClipmapPerspective(160.0f, 1.0f, 1.0e6f);
    camera.position[1] = height;
    camera.nearDistance = 1.0f;
    camera.farDistance = 1.0e6f;
    return camera;
}

// Blocks of 9 vertices (8 cells), one ring of 33 cells, focus fixed at the origin.
Clipmap::Settings OneRingSettings() {
    Clipmap::Settings s;
    s.trimSize = 18;
    s.blockSize = 9;
    s.baseCellSize = 1.0f;
    s.heightFactor = 0.0f;
    s.extent = 33.0f;
    s.focusMode = Clipmap::kFocusFixed;
    return s;
}

struct CountingDebugDraw final : ClipmapDebugDraw {
    int boxes = 0;
    int markers = 0;
    void DrawBox(const float*, const float*) override { ++boxes; }
    void DrawMarker(const float*, float) override { ++markers; }
};

TEST(Clipmap, OneRingOfNineVertexBlocksSitsAtCellsZeroEightSeventeenAndTwentyFive) {
    Clipmap clipmap;
    clipmap.SetSettings(OneRingSettings());
    std::vector<P> patches;
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    ASSERT_EQ(patches.size(), 18u);  // centre, 12 blocks, 4 fix-ups, the trim; no border on the last ring
    // The centre: 17 cells around the snapped focus, with the first ring's fields.
    EXPECT_EQ(patches[0], (P{P::kCentre, 17.0f, 17.0f, -8.0f, -8.0f, -16.0f, -16.0f, 33.0f, 0.0f, 0}));
    const float cells[4] = {0.0f, 8.0f, 17.0f, 25.0f};
    const int slots[12][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 1},
                              {0, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};
    for (int k = 0; k < 12; ++k) {
        const P& block = patches[1 + k];
        EXPECT_EQ(block.type, P::kRingBlock) << k;
        EXPECT_EQ(block.sizeX, 8.0f);
        EXPECT_EQ(block.originX, -16.0f + cells[slots[k][0]]) << k;
        EXPECT_EQ(block.originZ, -16.0f + cells[slots[k][1]]) << k;
        EXPECT_EQ(block.ringSize, 33.0f);
    }
    // The fix-ups fill the gaps at cell 16.
    EXPECT_EQ(patches[13].type, P::kHorizontalFixUp);
    EXPECT_EQ(patches[13].originX, -16.0f);
    EXPECT_EQ(patches[13].originZ, 0.0f);
    EXPECT_EQ(patches[14].originX, 9.0f);
    EXPECT_EQ(patches[15].type, P::kVerticalFixUp);
    EXPECT_EQ(patches[15].originX, 0.0f);
    EXPECT_EQ(patches[16].originZ, 9.0f);
    // The trim sits at the next level's origin, in the orientation its offset picks.
    EXPECT_EQ(patches[17], (P{P::kInteriorTrim + 3, 17.0f, 17.0f, -16.0f, -16.0f, -16.0f, -16.0f, 33.0f, 0.0f, 0}));
}

TEST(Clipmap, SnapRoundsDownInHundredthsAndOneStepFurtherBelowZero) {
    struct Case {
        float v, s, expected;
    };
    const Case cases[] = {
        {-0.5f, 1.0f, -1.0f}, {2.37f, 1.0f, 2.0f}, {3.0f, 2.0f, 2.0f},   {-3.0f, 2.0f, -4.0f},
        {0.0f, 4.0f, 0.0f},   {5.25f, 0.5f, 5.0f}, {1.0f, 0.001f, 1.0f},  // a step below a hundredth
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Clipmap::Snap(c.v, c.s), c.expected) << c.v << " " << c.s;
    EXPECT_TRUE(std::isnan(Clipmap::Snap(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
    EXPECT_EQ(Clipmap::Snap(1.0e30f, 1.0f), 1.0e30f) << "too large for hundredths: left as it is";
}

TEST(Clipmap, LevelsFollowTheFocusHeightAndTheExtent) {
    struct Case {
        float height, heightFactor, extent;
        int32_t finest, coarsest;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 33.0f, 0, 0},          // log2 of at least 1
        {264.0f, 1.0f, 33.0f * 16.0f, 3, 4},  // 8 rings' width up, 16 out
        {-50.0f, 1.0f, 66.0f, 0, 1},        // below the ground counts as on it
        {264.0f, 0.5f, 33.0f, 2, 0},        // finest beyond coarsest: the centre only
    };
    for (const Case& c : cases) {
        Clipmap clipmap;
        Clipmap::Settings s = OneRingSettings();
        s.heightFactor = c.heightFactor;
        s.extent = c.extent;
        clipmap.SetSettings(s);
        int32_t finest = -1;
        int32_t coarsest = -1;
        clipmap.ComputeLevels(c.height, &finest, &coarsest);
        EXPECT_EQ(finest, c.finest) << c.height;
        EXPECT_EQ(coarsest, c.coarsest) << c.height;
    }
}

TEST(Clipmap, FinestLevelAboveTheCoarsestSelectsTheCentreOnly) {
    Clipmap clipmap;
    Clipmap::Settings s = OneRingSettings();
    s.focusMode = Clipmap::kFocusCamera;
    s.heightFactor = 1.0f;
    clipmap.SetSettings(s);
    std::vector<P> patches;
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].type, P::kCentre);
    EXPECT_EQ(patches[0].sizeX, 17.0f * 16.0f) << "cells of the finest level, 2^4";
}

TEST(Clipmap, ExtremeSizesKeepTheRingCountBounded) {
    Clipmap clipmap;
    Clipmap::Settings s = OneRingSettings();
    s.baseCellSize = 1.0e-20f;
    s.extent = 1.0e18f;
    clipmap.SetSettings(s);
    int32_t finest = 0;
    int32_t coarsest = 0;
    clipmap.ComputeLevels(0.0f, &finest, &coarsest);
    EXPECT_LE(coarsest - finest + 1, Clipmap::kMaxLevels);
    std::vector<P> patches;
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    EXPECT_LE(patches.size(), size_t{1} + 18u * Clipmap::kMaxLevels);

    s = OneRingSettings();
    s.focusMode = Clipmap::kFocusCamera;
    s.heightFactor = 1.0e38f;
    clipmap.SetSettings(s);
    clipmap.ComputeLevels(1.0e38f, &finest, &coarsest);
    EXPECT_EQ(finest, Clipmap::kMaxLevels) << "an unmeasurable height gives the coarsest finest level";
    EXPECT_LE(coarsest, finest);
}

TEST(Clipmap, SettingsThatCannotMakeATerrainAreRefused) {
    struct Case {
        const char* name;
        void (*set)(Clipmap::Settings&);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    (void)nan;
    const Case cases[] = {
        {"one-vertex blocks", [](Clipmap::Settings& s) { s.blockSize = 1; }},
        {"negative blocks", [](Clipmap::Settings& s) { s.blockSize = -5; }},
        {"zero cells", [](Clipmap::Settings& s) { s.baseCellSize = 0.0f; }},
        {"cells not a number", [](Clipmap::Settings& s) { s.baseCellSize = std::numeric_limits<float>::quiet_NaN(); }},
        {"no extent", [](Clipmap::Settings& s) { s.extent = 0.0f; }},
        {"infinite extent", [](Clipmap::Settings& s) { s.extent = std::numeric_limits<float>::infinity(); }},
        {"focus mode 7", [](Clipmap::Settings& s) { s.focusMode = 7; }},
        {"focus not a number", [](Clipmap::Settings& s) { s.fixedFocus[0] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        Clipmap clipmap;
        Clipmap::Settings s = OneRingSettings();
        c.set(s);
        clipmap.SetSettings(s);
        std::vector<P> patches(3);
        EXPECT_FALSE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches)) << c.name;
        EXPECT_TRUE(patches.empty()) << c.name;
        EXPECT_FALSE(clipmap.Render(nullptr, CameraLookingDown(1000.0f))) << c.name;
    }
}

TEST(Clipmap, CulledCentreLeavesTheRingUntouched) {
    Clipmap clipmap;
    Clipmap::Settings s = OneRingSettings();
    s.bounded = true;
    const float boundsMin[3] = {-16.0f, -1.0f, -16.0f};
    const float boundsMax[3] = {-8.5f, 1.0f, -8.5f};
    for (int i = 0; i < 3; ++i) {
        s.boundsMin[i] = boundsMin[i];
        s.boundsMax[i] = boundsMax[i];
    }
    clipmap.SetSettings(s);
    std::vector<P> patches;
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    ASSERT_FALSE(patches.empty());
    EXPECT_EQ(patches[0], (P{P::kRingBlock, 8.0f, 8.0f, -16.0f, -16.0f, -16.0f, -16.0f, 33.0f, 0.0f, 0}));
    for (const P& patch : patches) EXPECT_NE(patch.type, P::kCentre);
}

TEST(Clipmap, SinglePatchCoversTheBoundsOrTheExtentAroundTheFocus) {
    Clipmap clipmap;
    Clipmap::Settings s = OneRingSettings();
    s.singlePatch = true;
    s.extent = 100.0f;
    s.fixedFocus[0] = 10.0f;
    s.fixedFocus[2] = -20.0f;
    clipmap.SetSettings(s);
    std::vector<P> patches;
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0], (P{P::kSinglePatch, 100.0f, 100.0f, -40.0f, -70.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}));

    s.bounded = true;
    s.boundsMin[0] = -5.0f;
    s.boundsMin[1] = -1.0f;
    s.boundsMin[2] = 2.0f;
    s.boundsMax[0] = 15.0f;
    s.boundsMax[1] = 1.0f;
    s.boundsMax[2] = 32.0f;
    clipmap.SetSettings(s);
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0], (P{P::kSinglePatch, 20.0f, 30.0f, -5.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}));

    // Out of sight: a camera looking away from the bounds draws nothing.
    ClipmapCamera away = CameraLookingDown(1000.0f);
    away.view.m[1][2] = -1.0f;  // looking straight up
    away.view.m[3][2] = 1000.0f;
    ASSERT_TRUE(clipmap.SelectPatches(away, &patches));
    EXPECT_TRUE(patches.empty());
}

TEST(Clipmap, DebugBoxesOnlyWithTheDebugSwitchAtZero) {
    Clipmap clipmap;
    clipmap.SetSettings(OneRingSettings());
    CountingDebugDraw debug;
    clipmap.SetDebugDraw(&debug);
    std::vector<P> patches;
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    EXPECT_EQ(debug.boxes, 0);
    EXPECT_EQ(debug.markers, 0);
    clipmap.SetDebugSwitch(0);
    ASSERT_TRUE(clipmap.SelectPatches(CameraLookingDown(1000.0f), &patches));
    EXPECT_EQ(debug.boxes, static_cast<int>(patches.size()));
    EXPECT_EQ(debug.markers, 2);
}

TEST(Clipmap, GroundFocusIsWhereTheViewsLowerEdgeMeetsTheGround) {
    // At height 10 looking along -z with a 90 degree view: the lower edge falls at 45 degrees.
    ClipmapCamera camera;
    for (int i = 0; i < 4; ++i) camera.view.m[i][i] = 1.0f;
    camera.view.m[3][1] = -10.0f;
    camera.position[1] = 10.0f;
    camera.projection = ClipmapPerspective(90.0f, 1.0f, 100.0f);
    const std::array<float, 3> focus = Clipmap::ComputeGroundFocus(camera, 0.0f, true);
    EXPECT_NEAR(focus[0], 0.0f, 1e-3f);
    EXPECT_NEAR(focus[1], 0.0f, 1e-3f);
    EXPECT_NEAR(focus[2], -10.0f, 1e-3f);
}

}  // namespace
