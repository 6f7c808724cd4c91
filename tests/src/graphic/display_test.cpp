#include "src/graphic/tarvenol/display.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    uint32_t width, height;
    uint32_t x, y, fittedWidth, fittedHeight;
};
class DisplayFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(DisplayFitTest, LetterboxesASixteenByNinePicture) {
    const FitCase& c = GetParam();
    Display display(0, c.width, c.height);
    display.Fit(0, 0);
    EXPECT_EQ(display.GetX(), c.x);
    EXPECT_EQ(display.GetY(), c.y);
    EXPECT_EQ(display.GetWidth(), c.fittedWidth);
    EXPECT_EQ(display.GetHeight(), c.fittedHeight);
    EXPECT_NEAR(display.GetAspect(), 16.0f / 9.0f, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(Table, DisplayFitTest,
                         ::testing::Values(FitCase{1280, 1024, 0, 152, 1280, 720},
                                           FitCase{2560, 1080, 320, 0, 1920, 1080},
                                           FitCase{1920, 1080, 0, 0, 1920, 1080},
                                           FitCase{640, 480, 0, 60, 640, 360},
                                           FitCase{800, 800, 0, 175, 800, 450}));

TEST(DisplayTest, AFitAgainstAnotherSizeScalesTheLetterboxIntoTheDisplay) {
    Display display(0, 1920, 1080);
    display.Fit(1280, 1024);  // the window's letterbox, in the display's pixels
    EXPECT_EQ(display.GetY(), 160u);
    EXPECT_EQ(display.GetHeight(), 759u);
    // One unit is one pixel at the eye distance: the vertical field of view spans the height.
    EXPECT_NEAR(display.GetEyeDistance(), 960.0f * 1.7320508f, 2.0f);
}

struct WindowCase {
    uint32_t clientWidth, clientHeight, monitorWidth, monitorHeight;
    WindowFit fit;
};
class WindowFitTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowFitTest, KeepsTheClientAtSixteenByNine) {
    const WindowCase& c = GetParam();
    const WindowFit fit = FitWindowClient(c.clientWidth, c.clientHeight, c.monitorWidth, c.monitorHeight);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
    EXPECT_EQ(fit.offsetX, c.fit.offsetX);
    EXPECT_EQ(fit.offsetY, c.fit.offsetY);
}
INSTANTIATE_TEST_SUITE_P(Table, WindowFitTest,
                         ::testing::Values(WindowCase{700, 500, 1920, 1080, {800, 450, 0, 0}},
                                           WindowCase{1280, 1024, 1920, 1080, {1280, 720, 0, 0}},
                                           WindowCase{2560, 1600, 1920, 1080, {1920, 1080, 320, 0}},
                                           WindowCase{900, 1600, 1280, 1024, {1280, 720, 0, 440}},
                                           WindowCase{1600, 900, 0, 0, {1600, 900, 0, 0}}));

struct AspectCase {
    uint32_t width, height;
    bool fromWidth;
    uint32_t resultWidth, resultHeight;
};
class AspectSizeTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(AspectSizeTest, SnapsToTheStandardSizes) {
    const AspectCase& c = GetParam();
    uint32_t width = c.width;
    uint32_t height = c.height;
    Display::ComputeAspectSize(&width, &height, c.fromWidth);
    EXPECT_EQ(width, c.resultWidth);
    EXPECT_EQ(height, c.resultHeight);
}
INSTANTIATE_TEST_SUITE_P(Table, AspectSizeTest,
                         ::testing::Values(AspectCase{1100, 0, true, 1120, 630}, AspectCase{0, 700, false, 1280, 720},
                                           AspectCase{2560, 0, true, 2560, 1440},
                                           AspectCase{500, 0, true, 800, 450}));

}  // namespace
