// A legacy layout scene player drawing its scene through the layout renderer on the GL
// device at 640 x 360, moved and faded by its draw parameters, at two times of its play.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_shader_set.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/src/graphic/layout/scene_player_fixture.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr int kLaterFrames = 20;

class ScenePlayerPictureTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        ASSERT_TRUE(target_.Create(device_, kWidth, kHeight));
        ASSERT_TRUE(layout_.Load());
        layout_.project->SetDisplay(std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{kWidth, kHeight}}));
    }

    picture_test::Image Draw(OrvaniteScenePlayer& player) {
        target_.ClearToBackground(context_);
        EXPECT_TRUE(player.DrawScene({context_, target_.GetView(), kWidth, kHeight}));
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    rk::ui::test::UiHeld<gpu::DeviceContext> context_;
    rk::ui::OrvaniteShaderSet shaders_;
    rk::ui::test::UiPictureTarget target_;
    scene_player_test::LoadedLayout layout_;
};

TEST_F(ScenePlayerPictureTest, APlacedFadedPlayerAtTwoTimes) {
    OrvaniteScenePlayer player(nullptr, {layout_.project.get(), &shaders_, nullptr, 0}, "main");
    ASSERT_NE(player.GetScene(), nullptr);
    player.position[0] = 24.0f;
    player.position[1] = -16.0f;
    player.alpha = 200;
    player.Update();
    const picture_test::Image start = Draw(player);
    ASSERT_EQ(start.texels.size(), size_t{kWidth} * kHeight * 4);
    // The panel's layer hidden through the player's table; the blobs play on.
    player.GetLayer("panel").SetVisible(false);
    for (int i = 0; i < kLaterFrames; ++i) player.Update();
    const picture_test::Image later = Draw(player);
    EXPECT_EQ(picture_test::MatchGolden(std::string(LAYOUT_PLAYER_GOLDEN_DIR) + "/scene_player_start.png",
                                        "scene_player_start", start),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(LAYOUT_PLAYER_GOLDEN_DIR) + "/scene_player_later.png",
                                        "scene_player_later", later),
              "");
}

TEST_F(ScenePlayerPictureTest, APlayerWithoutShadersOrSceneDrawsNothing) {
    OrvaniteScenePlayer noShaders(nullptr, {layout_.project.get(), nullptr, nullptr, 0}, "main");
    EXPECT_FALSE(noShaders.DrawScene({context_, target_.GetView(), kWidth, kHeight}));
    OrvaniteScenePlayer noScene(nullptr, {layout_.project.get(), &shaders_, nullptr, 0}, "missing");
    EXPECT_FALSE(noScene.DrawScene({context_, target_.GetView(), kWidth, kHeight}));
}

}  // namespace
