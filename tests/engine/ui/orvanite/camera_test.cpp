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
    SetScreenSize({640, 360});
    const auto corner = camera.WorldToScreen({640.0f, 360.0f, -10.0f});
    EXPECT_NEAR(corner[0], 640.0f, 1e-3f);
    EXPECT_NEAR(corner[1], 0.0f, 1e-3f);
    SetScreenSize({});
}

TEST(OrvaniteCamera, SceneUnitsBecomePixelsOfTheScreen) {
    const std::vector<uint8_t> file = layout_writer::WriteLayout(test::OneLayer({}));
    std::vector<uint8_t> image = file;
    LayoutData data;
    ASSERT_EQ(data.Load(image.data(), image.size()), LoadError::kNone);
    const std::unique_ptr<Project> project = Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    SetScreenSize({1280, 720});
    SetAspectFactor(1.0f);
    const Scene& scene = *project->GetScenes()[0];  // 1920 x 1080
    const auto pixel = scene.ToScreen({960.0f, 540.0f});
    EXPECT_FLOAT_EQ(pixel[0], 640.0f);
    EXPECT_FLOAT_EQ(pixel[1], 360.0f);
    EXPECT_TRUE(scene.GetCameraObject().IsOrthographic());  // the default camera
    SetScreenSize({});
    EXPECT_EQ(GetAspectFactor(), 1.0f);
}

}  // namespace
}  // namespace Orvanite
