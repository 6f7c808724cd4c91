#include "engine/render/fx/shadow_cascades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace rk::vadrel;
using qel::math::Vector4;

// Corners in the box order: x +1 for even k, y +1 for k in {0, 1, 4, 5}, the back four 0.2
// deeper; z also grows with x, so clipping in x changes the depth range.
void ShearedBox(Vector4 (&corners)[8]) {
    for (int k = 0; k < 8; ++k) {
        const float x = (k % 2) == 0 ? 1.0f : -1.0f;
        const float y = (k == 0 || k == 1 || k == 4 || k == 5) ? 1.0f : -1.0f;
        corners[k] = {x, y, x + (k < 4 ? -0.1f : 0.1f), 1.0f};
    }
}

TEST(ShadowCascades, SceneNearFarClipsTheBoxToTheRectangle) {
    Vector4 corners[8];
    ShearedBox(corners);
    struct Case {
        float minX, maxX, minY, maxY;
        float nearDepth, farDepth;
    };
    const float big = std::numeric_limits<float>::max();
    const Case cases[] = {
        {-2.0f, 2.0f, -2.0f, 2.0f, -1.1f, 1.1f},   // the whole box
        {0.0f, 2.0f, -2.0f, 2.0f, -1.1f, 0.1f},    // only its x >= 0 half
        {-0.5f, 0.5f, 0.0f, 0.5f, -0.6f, 0.6f},    // a strip through the middle
        {3.0f, 4.0f, -2.0f, 2.0f, -big, big},      // wholly outside
    };
    for (const Case& c : cases) {
        float nearDepth = 0.0f;
        float farDepth = 0.0f;
        ShadowSceneNearFar(corners, c.minX, c.maxX, c.minY, c.maxY, &nearDepth, &farDepth);
        EXPECT_NEAR(nearDepth, c.nearDepth, 1e-5f) << c.minX << " " << c.maxX;
        EXPECT_NEAR(farDepth, c.farDepth, 1e-5f) << c.minX << " " << c.maxX;
    }
}

class ShadowCascadeCamera : public ::testing::Test {
protected:
    void SetUp() override {
        shadow_.cascadeLevel = 3;
        shadow_.pssmLambda = 0.0f;
        shadow_.sceneRange = 200.0f;
        input_.shadow = &shadow_;
        input_.view = qel::math::IdentityMatrix();
        input_.projection = qel::math::MakePerspectiveMatrix(1.0471976f, 1.0f, 1.0f, 100.0f);
        input_.cameraNear = 1.0f;
        input_.cameraFar = 100.0f;
    }
    FxShadowMapParameter shadow_;
    ShadowCascadeInput input_;
    ShadowCascade cascades_[4];
};

TEST_F(ShadowCascadeCamera, UniformSplitsFitSquareSnappedProjections) {
    const ShadowCascadeResult result = ComputeShadowCascades(input_, cascades_);
    ASSERT_EQ(result.count, 3u);
    // The light sits along the global light's direction, the scene's radius away.
    EXPECT_NEAR(result.lightPosition[1], -100.0f * 1.7320508f, 1e-3f);
    const float splits[3] = {33.0f, 66.0f, 99.0f};
    for (uint32_t i = 0; i < 3; ++i) {
        const ShadowCascade& c = cascades_[i];
        EXPECT_NEAR(c.splitDistance, splits[i], 1e-3f) << i;
        const float texel = (c.right - c.left) / 512.0f;
        EXPECT_NEAR(c.right - c.left, c.top - c.bottom, 2.0f * texel) << i;
        EXPECT_GT(c.right, c.left) << i;
        EXPECT_LT(c.nearDepth, c.farDepth) << i;
        EXPECT_FLOAT_EQ(c.depthBias, 0.0f) << i;
        // Snapped to whole texels of the cascade.
        EXPECT_NEAR(std::remainder(c.left, texel), 0.0f, texel * 1e-3f) << i;
        // The view-projection takes a point through the light's view, then its projection.
        for (const qel::math::Vector4& point : {qel::math::Vector4{0, 0, 0, 1}, qel::math::Vector4{30, -20, 55, 1}}) {
            const qel::math::Vector4 expected =
                qel::math::TransformPoint(c.lightProjection, qel::math::TransformPoint(c.lightView, point));
            const qel::math::Vector4 actual = qel::math::TransformPoint(c.lightViewProjection, point);
            EXPECT_NEAR(actual.x, expected.x, 1e-4f) << i;
            EXPECT_NEAR(actual.y, expected.y, 1e-4f) << i;
            EXPECT_NEAR(actual.z, expected.z, 1e-4f) << i;
        }
    }
    // Fitting to the scene, every cascade starts at the interval: later ones cover more.
    EXPECT_GT(cascades_[2].right - cascades_[2].left, cascades_[0].right - cascades_[0].left);
}

TEST_F(ShadowCascadeCamera, CountsAndDegenerateTexels) {
    shadow_.cascadeLevel = 0;
    EXPECT_EQ(ComputeShadowCascades(input_, cascades_).count, 0u);
    shadow_.cascadeLevel = 9;
    EXPECT_EQ(ComputeShadowCascades(input_, cascades_).count, 4u);
    // A shadow map of no texels: identity matrices, no split, no bias.
    shadow_.cascadeLevel = 1;
    shadow_.width = 0;
    ASSERT_EQ(ComputeShadowCascades(input_, cascades_).count, 1u);
    EXPECT_TRUE(qel::math::MatrixNearlyEqual(cascades_[0].lightViewProjection, qel::math::IdentityMatrix()));
    EXPECT_FLOAT_EQ(cascades_[0].splitDistance, 0.0f);
    EXPECT_FLOAT_EQ(cascades_[0].depthBias, 0.0f);
}

TEST_F(ShadowCascadeCamera, TheFixedShadowCameraStandsInForTheViewsCamera) {
    // The reference: the view's camera placed where the fixed camera is.
    const qel::math::Matrix44 fixedView = qel::math::MakeLookAtMatrix(
        {20.0f, 10.0f, 40.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    const qel::math::Matrix44 fixedProjection = qel::math::MakePerspectiveMatrix(0.8f, 1.0f, 2.0f, 60.0f);
    ShadowCascadeInput reference = input_;
    reference.view = fixedView;
    reference.projection = fixedProjection;
    reference.cameraNear = 2.0f;
    reference.cameraFar = 60.0f;
    ShadowCascade expected[4];
    ASSERT_EQ(ComputeShadowCascades(reference, expected).count, 3u);

    shadow_.enableShadowCamera = true;
    shadow_.shadowCameraViewMatrix = fixedView;
    shadow_.shadowCameraProjectionMatrix = fixedProjection;
    shadow_.shadowCameraNearDepth = 2.0f;
    shadow_.shadowCameraFarDepth = 60.0f;
    // The view's camera (identity, 1 to 100) no longer counts.
    ASSERT_EQ(ComputeShadowCascades(input_, cascades_).count, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(cascades_[i].splitDistance, expected[i].splitDistance) << i;
        EXPECT_FLOAT_EQ(cascades_[i].left, expected[i].left) << i;
        EXPECT_FLOAT_EQ(cascades_[i].top, expected[i].top) << i;
        EXPECT_TRUE(qel::math::MatrixNearlyEqual(cascades_[i].lightViewProjection, expected[i].lightViewProjection))
            << i;
    }
    // Switched off again, the view's camera cuts the cascades.
    shadow_.enableShadowCamera = false;
    ShadowCascade own[4];
    ASSERT_EQ(ComputeShadowCascades(input_, own).count, 3u);
    EXPECT_NE(own[0].splitDistance, expected[0].splitDistance);
}

TEST_F(ShadowCascadeCamera, AProjectionOverrideReplacesTheCamerasProjection) {
    const qel::math::Matrix44 narrow = qel::math::MakePerspectiveMatrix(0.3f, 1.0f, 1.0f, 100.0f);
    ShadowCascadeInput reference = input_;
    reference.projection = narrow;
    ShadowCascade expected[4];
    ASSERT_EQ(ComputeShadowCascades(reference, expected).count, 3u);
    input_.projectionOverride = &narrow;
    ASSERT_EQ(ComputeShadowCascades(input_, cascades_).count, 3u);
    EXPECT_FLOAT_EQ(cascades_[0].right - cascades_[0].left, expected[0].right - expected[0].left);
    ShadowCascade wide[4];
    input_.projectionOverride = nullptr;
    ASSERT_EQ(ComputeShadowCascades(input_, wide).count, 3u);
    EXPECT_GT(wide[0].right - wide[0].left, expected[0].right - expected[0].left);
}

}  // namespace
