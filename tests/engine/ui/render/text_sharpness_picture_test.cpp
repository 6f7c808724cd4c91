// A text cast of a 320 x 180 scene drawn on a 640 x 360 screen: its glyphs are rasterised at
// the drawn size, so its edges stay as sharp as text made for the screen, where glyphs of the
// scene's size magnified twice come out soft. Compared with a golden image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_texture.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/text/ui_text_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kScreenWidth = 640;
constexpr uint32_t kScreenHeight = 360;
constexpr float kSceneWidth = 320.0f;
constexpr float kSceneHeight = 180.0f;
constexpr uint32_t kPanel = 0xFFEAF1F4u;  // as the layout stores it: R, G, B, A bytes

// One panel cast "sysf_words" across the middle of the scene, set as a text cast.
layout_writer::LayoutModel WordsModel() {
    layout_writer::CastModel words = Orvanite::test::ImageCast("sysf_words", 1, 280, 40, 0);
    words.transform2D.x = 20;
    words.transform2D.y = 70;
    for (uint32_t& c : words.image->vertexColors) c = kPanel;
    words.userData = {test::Text("FONT", "latin"), test::Int("FONT_SIZE", 14), test::Text("COLOR", "30,34,51"),
                      test::Text("ALIGNMENT", "center middle")};
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({words});
    model.scenes[0].width = kSceneWidth;
    model.scenes[0].height = kSceneHeight;
    return model;
}

// How much the picture changes from pixel to pixel along its rows: hard glyph edges change
// it in one step, soft ones spread the same change over several smaller steps.
uint64_t EdgeEnergy(const picture_test::Image& image) {
    uint64_t energy = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 1; x < image.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
            const int step = image.texels[at] - image.texels[at - 4];
            energy += static_cast<uint64_t>(step * step);
        }
    }
    return energy;
}

class TextSharpnessPicture : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        glyphDevice_ = std::make_unique<font::GpuGlyphTextureDevice>(device_);
        font_ = std::make_unique<test::LatinFont>(glyphDevice_.get());
        texts_ = std::make_shared<test::TableTextInterface>(font_->Get());
        texts_->texts[0]["words"] = u"Fall block 0123";
        file_ = layout_writer::WriteLayout(WordsModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->SetDisplay(display_);
        ASSERT_TRUE(target_.Create(device_, kScreenWidth, kScreenHeight));
    }

    Orvanite::Cast* Words() const { return project_->GetScenes()[0]->GetLayers()[0]->FindCast("sysf_words"); }

    // The text object steps on a screen of one size until its text is shown.
    void ShowOn(TextObject& text, test::LatinFont& font, Orvanite::ScreenSize screen) {
        display_->screen = screen;
        for (int frame = 0; frame < 600 && (frame < 2 || !text.GetTexture()->IsReady()); ++frame) {
            font.Get()->Update();
            text.Update(1.0f / 60);
        }
        text.Update(1.0f / 60);
    }

    // Draws the scene on the 640 x 360 screen.
    picture_test::Image Draw() {
        display_->screen = {kScreenWidth, kScreenHeight};
        project_->Update(0.0f);
        target_.ClearToBackground(context_);
        OrvaniteRenderer renderer(shaders_);
        renderer.SetScreenSize(display_->screen);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kScreenWidth, kScreenHeight}));
        project_->Draw(renderer, nullptr);
        renderer.End();
        return target_.ReadBack(context_);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    std::unique_ptr<font::GpuGlyphTextureDevice> glyphDevice_;
    std::unique_ptr<test::LatinFont> font_;
    std::shared_ptr<test::TableTextInterface> texts_;
    test::UiPictureTarget target_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    std::shared_ptr<Orvanite::DisplaySettings> display_ = std::make_shared<Orvanite::DisplaySettings>();
};

TEST_F(TextSharpnessPicture, GlyphsAreRasterisedAtTheSizeTheSceneIsDrawnAt) {
    TextObject words(texts_, Words());
    ASSERT_TRUE(words.SetText("words"));
    words.Show();

    // Laid out for the scene's own size, then drawn twice as large: the old, soft result.
    ShowOn(words, *font_, {static_cast<uint32_t>(kSceneWidth), static_cast<uint32_t>(kSceneHeight)});
    ASSERT_EQ(words.GetTexture()->GetRasterFontSize(), 14);
    const picture_test::Image magnified = Draw();

    ShowOn(words, *font_, {kScreenWidth, kScreenHeight});
    ASSERT_EQ(words.GetTexture()->GetState(), TextTexture::State::kShown);
    ASSERT_EQ(words.GetTexture()->GetRasterFontSize(), 28);
    const picture_test::Image sharp = Draw();

    EXPECT_GT(EdgeEnergy(sharp), EdgeEnergy(magnified) * 5 / 4)
        << "glyphs of the drawn size have harder edges than magnified ones";
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_sharpness.png", "text_sharpness", sharp),
              "");
}

}  // namespace
}  // namespace rk::ui
