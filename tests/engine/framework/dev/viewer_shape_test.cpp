#include "engine/framework/dev/viewer_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/dev/object_world_object.h"

namespace rk::game {
namespace {

using qel::math::Vector4;

void ExpectNear(const Vector4& actual, const Vector4& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ViewerShapeTest, ResetLooksAtTheOriginFromFiveUnitsDownZ) {
    ViewerShape shape;
    shape.roll = 1.0f;
    shape.Reset();
    EXPECT_FLOAT_EQ(shape.distance, 5.0f);
    EXPECT_FLOAT_EQ(shape.fieldOfView, 0.7853982f);
    EXPECT_FLOAT_EQ(shape.nearZ, 0.01f);
    EXPECT_FLOAT_EQ(shape.farZ, 1000.0f);
    ViewerCamera camera;
    shape.Evaluate(&camera);
    ExpectNear(camera.eye, {0, 0, 5, 0});
    ExpectNear(camera.up, {0, 1, 0, 0});
}

TEST(ViewerShapeTest, SetFromPointsRoundTripsThroughEvaluate) {
    const Vector4 targets[] = {{1, 2, 3, 0}, {0, 0, 0, 0}, {-4, 1, 0.5f, 0}};
    const Vector4 eyes[] = {{4, 6, -2, 0}, {-3, -1, 2, 0}, {-4, 9, 0.5f, 0}, {2, 1, 0.5f, 0}};
    for (const Vector4& target : targets) {
        for (const Vector4& eye : eyes) {
            ViewerShape shape;
            shape.SetFromPoints(eye, target, 0.0f);
            ViewerCamera camera;
            shape.Evaluate(&camera);
            ExpectNear(camera.eye, eye);
            ExpectNear(camera.target, target);
        }
    }
}

TEST(ViewerShapeTest, TooShortADirectionKeepsTheAngles) {
    ViewerShape shape;
    shape.yaw = 0.5f;
    shape.pitch = 0.25f;
    EXPECT_FALSE(shape.DirectionToAngles({0.00001f, 0, 0, 0}));
    EXPECT_FLOAT_EQ(shape.yaw, 0.5f);
    EXPECT_FLOAT_EQ(shape.distance, 5.0f);
    EXPECT_TRUE(shape.DirectionToAngles({0, 0, -2, 0}));
    EXPECT_NEAR(std::fabs(shape.yaw), 3.14159265f, 1e-5f);
    EXPECT_FLOAT_EQ(shape.distance, 2.0f);
}

TEST(ViewerShapeTest, RollTurnsTheUpVectorAboutTheViewDirection) {
    ViewerShape shape;
    shape.roll = 1.5707963f;
    ViewerCamera camera;
    shape.Evaluate(&camera);
    // Looking down -z, a quarter turn takes up (0, 1, 0) to a horizontal axis.
    EXPECT_NEAR(camera.up.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(camera.up.x), 1.0f, 1e-5f);
    // Straight down the up axis: the side axis comes from a perpendicular, not NaN.
    shape.Reset();
    shape.pitch = 1.5707964f;
    shape.Evaluate(&camera);
    EXPECT_FALSE(std::isnan(camera.up.x) || std::isnan(camera.up.y) || std::isnan(camera.up.z));
}

TEST(ObjectWorldObjectTest, HoldsTheGameViewerContextOnlyWhenAManagerHasOne) {
    ObjectWorldObject without;
    EXPECT_EQ(without.GetGameViewerContext(), nullptr);
    GameViewerContext games;
    dev::ViewerManager viewers;
    viewers.AddContext(&games);
    dev::ViewerManager::SetInstance(&viewers);
    {
        ObjectWorldObject with;
        EXPECT_EQ(with.GetGameViewerContext(), &games);
    }
    dev::ViewerManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace rk::game
