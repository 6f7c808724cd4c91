// A text with a colour run and a ruby reading, laid out by the engine's text layout with its
// glyph pages uploaded as device textures, published as a snapshot and drawn by the layout
// renderer where a layout's animated text cast stands, at two frames, compared with golden
// images.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_texture_device.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/tagged_text.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/text_glyph_snapshot.h"
#include "engine/ui/text/text_format.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/text/text_test_support.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kTextWidth = 640;
constexpr uint32_t kTextHeight = 360;
constexpr int32_t kTextFontSize = 20;
constexpr int32_t kTextFrames = 30;
constexpr uint32_t kTextDark = 0xFF1E2233u;  // as the text layout takes it: 0xAARRGGBB
constexpr uint32_t kTextPanel = 0xFFEAF1F4u;  // as the layout stores it: R, G, B, A bytes
constexpr uint32_t kTextRed = 0xE8453Cu;

// "Fall " in the dark text colour, "red" in blob red, then "block" read as "fb" in ruby.
std::u16string TaggedText() {
    std::u16string text = u"Fall ";
    text += font::MakeTag(font::TagType::kColor, false, 2);
    text += static_cast<char16_t>((0xFF000000u | kTextRed) >> 16);
    text += static_cast<char16_t>(kTextRed & 0xFFFF);
    text += u"red";
    text += font::MakeTag(font::TagType::kColor, true);
    text += u" ";
    const std::u16string reading = u"fb";
    text += font::MakeTag(font::TagType::kRuby, false, static_cast<uint32_t>(reading.size() + 1));
    text += reading;
    text += u'\0';
    text += u"block";
    text += font::MakeTag(font::TagType::kRuby, true);
    return text;
}

// A panel cast "sysf_label" that slides right; the text stands where it stands.
layout_writer::LayoutModel TextCastModel() {
    layout_writer::CastModel label = Orvanite::test::ImageCast("sysf_label", 1, 200, 56, 0);
    label.transform2D.x = 40;
    label.transform2D.y = 120;
    for (uint32_t& c : label.image->vertexColors) c = kTextPanel;
    layout_writer::AnimationModel move;
    move.name = "move";
    move.frameCount = kTextFrames;
    move.links.push_back({1, {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear,
                                                         {{0, 40.0f}, {kTextFrames, 340.0f}})}});
    // A scene of the picture's own size: its units are the picture's pixels.
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({label}, {move});
    model.scenes[0].width = static_cast<float>(kTextWidth);
    model.scenes[0].height = static_cast<float>(kTextHeight);
    return model;
}

class TextCastRenderPicture : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        glyphDevice_ = std::make_unique<font::GpuGlyphTextureDevice>(device_);
        font::ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 1;
        engine_ = std::make_unique<font::ScalableFontEngine>(setup, glyphDevice_.get());
        engine_->Initialize();
        const auto bytes =
            text_pack_writer::WriteFontSet({"latin", font::test::ReadFile(font::test::kLatinFontPath), {}});
        ASSERT_FALSE(bytes.empty());
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), "latin", &files_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
        font_ = new (&heap_) font::ScalableFont(&heap_, *engine_);
        font_->AddRef();
        font_->Setup(font::ScalableFontSetupInfo{set_, 80});

        // The glyphs of the text at its size and of the ruby at the size the ruby rule gives.
        TextFormat format;
        format.fontSize = kTextFontSize;
        rubyRatio_ = EffectiveRubyRatio(format.fontSize, format.rubyRatio);
        const std::u16string text = TaggedText();
        std::u16string ruby;
        CollectRubyCharacters(text, &ruby);
        font::GlyphSet glyphs = font_->CreateGlyphSet();
        for (const char16_t c : std::u16string(u"Fall red block")) {
            glyphs.Insert(kTextFontSize, c);
            font_->AddGlyph(kTextFontSize, c);
        }
        const auto rubySize = static_cast<uint32_t>(RubyGlyphSize(kTextFontSize, rubyRatio_));
        for (const char16_t c : ruby) {
            glyphs.Insert(rubySize, c);
            font_->AddGlyph(rubySize, c);
        }
        font_->BuildGlyphs(glyphs);

        file_ = layout_writer::WriteLayout(TextCastModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        ASSERT_TRUE(target_.Create(device_, kTextWidth, kTextHeight));
    }

    void TearDown() override {
        if (font_ != nullptr) font_->Release();
        if (set_ != nullptr) set_->Release();
    }

    // Lays the text out and publishes its quads, as the main thread does when a text is set.
    void SetText(font::TextLayoutObject& layout) {
        const std::u16string text = TaggedText();
        layout.SetRubyEnabled(true);
        layout.SetRubyRatio(rubyRatio_);
        layout.SetBaseFontSize(static_cast<float>(kTextFontSize));
        layout.SetColor(kTextDark);
        const font::TextRect area{8.0f, 4.0f, 184.0f, 48.0f};
        layout.SetLayoutRect(&area);
        layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
        layout.RecordText();
        snapshot_.BeginRecording();
        layout.SetVertexSink(&snapshot_);
        ASSERT_TRUE(layout.Draw(0));
        layout.SetVertexSink(nullptr);
        snapshot_.Publish();
    }

    picture_test::Image DrawAt(float frame, uint32_t* textQuads) {
        Orvanite::Layer& layer = *project_->GetScenes()[0]->GetLayers()[0];
        layer.SetFrame(frame);
        project_->Update(0.0f);
        target_.ClearToBackground(context_);
        OrvaniteRenderer renderer(shaders_);
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kTextWidth, kTextHeight}));
        project_->Draw(renderer, nullptr);
        const std::array<float, 3> at = layer.FindCast("sysf_label")->GetWorldPosition();
        *textQuads = snapshot_.DrawPublished(renderer, at[0], at[1]);
        renderer.End();
        return target_.ReadBack(context_);
    }

    font::test::CountingAllocator heap_;
    pactool::HeapAllocator files_;
    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    std::unique_ptr<font::GpuGlyphTextureDevice> glyphDevice_;
    std::unique_ptr<font::ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
    font::ScalableFont* font_ = nullptr;
    float rubyRatio_ = 0.0f;
    TextGlyphSnapshot snapshot_;
    test::UiPictureTarget target_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(TextCastRenderPicture, ATextCastWithRubyAndColourAtTwoFrames) {
    EXPECT_FLOAT_EQ(rubyRatio_, 0.6f);  // 20-pixel text gets 12-pixel ruby
    font::TextLayoutObject layout(font_);
    SetText(layout);
    EXPECT_GT(glyphDevice_->GetCreatedCount(), 0u);

    uint32_t startQuads = 0;
    const picture_test::Image start = DrawAt(0.0f, &startQuads);
    uint32_t laterQuads = 0;
    const picture_test::Image later = DrawAt(20.0f, &laterQuads);
    // "Fallredblock" and the reading "fb": one quad per inked character, drawn from the same
    // published snapshot at both frames.
    EXPECT_EQ(startQuads, 14u);
    EXPECT_EQ(laterQuads, startQuads);
    EXPECT_EQ(snapshot_.GetPublishCount(), 1u);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_cast_ruby_start.png",
                                        "text_cast_ruby_start", start),
              "");
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/text_cast_ruby_later.png",
                                        "text_cast_ruby_later", later),
              "");
}

}  // namespace
}  // namespace rk::ui
