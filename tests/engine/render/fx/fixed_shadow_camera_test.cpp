#include "engine/render/fx/fixed_shadow_camera.h"

#include <gtest/gtest.h>

namespace {

using namespace rk::vadrel;
using qel::math::Vector4;

TEST(FixedShadowCamera, ReadsItsPlaceAndRangeFromTheRecord) {
    FxShadowMapParameter shadow;
    const Vector4 eye{10.0f, 20.0f, 30.0f, 1.0f};
    const Vector4 target{10.0f, 20.0f, -70.0f, 1.0f};  // straight down -z, 100 away
    shadow.shadowCameraViewMatrix = qel::math::MakeLookAtMatrix(eye, {0.0f, 1.0f, 0.0f, 0.0f}, target);
    shadow.shadowCameraProjectionMatrix = qel::math::MakePerspectiveMatrix(1.0f, 1.5f, 3.0f, 300.0f);
    shadow.shadowCameraNearDepth = 3.0f;
    shadow.shadowCameraFarDepth = 300.0f;
    shadow.shadowCameraLookAtDepth = 25.0f;
    const FixedShadowCamera camera(shadow);

    float position[3];
    camera.GetPosition(position);
    EXPECT_NEAR(position[0], 10.0f, 1e-4f);
    EXPECT_NEAR(position[1], 20.0f, 1e-4f);
    EXPECT_NEAR(position[2], 30.0f, 1e-4f);
    // The look-at point lies the record's depth along the way the camera looks.
    float lookAt[3];
    camera.GetLookAt(lookAt);
    EXPECT_NEAR(lookAt[0], 10.0f, 1e-4f);
    EXPECT_NEAR(lookAt[1], 20.0f, 1e-4f);
    EXPECT_NEAR(lookAt[2], 5.0f, 1e-4f);
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    camera.GetNearFar(&nearDepth, &farDepth);
    EXPECT_FLOAT_EQ(nearDepth, 3.0f);
    EXPECT_FLOAT_EQ(farDepth, 300.0f);
    qel::math::Matrix44 projection;
    camera.GetProjectionMatrix(&projection);
    EXPECT_TRUE(qel::math::MatrixNearlyEqual(projection, shadow.shadowCameraProjectionMatrix));
}

TEST(FixedShadowCamera, ATurnedCameraLooksAlongItsOwnAxis) {
    FxShadowMapParameter shadow;
    const Vector4 eye{0.0f, 5.0f, 0.0f, 1.0f};
    shadow.shadowCameraViewMatrix =
        qel::math::MakeLookAtMatrix(eye, {0.0f, 1.0f, 0.0f, 0.0f}, {40.0f, 5.0f, 0.0f, 1.0f});
    shadow.shadowCameraLookAtDepth = 200.0f;
    const Vector4 lookAt = FixedShadowCamera(shadow).GetLookAt();
    EXPECT_NEAR(lookAt.x, 200.0f, 1e-3f);
    EXPECT_NEAR(lookAt.y, 5.0f, 1e-3f);
    EXPECT_NEAR(lookAt.z, 0.0f, 1e-3f);
}

TEST(FixedShadowCamera, ASingularViewStandsForItsOwnInverse) {
    FxShadowMapParameter shadow;
    shadow.shadowCameraViewMatrix = qel::math::Matrix44{};
    shadow.shadowCameraViewMatrix.m[3][0] = 7.0f;
    shadow.shadowCameraViewMatrix.m[3][3] = 1.0f;
    const Vector4 position = FixedShadowCamera(shadow).GetPosition();
    EXPECT_FLOAT_EQ(position.x, 7.0f);
}

}  // namespace
