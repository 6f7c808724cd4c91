#include "engine/render/gfx/frame/render_frame_desc.h"

#include <gtest/gtest.h>

namespace rk::gfx {
namespace {

using FrameViewport = gfnd::RenderViewInfo::Viewport;

TEST(RenderFrameDescTest, RenderSizeIsLimitedToTheBuffersAndCarriedToTheNextFrame) {
    RenderFrameDesc frame;
    const int cameraTag = 0;
    const FrameViewport oversized{10.7f, 20.2f, 1920.9f, 1080.5f, 2560.0f, 1440.0f};
    frame.Reset(1);
    frame.SetView(0, &cameraTag, oversized, 7u, 1280, 720);
    const RenderFrameDesc::ViewEntry& entry = frame.views[0];
    EXPECT_EQ(entry.camera, &cameraTag);
    EXPECT_EQ(entry.viewFlags, 7u);
    EXPECT_EQ(entry.x, 10);
    EXPECT_EQ(entry.y, 20);
    EXPECT_EQ(entry.width, 1920);
    EXPECT_EQ(entry.height, 1080);
    EXPECT_EQ(entry.renderWidth, 1280u);
    EXPECT_EQ(entry.renderHeight, 720u);
    EXPECT_EQ(entry.previousRenderWidth, 0u);

    // The next frame rebuilds in place: the previous size is last frame's clamped one.
    frame.Reset(1);
    const FrameViewport smaller{0.0f, 0.0f, 640.0f, 360.0f, 640.6f, 360.4f};
    frame.SetView(0, &cameraTag, smaller, 0u, 1280, 720);
    EXPECT_EQ(entry.previousRenderWidth, 1280u);
    EXPECT_EQ(entry.previousRenderHeight, 720u);
    EXPECT_EQ(entry.renderWidth, 640u);
    EXPECT_EQ(entry.renderHeight, 360u);
}

TEST(RenderFrameDescTest, ResetClearsTheTailAndMarksTheFirstView) {
    RenderFrameDesc frame;
    const int cameraTag = 0;
    frame.SetView(0, &cameraTag, FrameViewport{0, 0, 8, 8, 8, 8}, 0u, 8, 8);
    frame.viewCount = 3;
    frame.screenColour[2] = 0.5f;
    frame.Reset(9);
    EXPECT_EQ(frame.views[0].camera, nullptr);
    EXPECT_EQ(frame.views[0].viewFlags, RenderFrameDesc::kAllViewFlags);
    EXPECT_EQ(frame.views[0].renderWidth, 8u);
    EXPECT_EQ(frame.viewCount, RenderFrameDesc::kMaxViews);
    EXPECT_EQ(frame.screenColour[2], 0.0f);
    // Entries past the four views are outside the frame.
    frame.SetView(RenderFrameDesc::kMaxViews, &cameraTag, FrameViewport{}, 0u, 8, 8);
}

TEST(RenderFrameDescTest, NegativeRenderSizeBecomesZeroNotHuge) {
    RenderFrameDesc frame;
    frame.SetView(1, nullptr, FrameViewport{0, 0, 4, 4, -3.0f, -1.0f}, 0u, 1280, 720);
    EXPECT_EQ(frame.views[1].renderWidth, 0u);
    EXPECT_EQ(frame.views[1].renderHeight, 0u);
}

TEST(RenderFrameDescTest, ScreenColourIsStoredAlphaFirstAndSentRedFirst) {
    RenderFrameDesc frame;
    const float alphaRedGreenBlue[4] = {0.25f, 1.0f, 0.5f, 0.75f};
    frame.SetScreenColour(alphaRedGreenBlue);
    EXPECT_EQ(frame.screenColour[0], 1.0f);
    EXPECT_EQ(frame.screenColour[1], 0.5f);
    EXPECT_EQ(frame.screenColour[2], 0.75f);
    EXPECT_EQ(frame.screenColour[3], 0.25f);
}

TEST(RenderFrameDescTest, ViewportsClampAndScaleByAxis) {
    FrameViewport viewport{100.0f, 50.0f, 800.0f, 400.0f, 1600.0f, 900.0f};
    ClampViewRenderSize(&viewport, 1280, 1080);
    EXPECT_EQ(viewport.renderWidth, 1280.0f);
    EXPECT_EQ(viewport.renderHeight, 900.0f);

    ScaleViewport(&viewport, 2.0f, 0.5f, 0.25f, 4.0f);
    EXPECT_EQ(viewport.x, 200.0f);
    EXPECT_EQ(viewport.width, 1600.0f);
    EXPECT_EQ(viewport.y, 25.0f);
    EXPECT_EQ(viewport.height, 200.0f);
    EXPECT_EQ(viewport.renderWidth, 320.0f);
    EXPECT_EQ(viewport.renderHeight, 3600.0f);
}

}  // namespace
}  // namespace rk::gfx
