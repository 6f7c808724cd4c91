#include "engine/framework/graphics/render_scale_controller.h"

#include <gtest/gtest.h>

namespace rk::fw {
namespace {

using Controller = DynamicRenderScaleController;

RenderScaleController::Settings Mode(uint32_t mode) {
    RenderScaleController::Settings settings;
    settings.mode = mode;
    return settings;
}

// Runs one frame of `frameMs` over a single 1000 x 500 viewport.
RenderScaleController::Viewport Frame(Controller& controller, float frameMs) {
    RenderScaleController::Viewport viewport{0.0f, 0.0f, 1000.0f, 500.0f, -1.0f, -1.0f};
    controller.Update({frameMs, 1}, &viewport);
    return viewport;
}

TEST(RenderScaleControllerTest, DynamicModeFollowsFrameTimeAtSixtyFps) {
    struct Case {
        float frameMs;
        float startScale;  // reached by a run of slow frames first
        float expectedFactor;
    };
    // 20 ms: over 3.33 ms, ratio 1.2, step -scale x 0.02. 16 ms: inside the tolerances.
    // 14 ms: ratio 0.84, step +scale x 0.016.
    const Case cases[] = {{20.0f, 1.0f, 0.98f}, {16.0f, 1.0f, 1.0f}, {14.0f, 0.98f, 1.016f}};
    for (const Case& c : cases) {
        Controller controller;
        controller.SetParams(Mode(RenderScaleController::kModeDynamic));
        if (c.startScale < 1.0f) {
            Frame(controller, 20.0f);
        }
        const float before = controller.GetScale();
        ASSERT_NEAR(before, c.startScale, 1e-5f);
        const auto viewport = Frame(controller, c.frameMs);
        EXPECT_NEAR(controller.GetScale(), before * c.expectedFactor, 1e-4f) << c.frameMs;
        EXPECT_FLOAT_EQ(viewport.scaledWidth, 1000.0f * controller.GetScale());
        EXPECT_FLOAT_EQ(viewport.scaledHeight, 500.0f * controller.GetScale());
    }
}

TEST(RenderScaleControllerTest, DynamicScaleStaysBetweenFloorAndOne) {
    Controller controller;
    controller.SetParams(Mode(RenderScaleController::kModeDynamic));
    for (int i = 0; i < 200; ++i) {
        Frame(controller, 100.0f);
        ASSERT_GE(controller.GetScale(), 0.75f);
    }
    EXPECT_FLOAT_EQ(controller.GetScale(), 0.75f);
    for (int i = 0; i < 200; ++i) {
        Frame(controller, 1.0f);
        ASSERT_LE(controller.GetScale(), 1.0f);
    }
    EXPECT_FLOAT_EQ(controller.GetScale(), 1.0f);
}

TEST(RenderScaleControllerTest, DynamicModeUsesTheTimerRateAndIgnoresEmptyFrames) {
    Controller controller;
    controller.SetClock({[](void*) { return 30.0f; }, nullptr, nullptr});
    controller.SetParams(Mode(RenderScaleController::kModeDynamic));
    // 20 ms is well inside a 33.3 ms frame: raised, but 1.0 is the ceiling.
    Frame(controller, 20.0f);
    EXPECT_FLOAT_EQ(controller.GetScale(), 1.0f);
    Frame(controller, 40.0f);  // ratio 1.2
    EXPECT_NEAR(controller.GetScale(), 0.98f, 1e-4f);
    const auto untouched = Frame(controller, 0.0f);
    EXPECT_NEAR(controller.GetScale(), 0.98f, 1e-4f);
    EXPECT_FLOAT_EQ(untouched.scaledWidth, -1.0f);
}

TEST(RenderScaleControllerTest, ManualScaleIsClampedToUnitRange) {
    const float cases[][2] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.6f, 0.6f}};
    for (const auto& c : cases) {
        Controller controller;
        auto settings = Mode(RenderScaleController::kModeManual);
        settings.manualScale = c[0];
        controller.SetParams(settings);
        const auto viewport = Frame(controller, 16.0f);
        EXPECT_FLOAT_EQ(viewport.scaledWidth, 1000.0f * c[1]) << c[0];
    }
}

TEST(RenderScaleControllerTest, SwitchingToFixedAppliesFullScaleOnce) {
    Controller controller;
    controller.SetParams(Mode(RenderScaleController::kModeDynamic));
    Frame(controller, 30.0f);
    ASSERT_LT(controller.GetScale(), 1.0f);
    EXPECT_EQ(controller.SetParams(Mode(RenderScaleController::kModeFixed)),
              RenderScaleController::kModeFixed);
    EXPECT_TRUE(controller.IsChanged());
    EXPECT_FLOAT_EQ(Frame(controller, 30.0f).scaledWidth, 1000.0f);
    EXPECT_FALSE(controller.IsChanged());
    EXPECT_FLOAT_EQ(Frame(controller, 30.0f).scaledWidth, -1.0f);
    // The same mode again is no change.
    controller.SetParams(Mode(RenderScaleController::kModeFixed));
    EXPECT_FALSE(controller.IsChanged());
}

TEST(RenderScaleControllerTest, TestOscillationFollowsTheGraphicsTime) {
    Controller controller;
    float time = 0.0f;
    controller.SetClock({nullptr, [](void* context) { return *static_cast<float*>(context); }, &time});
    auto settings = Mode(RenderScaleController::kModeDynamic);
    settings.testOscillation = 1;
    controller.SetParams(settings);
    Frame(controller, 16.0f);
    EXPECT_FLOAT_EQ(controller.GetScale(), 0.75f);
    time = 0.15707963f;  // sin(pi / 2)
    Frame(controller, 16.0f);
    EXPECT_NEAR(controller.GetScale(), 1.0f, 1e-5f);
}

TEST(RenderScaleControllerTest, NonsenseSettingsKeepTheScaleFinite) {
    Controller controller;
    auto settings = Mode(RenderScaleController::kModeDynamic);
    settings.minimumScale = 2.0f;  // above the ceiling: the ceiling wins
    controller.SetParams(settings);
    Frame(controller, 50.0f);
    EXPECT_FLOAT_EQ(controller.GetScale(), 1.0f);
    settings.mode = RenderScaleController::kModeManual;
    settings.manualScale = __builtin_nanf("");
    controller.SetParams(settings);
    Frame(controller, 16.0f);
    EXPECT_FLOAT_EQ(controller.GetScale(), 0.0f);
}

}  // namespace
}  // namespace rk::fw
