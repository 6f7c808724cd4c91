// Scene cameras: projections of world points to the screen and scene units to pixels.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

CameraRecord PerspectiveCamera() {
    CameraRecord record{};
    record.eye[2] = 1000.0f;
    record.fieldOfView = 0x2000;  // 45 degrees
    record.nearPlane = 1.0f;
    record.farPlane = 5000.0f;
    return record;
}

TEST(OrvaniteCamera, TheTargetLandsInTheMiddleOfTheScreen) {
    const Camera camera(PerspectiveCamera(), 1280.0f, 720.0f);
    const auto clip = camera.WorldToClip({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(clip[0], 0.0f, 1e-6f);
    EXPECT_NEAR(clip[1], 0.0f, 1e-6f);
    const auto pixel = camera.WorldToViewport({0.0f, 0.0f, 0.0f}, 640.0f, 360.0f);
    EXPECT_FLOAT_EQ(pixel[0], 320.0f);
    EXPECT_FLOAT_EQ(pixel[1], 180.0f);
    // Up in the world is up on the screen; right is right.
    const auto up = camera.WorldToViewport({100.0f, 100.0f, 0.0f}, 640.0f, 360.0f);
    EXPECT_GT(up[0], 320.0f);
    EXPECT_LT(up[1], 180.0f);
}

TEST(OrvaniteCamera, AnOrthographicCameraMapsTheSceneOntoTheScreen) {
    CameraRecord record = PerspectiveCamera();
    record.orthographic = 1;
    const Camera camera(record, 1280.0f, 720.0f);
    const auto corner = camera.WorldToScreen({640.0f, 360.0f, -10.0f}, {640, 360});
    EXPECT_NEAR(corner[0], 640.0f, 1e-3f);
    EXPECT_NEAR(corner[1], 0.0f, 1e-3f);
}

TEST(OrvaniteCamera, SceneUnitsBecomePixelsOfTheScreen) {
    const std::vector<uint8_t> file = layout_writer::WriteLayout(test::OneLayer({}));
    std::vector<uint8_t> image = file;
    LayoutData data;
    ASSERT_EQ(data.Load(image.data(), image.size()), LoadError::kNone);
    const std::unique_ptr<Project> project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    const Scene& scene = *project->GetScenes()[0];  // 1920 x 1080
    EXPECT_EQ(scene.ToScreen({960.0f, 540.0f}), (std::array<float, 2>{0.0f, 0.0f})) << "no display: no screen";
    const auto display = std::make_shared<DisplaySettings>();
    display->screen = {1280, 720};
    project->SetDisplay(display);
    const auto pixel = scene.ToScreen({960.0f, 540.0f});
    EXPECT_FLOAT_EQ(pixel[0], 640.0f);
    EXPECT_FLOAT_EQ(pixel[1], 360.0f);
    EXPECT_TRUE(scene.GetCameraObject().IsOrthographic());  // the default camera
    // The display is shared: a new size reaches the scene at once.
    display->screen = {640, 360};
    EXPECT_FLOAT_EQ(scene.ToScreen({960.0f, 540.0f})[0], 320.0f);
    EXPECT_EQ(display->aspectFactor, 1.0f);
}

// A scene is shown as large as the screen allows with its proportions kept, centred; the
// pointer is read back through the same fit; texts are rasterised at the fitted scale.
struct FitCase {
    const char* what;
    uint32_t screenWidth, screenHeight;
    float sceneWidth, sceneHeight;
    ScreenRect fitted;
    float scale;
};

TEST(OrvaniteScreenFit, AScenesProportionsAreKeptOnAnyScreen) {
    const FitCase cases[] = {
        {"half size", 640, 360, 1280.0f, 720.0f, {0, 0, 640, 360}, 0.5f},
        {"same size", 1280, 720, 1280.0f, 720.0f, {0, 0, 1280, 720}, 1.0f},
        {"full high definition", 1920, 1080, 1280.0f, 720.0f, {0, 0, 1920, 1080}, 1.5f},
        {"a taller screen: bars above and below", 1280, 1024, 1280.0f, 720.0f, {0, 152, 1280, 720}, 1.0f},
        {"a wider screen: bars left and right", 2560, 1080, 1280.0f, 720.0f, {320, 0, 1920, 1080}, 1.5f},
        {"an odd width", 641, 360, 1280.0f, 720.0f, {0, 0, 640, 360}, 0.5f},
        {"a scene without a size fills the screen", 640, 480, 0.0f, 0.0f, {0, 0, 640, 480}, 1.0f},
        {"no screen yet", 0, 0, 1280.0f, 720.0f, {0, 0, 0, 0}, 1.0f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect fitted = FitToScreen(c.screenWidth, c.screenHeight, c.sceneWidth, c.sceneHeight);
        EXPECT_EQ(fitted.x, c.fitted.x);
        EXPECT_EQ(fitted.y, c.fitted.y);
        EXPECT_EQ(fitted.width, c.fitted.width);
        EXPECT_EQ(fitted.height, c.fitted.height);
        EXPECT_FLOAT_EQ(FitScale(c.screenWidth, c.screenHeight, c.sceneWidth, c.sceneHeight), c.scale);
    }
    // The letterboxed scene's top-left corner and its middle, read from screen pixels.
    const ScreenRect boxed = FitToScreen(1280, 1024, 1280.0f, 720.0f);
    const std::array<float, 2> corner = ScreenToFitted(boxed, 0.0f, 152.0f);
    EXPECT_FLOAT_EQ(corner[0], 0.0f);
    EXPECT_FLOAT_EQ(corner[1], 0.0f);
    const std::array<float, 2> middle = ScreenToFitted(boxed, 640.0f, 512.0f);
    EXPECT_FLOAT_EQ(middle[0], 0.5f);
    EXPECT_FLOAT_EQ(middle[1], 0.5f);
    EXPECT_LT(ScreenToFitted(boxed, 10.0f, 20.0f)[1], 0.0f) << "the bar above is outside the scene";
}

}  // namespace
}  // namespace Orvanite
