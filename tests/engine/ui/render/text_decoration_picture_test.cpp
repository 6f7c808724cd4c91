// A text cast whose user data picks a decoration preset (an outline and a soft drop shadow):
// the text is drawn into an image of its own, decorated pass by pass on the GL device and
// shown where the animated cast stands, at two frames, compared with golden images.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/deco_renderer.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/text/text_decoration.h"
#include "engine/ui/text/text_format.h"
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

constexpr uint32_t kTitleSceneWidth = 640;
constexpr uint32_t kTitleSceneHeight = 360;
constexpr int32_t kTitleFrames = 30;
constexpr int32_t kTitlePreset = 3;
constexpr uint32_t kTitlePanel = 0xFFEAF1F4u;  // as the layout stores it: R, G, B, A bytes
// Preset colours are 0xRRGGBBAA.
constexpr uint32_t kTitleYellow = 0xFFD23CFFu;
constexpr uint32_t kOutlineNavy = 0x1E2233FFu;
constexpr uint32_t kShadow = 0x000000A0u;

constexpr int32_t kBannerPreset = 4;
constexpr uint32_t kBannerHeight = 100;
constexpr uint32_t kGradientTop = 0xFFF060FFu;
constexpr uint32_t kGradientBottom = 0xE0301CFFu;

// A cast "sysf_title" that slides right, set as a text cast decorated by `preset`.
layout_writer::LayoutModel TitleModel(int32_t preset = kTitlePreset, uint32_t height = 60) {
    layout_writer::CastModel title = Orvanite::test::ImageCast("sysf_title", 1, 300, height, 0);
    title.transform2D.x = 40;
    title.transform2D.y = 120;
    for (uint32_t& c : title.image->vertexColors) c = kTitlePanel;
    title.userData = {test::Text("FONT_STYLE", "title"), test::Text("COLOR", "255,255,255"),
                      test::Text("ALIGNMENT", "center middle"), test::Int("DECO_INDEX", preset)};
    layout_writer::AnimationModel move;
    move.name = "move";
    move.frameCount = kTitleFrames;
    move.links.push_back(
        {1, {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear, {{0, 40.0f}, {kTitleFrames, 300.0f}})}});
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({title}, {move});
    model.scenes[0].width = kTitleSceneWidth;
    model.scenes[0].height = kTitleSceneHeight;
    return model;
}

// Pass 0: a navy outline 2 pixels thick; pass 1: a soft shadow 3 pixels down and right.
DecoTechParam TitlePreset() {
    DecoTechParam record{};
    std::snprintf(record.name, sizeof(record.name), "title");
    record.fontColor = kTitleYellow;
    record.numPasses = 2;
    record.passParams[0].rim = {kOutlineNavy, 2, 0, 0};
    record.passParams[0].avoidEdgeArtifact = 1;
    record.passParams[1].rim = {kShadow, 2, 3, 3};
    record.passParams[1].blurRadius = 2;
    return record;
}

// No pass: the text alone, shaded from light yellow at the top to red at the bottom.
DecoTechParam BannerPreset() {
    DecoTechParam record{};
    std::snprintf(record.name, sizeof(record.name), "banner");
    record.fontColor = kGradientTop;
    record.fontGradParam.orientation = 2;
    record.fontGradParam.srcPosY = 0;
    record.fontGradParam.dstPosY = 100;
    record.fontGradParam.srcColor = kGradientTop;
    record.fontGradParam.dstColor = kGradientBottom;
    return record;
}

class TextDecorationPicture : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        ASSERT_TRUE(decorator_.Create(device_));
        presets_.resize(DecoManager::kTechCount);
        presets_[kTitlePreset] = TitlePreset();
        presets_[kBannerPreset] = BannerPreset();
        decos_.SetTechParams(reinterpret_cast<const uint8_t*>(presets_.data()), DecoManager::kTableSize);
        glyphDevice_ = std::make_unique<font::GpuGlyphTextureDevice>(device_);
        font_ = std::make_unique<test::LatinFont>(glyphDevice_.get());
        texts_ = std::make_shared<test::TableTextInterface>(font_->Get());
        FontStyleValues title;
        title.font = "latin";
        title.characterSize = 28;
        title.set = FontStyleValues::kFont | FontStyleValues::kSize;
        texts_->styles["title"] = title;
        ASSERT_TRUE(target_.Create(device_, kTitleSceneWidth, kTitleSceneHeight));
        LoadLayout(TitleModel());
    }

    void LoadLayout(const layout_writer::LayoutModel& model) {
        project_.reset();
        file_ = layout_writer::WriteLayout(model);
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
    }

    Orvanite::Layer& Layer() const { return *project_->GetScenes()[0]->GetLayers()[0]; }

    picture_test::Image DrawAt(float frame) {
        Layer().SetFrame(frame);
        project_->Update(0.0f);
        target_.ClearToBackground(context_);
        OrvaniteRenderer renderer(shaders_);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kTitleSceneWidth, kTitleSceneHeight}));
        project_->Draw(renderer, nullptr);
        renderer.End();
        return target_.ReadBack(context_);
    }

    void ShowWhenReady(TextObject& text) {
        text.Show();
        for (int frame = 0; frame < 600 && !text.GetTexture()->IsReady(); ++frame) {
            font_->Get()->Update();
            text.Update(1.0f / 60);
        }
        text.Update(1.0f / 60);
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    DecoRenderer decorator_;
    std::vector<DecoTechParam> presets_;
    DecoManager decos_;
    std::unique_ptr<font::GpuGlyphTextureDevice> glyphDevice_;
    std::unique_ptr<test::LatinFont> font_;
    std::shared_ptr<test::TableTextInterface> texts_;
    test::UiPictureTarget target_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(TextDecorationPicture, AnOutlinedShadowedTitleAtTwoFrames) {
    TextObject title(texts_, Layer().FindCast("sysf_title"), nullptr, {&decos_, &decorator_, nullptr});
    ASSERT_TRUE(title.SetTextFromString("Chain x7!"));
    ShowWhenReady(title);
    ASSERT_EQ(title.GetTexture()->GetState(), TextTexture::State::kShown);
    ASSERT_EQ(title.GetTexture()->GetFormat().decoIndex, kTitlePreset);

    const picture_test::Image start = DrawAt(0.0f);
    const picture_test::Image later = DrawAt(20.0f);
    ASSERT_NE(title.GetDecoration(), nullptr);
    // The decoration is built once for the text, not every frame.
    EXPECT_EQ(title.GetDecoration()->GetBuildCount(), 1u);
    // The images hold the text's area grown by the preset, taken up to even sizes.
    const TextFormat& format = title.GetTexture()->GetFormat();
    const std::array<uint32_t, 2> size = GetTextTextureSize(
        {static_cast<uint32_t>(format.areaWidth), static_cast<uint32_t>(format.areaHeight), &presets_[kTitlePreset]});
    EXPECT_EQ(title.GetDecoration()->GetImages().GetWidth(), size[0]);
    EXPECT_EQ(title.GetDecoration()->GetImages().GetHeight(), size[1]);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_deco_start.png", "text_deco_start", start),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_deco_later.png", "text_deco_later", later),
              "");

    // A new text builds the decoration again.
    ASSERT_TRUE(title.SetTextFromString("Fever!"));
    ShowWhenReady(title);
    (void)DrawAt(20.0f);
    EXPECT_EQ(title.GetDecoration()->GetBuildCount(), 2u);
}

// Lightness of a texel: red plus green plus blue.
uint32_t Lightness(const picture_test::Image& image, uint32_t x, uint32_t y) {
    const size_t at = (size_t{y} * image.width + x) * 4;
    return uint32_t{image.texels[at]} + image.texels[at + 1] + image.texels[at + 2];
}

// A vertical gradient is laid over each line on its own: both lines of the banner go from
// light yellow at their top to red at their bottom, instead of the first line staying
// yellow and the second red.
TEST_F(TextDecorationPicture, AVerticalGradientShadesEachLine) {
    LoadLayout(TitleModel(kBannerPreset, kBannerHeight));
    TextObject banner(texts_, Layer().FindCast("sysf_title"), nullptr, {&decos_, &decorator_, nullptr});
    ASSERT_TRUE(banner.SetTextFromString("HIGH\nLINE"));
    ShowWhenReady(banner);
    ASSERT_EQ(banner.GetTexture()->GetState(), TextTexture::State::kShown);
    const picture_test::Image picture = DrawAt(0.0f);
    ASSERT_NE(banner.GetDecoration(), nullptr);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_deco_line_gradient.png",
                                        "text_deco_line_gradient", picture),
              "");

    // The text's own rows: the lightest texel of each glyph row, top to bottom.
    std::vector<uint32_t> rows;
    for (uint32_t y = 0; y < picture.height; ++y) {
        uint32_t lightest = 0;
        bool text = false;
        for (uint32_t x = 0; x < picture.width; ++x) {
            const size_t at = (size_t{y} * picture.width + x) * 4;
            // Text texels are the only ones with much red over the dark background and panel.
            if (picture.texels[at] > 200 && picture.texels[at + 2] < 120) {
                text = true;
                lightest = std::max(lightest, Lightness(picture, x, y));
            }
        }
        rows.push_back(text ? lightest : 0);
    }
    // Split the text rows into the two lines at the first empty row after text.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t value : rows) {
        if (value != 0) {
            lines.back().push_back(value);
        } else if (!lines.back().empty()) {
            lines.emplace_back();
        }
    }
    if (lines.back().empty()) lines.pop_back();
    ASSERT_EQ(lines.size(), 2u) << "two lines of text";
    for (const std::vector<uint32_t>& line : lines) {
        ASSERT_GE(line.size(), 4u);
        EXPECT_GT(line.front(), line.back() + 60) << "each line runs from light at its top to red at its bottom";
    }
    EXPECT_NEAR(static_cast<double>(lines[0].front()), static_cast<double>(lines[1].front()), 40.0)
        << "both lines start with the gradient's top";
}

TEST(DecoRendererTest, NothingIsDrawnBeforeThePrograms) {
    DecoRenderer decorator;
    EXPECT_FALSE(decorator.IsReady());
    EXPECT_FALSE(decorator.Apply(nullptr, {}, {}, {}, 0, 0, DecoTechParam{}));
}

}  // namespace
}  // namespace rk::ui
