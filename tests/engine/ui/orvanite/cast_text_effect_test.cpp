#include <gtest/gtest.h>

#include <cstring>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/text_layout.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

class Recorder final : public DrawInterface {
public:
    void DrawQuads2D(void*, const Cast*, const DrawRecord*, int32_t count, const std::vector<TextureList>&, uint32_t) override {
        counts.push_back(count);
    }
    void DrawQuads3D(void*, const Cast*, const DrawRecord*, int32_t count, const std::vector<TextureList>&, uint32_t) override {
        counts.push_back(count);
    }
    std::vector<int32_t> counts;
};

class Loaded {
public:
    explicit Loaded(const layout_writer::LayoutModel& model) : file_(layout_writer::WriteLayout(model)) {
        EXPECT_EQ(data_.Load(file_.data(), file_.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
    }
    Project& project() { return *project_; }
    Layer& layer() { return *project_->GetScenes()[0]->GetLayers()[0]; }

private:
    std::vector<uint8_t> file_;
    LayoutData data_;
    std::unique_ptr<Project> project_;
};

TEST(LayoutText, Utf8DecodingStopsAtTheTerminator) {
    struct Case {
        const char* text;
        std::vector<uint16_t> codes;
    };
    const Case cases[] = {
        {"Ab", {u'A', u'b'}},
        {"\xC3\xA9", {0x00E9}},
        {"\xE3\x81\x82", {0x3042}},
        {"x\xE3\x81", {u'x'}},   // a three-byte lead cut short by the terminator
        {"x\xF0\x9F", {u'x'}},   // other leads count as three-byte leads
        {"y\xC3", {u'y'}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> codes;
        const size_t length = std::strlen(c.text);
        for (size_t at = 0; at < length;) {
            const uint16_t code = DecodeLayoutUtf8(c.text, length, &at);
            if (code == 0) break;
            codes.push_back(code);
        }
        EXPECT_EQ(codes, c.codes) << c.text;
    }
}

layout_writer::LayoutModel TextModel(const char* text, uint32_t textFlags) {
    layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("label", 1, 100, 20, 0)});
    model.textureLists.push_back({"font", {{"glyphs", "glyphs", 100, 10, 0, {{0.0f, 0.0f, 0.1f, 1.0f}, {0.1f, 0.0f, 0.2f, 1.0f}}}}});
    auto& image = *model.scenes[0].layers[0].casts[0].image;
    image.flags |= 0x100;  // show the text
    layout_writer::TextModel textModel;
    textModel.flags = textFlags;
    textModel.text = text;
    textModel.lineHeight = 10;
    textModel.font = layout_writer::FontModel{{{u'a', 0, 0, 0}, {u'b', 0, 0, 1}}};
    image.text = textModel;
    return model;
}

TEST(LayoutText, GlyphsWrapAtTheUsableWidthAndLinesBreakAtCrLf) {
    Loaded loaded(TextModel("abab\r\nab", 1));
    Cast* label = loaded.layer().FindCast("label");
    ASSERT_NE(label->GetTextLayout(), nullptr);
    EXPECT_EQ(label->GetTextLayout()->GetGlyphCount(), 6u);
    EXPECT_EQ(label->GetTextLayout()->GetLineBreaks(), 1u);
    label->SetText("abababababab");  // twelve 10 px glyphs in 100 px: wraps once
    EXPECT_EQ(label->GetTextLayout()->GetGlyphCount(), 12u);
    EXPECT_EQ(label->GetTextLayout()->GetLineBreaks(), 1u);
    label->SetText("ab\xE3\x81");  // cut-short sequence: nothing read past the end
    EXPECT_EQ(label->GetTextLayout()->GetGlyphCount(), 2u);
    Recorder recorder;
    loaded.project().Update(1.0f / 60.0f);
    loaded.project().Draw(recorder, nullptr);
    ASSERT_EQ(recorder.counts.size(), 1u);
    EXPECT_EQ(recorder.counts[0], 2);
}

// Every glyph after the first of a line starts one glyph width and the letter spacing (both
// scaled by the text's horizontal scale) after the one before it, and the spacing counts
// towards the width a wrapping line may fill.
TEST(LayoutText, LetterSpacingWidensEveryAdvanceAfterALinesFirstGlyph) {
    struct Case {
        float scaleX;
        int16_t spacing;
        float step;  // from one glyph's left edge to the next one's
    };
    const Case cases[] = {{1.0f, 0, 10.0f}, {1.0f, 3, 13.0f}, {2.0f, 3, 26.0f}, {1.0f, -2, 8.0f}};
    for (const Case& c : cases) {
        layout_writer::LayoutModel model = TextModel("abab", 0);
        auto& text = *model.scenes[0].layers[0].casts[0].image->text;
        text.scaleX = c.scaleX;
        text.spacing = c.spacing;
        Loaded loaded(model);
        loaded.project().Update(1.0f / 60.0f);
        const TextLayout* layout = loaded.layer().FindCast("label")->GetTextLayout();
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->GetGlyphCount(), 4u) << c.spacing;
        const std::vector<DrawRecord>& records = layout->GetRecords();
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_FLOAT_EQ(records[i].corners[0][0] - records[i - 1].corners[0][0], c.step)
                << "scale " << c.scaleX << " spacing " << c.spacing << " glyph " << i;
        }
    }
    // Eight 10 px glyphs fill 80 of the 100 px on one line; 5 px apart the eighth starts a
    // second line (10 + 6 x 15 = 100 holds seven).
    layout_writer::LayoutModel spaced = TextModel("abababab", 1);
    spaced.scenes[0].layers[0].casts[0].image->text->spacing = 5;
    Loaded wrapped(spaced);
    EXPECT_EQ(wrapped.layer().FindCast("label")->GetTextLayout()->GetLineBreaks(), 1u);
    Loaded unspaced(TextModel("abababab", 1));
    EXPECT_EQ(unspaced.layer().FindCast("label")->GetTextLayout()->GetLineBreaks(), 0u);
}

TEST(CastEffects, TrailsOfLargeSlicesKeepNineRecordsAndFollowTheMovingCast) {
    layout_writer::CastModel cast;
    cast.name = "grid";
    cast.id = 1;
    cast.flags = kCastKindSlice;
    layout_writer::SliceModel slice;
    slice.columns = 4;
    slice.rows = 4;  // sixteen cells: more than an effect copy holds
    slice.width = 40;
    slice.height = 40;
    slice.cells.resize(16);
    for (SliceCellRecord& cell : slice.cells) {
        cell.color = 0xFFFFFFFFu;
        for (uint32_t& c : cell.vertexColors) c = 0xFFFFFFFFu;
    }
    TrailRecord trail{};
    trail.copies = 4;
    trail.interval = 1;
    trail.color = 0xFFFFFFFFu;
    slice.effect = layout_writer::EffectModel{1, std::vector<uint8_t>(sizeof(trail))};
    std::memcpy(slice.effect->record.data(), &trail, sizeof(trail));
    cast.slice = slice;
    layout_writer::AnimationModel move;
    move.name = "move";
    move.frameCount = 60;
    move.links.push_back({1, {test::FloatTrack(0, kInterpolationLinear, {{0, 0.0f}, {60, 600.0f}})}});
    Loaded loaded(test::OneLayer({cast}, {move}));
    Cast* grid = loaded.layer().FindCast("grid");
    ASSERT_NE(grid->GetTrail(), nullptr);
    EXPECT_EQ(grid->GetTrail()->GetRecordsPerCopy(), kEffectRecords);
    for (int frame = 0; frame < 8; ++frame) {
        loaded.project().Update(1.0f / 60.0f);
    }
    EXPECT_GT(grid->GetTrail()->CountValidCopies(), 0u);
    Recorder recorder;
    loaded.project().Draw(recorder, nullptr);
    ASSERT_GE(recorder.counts.size(), 2u);
    EXPECT_EQ(recorder.counts.front(), static_cast<int32_t>(kEffectRecords));
    EXPECT_EQ(recorder.counts.back(), 16);
}

}  // namespace
}  // namespace Orvanite
