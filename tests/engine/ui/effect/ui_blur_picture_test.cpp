// The screen blur on the GL device: sharp coloured bars are drawn, the blur item copies and
// blurs them at half size, then an overlay's window cast that asks for blur shows that copy
// where it lies, framed by a plain border; compared with a golden image.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/effect/ui_blur_item.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui::blur_picture_test {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 90;
constexpr uint32_t kAccent = 0xFF27B6FFu;  // R, G, B, A bytes
constexpr uint32_t kPanel = 0xFFEAF1F4u;
constexpr uint32_t kWarm = 0xFF3A7BF2u;

layout_writer::CastModel Block(const char* name, uint32_t id, float x, float y, float w, float h, uint32_t colour) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, w, h, 0);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    for (uint32_t& c : cast.image->vertexColors) c = colour;
    return cast;
}

layout_writer::LayoutModel Layout(std::vector<layout_writer::CastModel> casts) {
    for (size_t i = 0; i + 1 < casts.size(); ++i) casts[i].nextSibling = static_cast<int16_t>(i + 1);
    layout_writer::LayoutModel model = Orvanite::test::OneLayer(std::move(casts));
    model.scenes[0].width = kWidth;
    model.scenes[0].height = kHeight;
    return model;
}

// Four sharp bars across the screen.
layout_writer::LayoutModel Bars() {
    return Layout({Block("a", 1, 0, 0, 40, 90, kAccent), Block("b", 2, 40, 0, 40, 90, kPanel),
                   Block("c", 3, 80, 0, 40, 90, kWarm), Block("d", 4, 120, 0, 40, 90, kPanel)});
}

// A border and, inside it, a frosted window over the middle two bar edges.
layout_writer::LayoutModel Overlay() {
    layout_writer::CastModel window = Block("frosted", 2, 24, 24, 112, 42, 0xFFFFFFFFu);
    window.userData = {test::Bool("BLUR", true)};
    return Layout({Block("border", 1, 20, 20, 120, 50, 0xFF403024u), window});
}

struct Loaded {
    std::vector<uint8_t> file;
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;

    explicit Loaded(const layout_writer::LayoutModel& model) : file(layout_writer::WriteLayout(model)) {
        EXPECT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
        project = Orvanite::Project::CreateFromData(data);
        if (project != nullptr) project->Update(0.0f);
    }
};

uint32_t Pixel(const picture_test::Image& image, uint32_t x, uint32_t y) {
    uint32_t texel = 0;
    std::memcpy(&texel, &image.texels[(size_t{y} * image.width + x) * 4], 4);
    return texel;
}

int Green(uint32_t texel) { return static_cast<int>((texel >> 8) & 0xFF); }

TEST(UIBlurPicture, AFrostedWindowShowsTheBarsBehindItBlurred) {
    gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    test::UiHeld<gpu::DeviceContext> context;
    device->GetImmediateContext(&context);
    OrvaniteShaderSet shaders;
    ASSERT_TRUE(shaders.Create(device));
    test::UiPictureTarget target;
    ASSERT_TRUE(target.Create(device, kWidth, kHeight));
    Loaded bars(Bars());
    Loaded overlay(Overlay());
    ASSERT_NE(bars.project, nullptr);
    ASSERT_NE(overlay.project, nullptr);
    const auto display = std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{kWidth, kHeight}});
    bars.project->SetDisplay(display);
    overlay.project->SetDisplay(display);

    UIBlurItem blur(nullptr, device);
    ASSERT_TRUE(blur.FindBlurCasts(*overlay.project));
    blur.SetSettings(UIBlurSettings{});
    const OrvaniteDrawTarget where{context, target.GetView(), kWidth, kHeight};
    target.ClearToBackground(context);
    for (Orvanite::Project* project : {bars.project.get(), overlay.project.get()}) {
        if (project == overlay.project.get()) {
            ASSERT_TRUE(blur.RenderBlur(where));
        }
        OrvaniteRenderer renderer(shaders);
        renderer.SetScreenSize(display->screen);
        ASSERT_TRUE(renderer.Begin(where));
        project->Draw(renderer, nullptr);
        renderer.End();
    }
    const picture_test::Image image = target.ReadBack(context);

    // Outside the window the edge between bars a and b stays sharp; inside it is soft.
    EXPECT_EQ(Green(Pixel(image, 38, 10)), Green(kAccent));
    EXPECT_EQ(Green(Pixel(image, 41, 10)), Green(kPanel));
    const int softLeft = Green(Pixel(image, 38, 45));
    const int softRight = Green(Pixel(image, 41, 45));
    EXPECT_GT(softLeft, Green(kAccent) + 8) << "blurred towards the next bar";
    EXPECT_LT(softRight, Green(kPanel) - 8) << "blurred towards the previous bar";
    EXPECT_EQ(Pixel(image, 60, 45) >> 24, 0xFFu) << "the window is opaque";
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/ui_blur_window.png", "ui_blur_window", image),
              "");
}

}  // namespace
}  // namespace rk::ui::blur_picture_test
