// A layout made for 1280 x 720 drawn by the layout renderer on screens of other sizes: the
// whole scene shows, scaled to the screen, and on a screen of other proportions it keeps its
// own, centred between bars.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

constexpr float kSceneWidth = 1280.0f;
constexpr float kSceneHeight = 720.0f;
constexpr float kCorner = 80.0f;
// Colours as the layout stores them: R, G, B, A bytes in memory.
constexpr uint32_t kRed = 0xFF3C45E8u;
constexpr uint32_t kBlue = 0xFFE87A3Cu;
using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kRedPixel{0xE8, 0x45, 0x3C};
constexpr Rgb kBluePixel{0x3C, 0x7A, 0xE8};
constexpr Rgb kBackgroundPixel{0x1B, 0x24, 0x40};

layout_writer::CastModel Corner(const char* name, uint32_t id, float x, float y, uint32_t colour) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, kCorner, kCorner, 0);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    for (uint32_t& c : cast.image->vertexColors) c = colour;
    return cast;
}

// A red square in the scene's top-left corner and a blue one in its bottom-right corner.
layout_writer::LayoutModel CornersModel() {
    layout_writer::CastModel topLeft = Corner("top_left", 1, 0.0f, 0.0f, kRed);
    topLeft.nextSibling = 1;
    layout_writer::LayoutModel model = Orvanite::test::OneLayer(
        {topLeft, Corner("bottom_right", 2, kSceneWidth - kCorner, kSceneHeight - kCorner, kBlue)});
    model.scenes[0].width = kSceneWidth;
    model.scenes[0].height = kSceneHeight;
    return model;
}

class LayoutFitPicture : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        file_ = layout_writer::WriteLayout(CornersModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->SetDisplay(display_);
        project_->Update(0.0f);
    }

    // The scene drawn on a screen of the given size, as the UI manager keeps its display's
    // screen at the render size.
    picture_test::Image Draw(uint32_t width, uint32_t height) {
        display_->screen = {width, height};
        test::UiPictureTarget target;
        EXPECT_TRUE(target.Create(device_, width, height));
        target.ClearToBackground(context_);
        OrvaniteRenderer renderer(shaders_);
        renderer.SetScreenSize(display_->screen);
        EXPECT_TRUE(renderer.Begin({context_, target.GetView(), width, height}));
        project_->Draw(renderer, nullptr);
        renderer.End();
        return target.ReadBack(context_);
    }

    static Rgb At(const picture_test::Image& image, uint32_t x, uint32_t y) {
        const size_t at = (size_t{y} * image.width + x) * 4;
        return {image.texels[at], image.texels[at + 1], image.texels[at + 2]};
    }

    platform::gpu::Device* device_ = nullptr;
    test::UiHeld<platform::gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    std::shared_ptr<Orvanite::DisplaySettings> display_ = std::make_shared<Orvanite::DisplaySettings>();
};

// At half the size every cast is at half its place and size: both corners show.
TEST_F(LayoutFitPicture, AtHalfTheSizeTheWholeSceneShows) {
    const picture_test::Image image = Draw(640, 360);
    ASSERT_EQ(image.texels.size(), size_t{640} * 360 * 4);
    EXPECT_EQ(At(image, 1, 1), kRedPixel);
    EXPECT_EQ(At(image, 38, 38), kRedPixel);
    EXPECT_EQ(At(image, 42, 42), kBackgroundPixel) << "the 80-unit square is 40 pixels wide";
    EXPECT_EQ(At(image, 638, 358), kBluePixel);
    EXPECT_EQ(At(image, 602, 322), kBluePixel);
    EXPECT_EQ(At(image, 598, 318), kBackgroundPixel);
}

// A 4:3 screen shows the 16:9 scene across its width, 360 pixels high from row 60.
TEST_F(LayoutFitPicture, OnATallerScreenTheSceneKeepsItsProportionsBetweenBars) {
    const picture_test::Image image = Draw(640, 480);
    ASSERT_EQ(image.texels.size(), size_t{640} * 480 * 4);
    EXPECT_EQ(At(image, 1, 58), kBackgroundPixel) << "the bar above";
    EXPECT_EQ(At(image, 1, 61), kRedPixel);
    EXPECT_EQ(At(image, 638, 418), kBluePixel);
    EXPECT_EQ(At(image, 638, 421), kBackgroundPixel) << "the bar below";
}

}  // namespace
}  // namespace rk::ui
