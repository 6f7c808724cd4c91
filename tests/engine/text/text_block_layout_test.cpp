#include "engine/text/text_block_layout.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/text_layout_object.h"
#include "engine/text/text_utility.h"
#include "tests/engine/text/text_test_support.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace rk::font {
namespace {

TextCharBox Box(float advance, float size, float rubyWidth = 0.0f) {
    TextCharBox box;
    box.advance = advance;
    box.characterSize = size;
    box.height = size;
    box.rubyWidth = rubyWidth;
    box.rubyHeight = rubyWidth > 0.0f ? size * 0.4f : 0.0f;
    return box;
}

TEST(TextBlockLayout, ShrinkKeepsAWholePixelSize) {
    TextBlockLayout block;
    block.AddLine()->AddChar(block.AddBox(Box(150.0f, 40.0f)));
    block.SetFontSize(40);
    block.areaWidth = 100.0f;
    block.areaHeight = 100.0f;
    block.fitting = TextBlockLayout::kShrink;
    block.Layout();
    EXPECT_EQ(block.GetFittedSize(), 26);
    EXPECT_FLOAT_EQ(block.GetScaleX(), 0.65f);
    EXPECT_FLOAT_EQ(block.GetScaleY(), 0.65f);
}

TEST(TextBlockLayout, SqueezeScalesOnlyTheWidth) {
    TextBlockLayout block;
    block.AddLine()->AddChar(block.AddBox(Box(200.0f, 40.0f)));
    block.SetFontSize(40);
    block.areaWidth = 100.0f;
    block.areaHeight = 100.0f;
    block.fitting = TextBlockLayout::kSqueeze;
    block.Layout();
    EXPECT_FLOAT_EQ(block.GetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(block.GetScaleY(), 1.0f);
    EXPECT_EQ(block.GetFittedSize(), 40);
}

TEST(TextBlockLayout, RubyTextsDoNotOverlapAndCentredRubySpansCentre) {
    TextBlockLayout block;
    TextLine* line = block.AddLine();
    for (int i = 0; i < 3; ++i) {
        line->AddChar(block.AddBox(Box(20.0f, 20.0f, 30.0f)));
    }
    block.SetFontSize(20);
    block.areaWidth = 200.0f;
    block.areaHeight = 100.0f;
    block.Layout();
    const auto& boxes = line->GetBoxes();
    EXPECT_FLOAT_EQ(boxes[0]->rubyOffsetX, 0.0f);  // left-aligned rubies never start before the line
    // The second ruby starts where the first ends (at 30), not where centring puts it (15).
    EXPECT_FLOAT_EQ(boxes[1]->x + boxes[1]->rubyOffsetX, 30.0f);
    block.horizontalAlignment = 1;
    block.Layout();
    const float rubySpan = line->rubyRight - line->rubyLeft;
    EXPECT_FLOAT_EQ(rubySpan, 90.0f);
    EXPECT_FLOAT_EQ(line->x + line->rubyLeft, (200.0f - rubySpan) / 2.0f);
}

TEST(TextBlockLayout, AlignmentThreeStartsEveryLineAtTheWidestLinesEdge) {
    TextBlockLayout block;
    block.AddLine()->AddChar(block.AddBox(Box(100.0f, 20.0f)));
    block.AddLine()->AddChar(block.AddBox(Box(40.0f, 20.0f)));
    block.SetFontSize(20);
    block.areaWidth = 300.0f;
    block.areaHeight = 300.0f;
    block.horizontalAlignment = 3;
    block.Layout();
    EXPECT_FLOAT_EQ(block.GetLines()[0]->x, 100.0f);
    EXPECT_FLOAT_EQ(block.GetLines()[1]->x, 100.0f);
    TextBlockLayout empty;
    empty.Layout();
    const TextRect bounds = empty.GetBounds(1);
    EXPECT_EQ(bounds.width, 0.0f);
    EXPECT_EQ(bounds.height, 0.0f);
}

class TextLayoutObjectTest : public testing::Test {
protected:
    TextLayoutObjectTest() {
        ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 1;
        engine_ = std::make_unique<ScalableFontEngine>(setup, nullptr);
        const std::vector<uint8_t> bytes = text_pack_writer::WriteFontSet({"jp", test::ReadFile(test::kJapaneseFontPath), {}});
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), "jp", &files_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
        font_ = new (&heap_) ScalableFont(&heap_, *engine_);
        font_->AddRef();
        font_->Setup(ScalableFontSetupInfo{set_, 80});
    }
    ~TextLayoutObjectTest() override {
        font_->Release();
        set_->Release();
    }

    test::CountingAllocator heap_;
    pactool::HeapAllocator files_;
    std::unique_ptr<ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
    ScalableFont* font_ = nullptr;
};

TEST_F(TextLayoutObjectTest, ASetFontSizeLaysOutOnceWithoutSearching) {
    TextLayoutObject layout(font_);
    layout.SetLayoutRect(50.0f, 20.0f);
    layout.SetFitting(TextBlockLayout::kShrink);
    layout.SetBaseFontSize(40.0f);
    layout.SetFontSize(20.0f);
    const std::u16string text = u"\u9577\u3044\u6587\u7ae0\u3067\u3059";
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(layout.GetLayoutSizes(), std::vector<int32_t>{20});
}

TEST_F(TextLayoutObjectTest, FittingSearchEndsWithTheTextInsideItsArea) {
    TextLayoutObject layout(font_);
    layout.SetLayoutRect(200.0f, 60.0f);
    layout.SetFitting(TextBlockLayout::kShrink);
    layout.SetBaseFontSize(40.0f);
    const std::u16string text = u"\u9577\u3044\u6587\u7ae0\u3092\u7e2e\u3081\u307e\u3059";  // nine 40 px characters: 360 wide
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    const std::vector<int32_t>& sizes = layout.GetLayoutSizes();
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes.front(), 40);
    EXPECT_LE(sizes.size(), 4u);  // the first layout, at most two halvings and one retry
    EXPECT_LE(layout.GetCharacterSize(), 22);
    EXPECT_GE(layout.GetCharacterSize(), 20);
    const TextRect bounds = layout.GetBlock().GetStoredBounds();
    EXPECT_LE(bounds.x + bounds.width * 1.0f, 200.5f);
}

TEST_F(TextLayoutObjectTest, JapaneseLinesNeverStartWithAClosingMarkNorEndWithAnOpeningOne) {
    TextLayoutObject layout(font_);
    layout.SetAutoLineBreak(true);
    layout.SetBaseFontSize(20.0f);
    const std::u16string text = u"\u300c\u4eca\u65e5\u306f\u3044\u3044\u5929\u6c17\u3067\u3059\u306d\u3002\u300d\u3068\u5f7c\u5973\u306f\u8a00\u3063\u305f\u3002";
    for (const float width : {60.0f, 80.0f, 100.0f, 120.0f, 140.0f}) {
        layout.SetLayoutRect(width, 400.0f);
        layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
        std::vector<std::u16string> lines(1);
        for (const TextElement& element : layout.GetElements()) {
            if (element.kind == TextElementKind::kLineBreak) {
                lines.emplace_back();
            } else {
                lines.back() += element.text;
            }
        }
        ASSERT_GT(lines.size(), 1u) << width;
        std::u16string joined;
        for (const std::u16string& line : lines) {
            ASSERT_FALSE(line.empty()) << width;
            EXPECT_FALSE(IsNoLineStart(line.front())) << width;
            EXPECT_FALSE(IsNoLineEnd(line.back())) << width;
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
}

}  // namespace
}  // namespace rk::font

namespace rk::font {
namespace {

TEST_F(TextLayoutObjectTest, RecordedQuadsStayInsideTheLayoutRectangle) {
    TextLayoutObject layout(font_);
    layout.SetAutoLineBreak(true);
    layout.SetBaseFontSize(20.0f);
    layout.SetLayoutRect(100.0f, 200.0f);
    const std::u16string text = u"\u4eca\u65e5\u306f\u3044\u3044\u5929\u6c17\u3067\u3059\u306d\u3002\u660e\u65e5\u3082\u6674\u308c\u308b\u3002";
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    GlyphSet glyphs = font_->CreateGlyphSet();
    for (const char16_t c : text) {
        glyphs.Insert(20, c);
        font_->AddGlyph(20, c);
    }
    font_->BuildGlyphs(glyphs);
    TextWriter writer(font_);
    layout.RecordText(writer, {0.0f, 0.0f});
    std::vector<CharacterQuad> quads;
    writer.GetCharacterQuads(&quads);
    ASSERT_EQ(quads.size(), text.size());
    float lowest = 0.0f;
    for (const CharacterQuad& quad : quads) {
        ASSERT_NE(quad.character, 0);
        EXPECT_GE(quad.corners[0].x, -1.0f);
        EXPECT_LE(quad.corners[3].x, 101.0f);
        lowest = std::max(lowest, quad.corners[3].y);
    }
    EXPECT_GT(lowest, 40.0f);  // wrapped onto more than two lines
}

}  // namespace
}  // namespace rk::font
