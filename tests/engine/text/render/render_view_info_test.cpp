#include "engine/render/gfnd/render_view_info.h"

#include <gtest/gtest.h>

namespace rk::gfnd {
namespace {

TEST(RenderViewInfo, DefaultsViewportsAndProjection) {
    RenderViewInfo view;
    view.SetDefaults();
    qel::math::Vector4 screen{};
    float depth = 0.0f;
    ASSERT_TRUE(view.WorldToScreen({0.0f, 0.0f, -8.5f, 1.0f}, &screen, &depth));
    EXPECT_NEAR(screen.x, 640.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 360.0f, 1e-3f);
    EXPECT_NEAR(depth, 10.0f, 1e-4f);
    EXPECT_FALSE(view.WorldToScreen({0.0f, 0.0f, 1.5f, 1.0f}, &screen, nullptr));  // on the camera's plane
    qel::math::Matrix44 camera{};
    view.GetCameraMatrix(&camera);
    EXPECT_NEAR(camera.m[3][2], 1.5f, 1e-5f);
    view.SetViewport({0.0f, 0.0f, 640.0f, 360.0f, 0.0f, 0.0f});
    EXPECT_EQ(view.renderSize[0], 640.0f);
    EXPECT_EQ(view.renderSize[1], 360.0f);
    float nearZ = 0.0f;
    float farZ = 0.0f;
    view.GetNearFar(&nearZ, &farZ);
    EXPECT_FLOAT_EQ(nearZ, 0.1f);
    EXPECT_FLOAT_EQ(farZ, 10000.0f);
    view.projectionKind = RenderViewInfo::kFrustum;
    float fov = -1.0f;
    EXPECT_FALSE(view.GetPerspective(&fov, nullptr, nullptr, nullptr));
    EXPECT_EQ(fov, -1.0f);
}

}  // namespace
}  // namespace rk::gfnd
