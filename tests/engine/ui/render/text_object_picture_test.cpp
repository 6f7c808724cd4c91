// A text with a colour run and a ruby reading, set by key on a text object whose cast names
// a font style with a ruby font, drawn by the layout renderer where the layout's animated
// text cast stands, at two frames, compared with golden images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/glyph_texture_device.h"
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

constexpr uint32_t kCaptionWidth = 640;
constexpr uint32_t kCaptionHeight = 360;
constexpr int32_t kCaptionFrames = 30;
constexpr uint32_t kCaptionPanel = 0xFFEAF1F4u;  // as the layout stores it: R, G, B, A bytes
constexpr uint32_t kCaptionRed = 0xE8453Cu;

// A panel cast "sysf_caption" that slides right and down, set as a text cast.
layout_writer::LayoutModel CaptionModel() {
    layout_writer::CastModel caption = Orvanite::test::ImageCast("sysf_caption", 1, 220, 56, 0);
    caption.transform2D.x = 40;
    caption.transform2D.y = 100;
    for (uint32_t& c : caption.image->vertexColors) c = kCaptionPanel;
    caption.userData = {test::Text("FONT_STYLE", "caption"), test::Text("COLOR", "30,34,51"),
                        test::Text("ALIGNMENT", "center middle")};
    layout_writer::AnimationModel move;
    move.name = "move";
    move.frameCount = kCaptionFrames;
    move.links.push_back(
        {1,
         {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear, {{0, 40.0f}, {kCaptionFrames, 360.0f}}),
          Orvanite::test::FloatTrack(1, Orvanite::kInterpolationLinear, {{0, 100.0f}, {kCaptionFrames, 220.0f}})}});
    // A scene of the picture's own size: its units are the picture's pixels.
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({caption}, {move});
    model.scenes[0].width = static_cast<float>(kCaptionWidth);
    model.scenes[0].height = static_cast<float>(kCaptionHeight);
    return model;
}

class TextObjectPicture : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        glyphDevice_ = std::make_unique<font::GpuGlyphTextureDevice>(device_);
        font_ = std::make_unique<test::LatinFont>(glyphDevice_.get());
        texts_ = std::make_shared<test::TableTextInterface>(font_->Get());
        FontStyleValues caption;
        caption.font = "latin";
        caption.characterSize = 20;
        caption.rubyFont = "latin";
        caption.rubyRatio = 0.4f;
        caption.set = FontStyleValues::kFont | FontStyleValues::kSize | FontStyleValues::kRubyFont |
                      FontStyleValues::kRubyRatio;
        texts_->styles["caption"] = caption;
        texts_->texts[0]["match_caption"] = test::ColourAndRubyText(kCaptionRed);

        file_ = layout_writer::WriteLayout(CaptionModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        ASSERT_TRUE(target_.Create(device_, kCaptionWidth, kCaptionHeight));
    }

    Orvanite::Layer& Layer() const { return *project_->GetScenes()[0]->GetLayers()[0]; }

    picture_test::Image DrawAt(float frame) {
        Layer().SetFrame(frame);
        project_->Update(0.0f);
        target_.ClearToBackground(context_);
        OrvaniteRenderer renderer(shaders_);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kCaptionWidth, kCaptionHeight}));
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
};

TEST_F(TextObjectPicture, ATextCastWithRubyAndColourThroughItsTextObjectAtTwoFrames) {
    TextObject caption(texts_, Layer().FindCast("sysf_caption"));
    ASSERT_TRUE(caption.SetText("match_caption"));
    caption.Show();
    for (int frame = 0; frame < 600 && !caption.GetTexture()->IsReady(); ++frame) {
        font_->Get()->Update();
        caption.Update(1.0f / 60);
    }
    caption.Update(1.0f / 60);
    ASSERT_EQ(caption.GetTexture()->GetState(), TextTexture::State::kShown);
    EXPECT_EQ(caption.GetTexture()->GetFormat().color, 0x1E2233FFu);
    EXPECT_FLOAT_EQ(caption.GetTexture()->GetRubyRatio(), 0.6f);

    const picture_test::Image start = DrawAt(0.0f);
    caption.Update(1.0f / 60);
    const picture_test::Image later = DrawAt(20.0f);
    // Both frames draw the quads built once for the text.
    EXPECT_EQ(caption.GetTexture()->GetBuildCount(), 1u);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_object_start.png",
                                        "text_object_start", start),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_object_later.png",
                                        "text_object_later", later),
              "");

    // A hidden text object leaves only its panel.
    caption.Hide();
    const picture_test::Image hidden = DrawAt(20.0f);
    EXPECT_NE(hidden.texels, later.texels);
}

}  // namespace
}  // namespace rk::ui
