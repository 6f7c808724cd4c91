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
    // The pointer is read through the same letterbox the display makes.
    const PictureRect picture = FitPicture(c.width, c.height);
    EXPECT_EQ(picture.x, static_cast<float>(c.x));
    EXPECT_EQ(picture.y, static_cast<float>(c.y));
    EXPECT_EQ(picture.width, static_cast<float>(c.fittedWidth));
    EXPECT_EQ(picture.height, static_cast<float>(c.fittedHeight));
}
INSTANTIATE_TEST_SUITE_P(Table, DisplayFitTest,
                         ::testing::Values(FitCase{1280, 1024, 0, 152, 1280, 720},
                                           FitCase{2560, 1080, 320, 0, 1920, 1080},
                                           FitCase{1920, 1080, 0, 0, 1920, 1080},
                                           FitCase{640, 480, 0, 60, 640, 360},
                                           FitCase{800, 800, 0, 175, 800, 450}));

// A point of a letterboxed target in the picture's 0-to-1 coordinates: the picture's corners
// and middle wherever the bars put them, the bars outside, no target at all (0, 0).
TEST(DisplayTest, TargetPointsAreReadInThePicture) {
    struct Case {
        const char* what;
        float x, y;
        uint32_t width, height;
        float pictureX, pictureY;
    };
    const Case cases[] = {
        {"top-left below the bar", 0.0f, 152.0f, 1280, 1024, 0.0f, 0.0f},
        {"middle of a tall target", 640.0f, 512.0f, 1280, 1024, 0.5f, 0.5f},
        {"on the bar above", 640.0f, 76.0f, 1280, 1024, 0.5f, -76.0f / 720.0f},
        {"right of a wide target's bar", 320.0f + 1920.0f * 0.75f, 540.0f, 2560, 1080, 0.75f, 0.5f},
        {"a target of the picture's proportions", 480.0f, 90.0f, 1920, 1080, 0.25f, 1.0f / 12.0f},
        {"no target", 10.0f, 10.0f, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float picture[2];
        TargetToPicture(c.x, c.y, c.width, c.height, picture);
        EXPECT_FLOAT_EQ(picture[0], c.pictureX) << c.what;
        EXPECT_FLOAT_EQ(picture[1], c.pictureY) << c.what;
    }
}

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
