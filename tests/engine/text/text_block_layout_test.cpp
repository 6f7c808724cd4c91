#include "engine/text/text_block_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
        for (const TaggedElement& element : layout.GetElements()) {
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

namespace rk::font {
namespace {

// Keeps every vertex the batch writes.
class VertexRecorder final : public PlainTextVertexSink {
public:
    void Draw(const DrawCall&) override {}
    void WriteVertices(const TextVertex* source, uint32_t count, uint8_t* destination) override {
        PlainTextVertexSink::WriteVertices(source, count, destination);
        vertices.insert(vertices.end(), source, source + count);
    }
    std::vector<TextVertex> vertices;
};

constexpr uint32_t kVerticesPerQuad = 4;

// "漢字" with the ruby "かんじ" over it.
std::u16string RubyText() {
    std::u16string text(1, MakeTag(TagType::kRuby, false));
    text += u"\u304b\u3093\u3058";
    text += u'\0';
    text += u"\u6f22\u5b57";
    text += MakeTag(TagType::kRuby, true);
    return text;
}

TEST_F(TextLayoutObjectTest, SettersReachBothWritersWithTheRubyRatio) {
    TextLayoutObject layout(font_);
    layout.SetColor(0x10, 0x20, 0x30, 0x40);
    EXPECT_EQ(layout.GetMainWriter().GetStyle().color, 0x40102030u);
    EXPECT_EQ(layout.GetRubyWriter().GetStyle().color, 0x40102030u);
    layout.SetRubyRatio(0.5f);
    layout.SetBaseFontSize(30.0f);
    layout.SetCharacterSpacing(4.0f);
    layout.SetLineSpacing(3.0f);
    layout.SetOblique(1);
    layout.SetKerningMode(2);
    layout.SetKerningEnabled(1);
    for (TextWriter* writer : {&layout.GetMainWriter(), &layout.GetRubyWriter()}) {
        EXPECT_TRUE(writer->GetStyle().oblique);
        EXPECT_TRUE(writer->GetStyle().kerning);
        EXPECT_EQ(writer->GetStyle().kerningMode, 2);
        EXPECT_EQ(writer->GetStyle().lineSpacing, 3.0f);
    }
    EXPECT_EQ(layout.GetMainWriter().GetStyle().characterSize, 30.0f);
    EXPECT_EQ(layout.GetRubyWriter().GetStyle().characterSize, 15.0f);
    EXPECT_EQ(layout.GetMainWriter().GetStyle().letterSpacing, 4.0f);
    EXPECT_EQ(layout.GetRubyWriter().GetStyle().letterSpacing, 2.0f);
    layout.SetBaseFontSize(23.9f);
    EXPECT_EQ(layout.GetCharacterSize(), 23);
}

TEST_F(TextLayoutObjectTest, RubyTextsAreRecordedAboveTheirBaseOnlyWhenShown) {
    const std::u16string text = RubyText();
    GlyphSet glyphs = font_->CreateGlyphSet();
    for (const char16_t c : std::u16string(u"\u6f22\u5b57\u304b\u3093\u3058")) {
        for (const uint16_t size : {20, 8}) {
            glyphs.Insert(size, c);
            font_->AddGlyph(size, c);
        }
    }
    font_->BuildGlyphs(glyphs);
    for (const bool shown : {false, true}) {
        TextLayoutObject layout(font_);
        layout.RecordText();  // no text yet: nothing recorded
        std::vector<CharacterQuad> none;
        layout.GetMainWriter().GetCharacterQuads(&none);
        EXPECT_TRUE(none.empty());
        layout.SetRubyEnabled(shown);
        layout.SetBaseFontSize(20.0f);
        const TextRect rect{10.0f, 30.0f, 200.0f, 100.0f};
        layout.SetLayoutRect(&rect);
        layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
        layout.RecordText();
        std::vector<CharacterQuad> base;
        std::vector<CharacterQuad> ruby;
        layout.GetMainWriter().GetCharacterQuads(&base);
        layout.GetRubyWriter().GetCharacterQuads(&ruby);
        ASSERT_EQ(base.size(), 2u) << shown;
        EXPECT_EQ(base[0].character, u'\u6f22');
        EXPECT_GE(base[0].corners[0].x, rect.x - 1.0f);
        EXPECT_GE(base[0].corners[0].y, rect.y - 1.0f);
        if (!shown) {
            EXPECT_TRUE(ruby.empty());
            continue;
        }
        ASSERT_EQ(ruby.size(), 3u);
        EXPECT_EQ(ruby[2].character, u'\u3058');
        const float baseTop = std::min(base[0].corners[0].y, base[1].corners[0].y);
        for (const CharacterQuad& quad : ruby) {
            EXPECT_LE(quad.corners[3].y, baseTop + 1.0f);  // above the base text
            EXPECT_GE(quad.corners[0].x, base[0].corners[0].x - 8.0f);
            EXPECT_LE(quad.corners[3].x, base[1].corners[3].x + 8.0f);
        }
    }
}

TEST_F(TextLayoutObjectTest, ItsVertexSinkReceivesBothTextsAndItsGlyphEntriesAreTheMainTexts) {
    const std::u16string text = RubyText();
    GlyphSet glyphs = font_->CreateGlyphSet();
    for (const char16_t c : std::u16string(u"\u6f22\u5b57\u304b\u3093\u3058")) {
        for (const uint16_t size : {20, 8}) {
            glyphs.Insert(size, c);
            font_->AddGlyph(size, c);
        }
    }
    font_->BuildGlyphs(glyphs);
    TextLayoutObject layout(font_);
    layout.SetRubyEnabled(true);
    layout.SetBaseFontSize(20.0f);
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    layout.RecordText();
    EXPECT_FALSE(layout.Draw(0));
    VertexRecorder recorder;
    layout.SetVertexSink(&recorder);
    EXPECT_EQ(layout.GetMainWriter().GetVertexSink(), &recorder);
    EXPECT_EQ(layout.GetRubyWriter().GetVertexSink(), &recorder);
    ASSERT_TRUE(layout.Draw(0));
    EXPECT_EQ(recorder.vertices.size(), (2u + 3u) * kVerticesPerQuad);
    GlyphDrawEntry entry;
    ASSERT_TRUE(layout.GetGlyphEntry(1, &entry));
    EXPECT_EQ(entry.character, u'\u5b57');
    EXPECT_NE(entry.page, nullptr);
    EXPECT_FALSE(layout.GetGlyphEntry(2, &entry));  // the ruby text is not the main text's
}

TEST_F(TextLayoutObjectTest, TheLetterFeedTakesTheQuadsAndChangesThemAsTheyAreDrawn) {
    const std::u16string text = RubyText() + u"\u3042";
    GlyphSet glyphs = font_->CreateGlyphSet();
    for (const char16_t c : std::u16string(u"\u6f22\u5b57\u304b\u3093\u3058\u3042")) {
        for (const uint16_t size : {20, 8}) {
            glyphs.Insert(size, c);
            font_->AddGlyph(size, c);
        }
    }
    font_->BuildGlyphs(glyphs);
    TextLayoutObject layout(font_);
    layout.SetRubyEnabled(true);
    layout.SetFeed(1, 1, 0.1f);
    layout.SetBaseFontSize(20.0f);
    layout.SetLayoutRect(200.0f, 100.0f);
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    ASSERT_EQ(layout.GetCharacterList().GetCharCount(), 3u);
    layout.RecordText();
    // Recording handed every character its glyph.
    EXPECT_EQ(layout.GetChar(0)->GetCode(), u'\u6f22');
    EXPECT_EQ(layout.GetChar(2)->GetCode(), u'\u3042');
    EXPECT_EQ(layout.GetCharacterList().GetRubyChar(1)->GetCode(), u'\u3093');
    EXPECT_EQ(layout.GetChar(3), nullptr);

    // Move the last base character and the first ruby character through the hook.
    const std::array<QuadPoint, 4> moved{QuadPoint{500, 500}, QuadPoint{510, 500}, QuadPoint{500, 510}, QuadPoint{510, 510}};
    const std::array<QuadPoint, 4> movedRuby{QuadPoint{700, 700}, QuadPoint{705, 700}, QuadPoint{700, 705}, QuadPoint{705, 705}};
    layout.GetChar(2)->AddFlags(LayoutCharacter::kHookCorners);
    layout.GetChar(2)->SetAnimatedCorners(moved);
    LayoutCharacter* firstRuby = layout.GetCharacterList().GetRubyChar(0);
    firstRuby->AddFlags(LayoutCharacter::kHookCorners);
    firstRuby->SetAnimatedCorners(movedRuby);

    VertexRecorder recorder;
    TextQuadBatch batch(&recorder);
    batch.Reserve(256);
    batch.SetQuadSink(nullptr);
    layout.Draw(batch, 0);
    batch.End();
    ASSERT_EQ(recorder.vertices.size(), 6u * kVerticesPerQuad);  // three base quads, then three ruby quads
    const auto quadHas = [&](uint32_t quad, QuadPoint corner) {
        for (uint32_t v = 0; v < kVerticesPerQuad; ++v) {
            const TextVertex& vertex = recorder.vertices[quad * kVerticesPerQuad + v];
            if (vertex.x == corner.x && vertex.y == corner.y) return true;
        }
        return false;
    };
    EXPECT_TRUE(quadHas(2, moved[0]));
    EXPECT_FALSE(quadHas(0, moved[0]));
    EXPECT_TRUE(quadHas(3, movedRuby[0]));  // the ruby writer numbers its quads from 0
    EXPECT_FALSE(quadHas(5, movedRuby[0]));
    // The alpha of every base quad is its character's.
    for (uint32_t quad = 0; quad < 3; ++quad) {
        EXPECT_EQ(recorder.vertices[quad * kVerticesPerQuad].color >> 24, layout.GetChar(quad)->GetCurrentAlpha()) << quad;
    }
}

TEST_F(TextLayoutObjectTest, LineRecordsPlaceRunsAndRubyTextsInTheLayoutRectangle) {
    const std::u16string text = u"\u3042\n" + RubyText();
    float upright = 0.0f;
    for (const bool oblique : {false, true}) {
        TextLayoutObject layout(font_);
        layout.SetRubyEnabled(true);
        layout.SetOblique(oblique ? 1 : 0);
        layout.SetBaseFontSize(20.0f);
        const TextRect rect{10.0f, 30.0f, 200.0f, 100.0f};
        layout.SetLayoutRect(&rect);
        layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
        ASSERT_EQ(layout.GetLineCount(), 2u);
        EXPECT_EQ(layout.GetLine(2), nullptr);
        const CharacterRecord* run = layout.GetLine(0)->GetRecord(0);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->kind, TextElementKind::kTextRun);
        EXPECT_EQ(run->line, 0u);
        EXPECT_GE(run->boxA.x, rect.x);
        EXPECT_GE(run->boxA.y, rect.y);
        EXPECT_GT(run->boxA.width, 0.0f);
        const CharacterRecord* ruby = layout.GetLine(1)->GetRecord(0);
        ASSERT_NE(ruby, nullptr);
        EXPECT_EQ(layout.GetLine(1)->GetRecord(1), nullptr);
        EXPECT_EQ(ruby->kind, TextElementKind::kRuby);
        EXPECT_EQ(ruby->line, 1u);
        EXPECT_GT(ruby->boxA.y, run->boxA.y);  // the second line is lower
        EXPECT_LE(ruby->boxB.y + ruby->boxB.height, ruby->boxA.y + 0.001f);  // the ruby text sits on its base
        EXPECT_NEAR(ruby->boxB.height, 20.0f * TextLayoutObject::kDefaultRubyRatio, 0.001f);
        if (!oblique) {
            upright = ruby->boxB.x;
        } else {
            EXPECT_NEAR(ruby->boxB.x - upright, 20.0f * kItalicSlant, 0.001f);
        }
    }
}

// An element object made from a parsed element, released at the end of the scope.
struct Made {
    Made(qel::fnd::IAllocator* allocator, const TaggedElement& parsed) : element(MakeTextElement(allocator, parsed)) {}
    ~Made() {
        if (element != nullptr) element->Release();
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    TextElement* element;
};

TEST(CharacterRecords, ElementsWithoutABoxOrAnImageEmitNothing) {
    test::CountingAllocator heap;
    TaggedElement parsedImage;
    parsedImage.kind = TextElementKind::kInlineObject;
    TaggedElement parsedColor;
    parsedColor.kind = TextElementKind::kColor;
    Made image(&heap, parsedImage);
    Made run(&heap, TaggedElement{});
    Made color(&heap, parsedColor);
    ASSERT_NE(image.element, nullptr);
    TextCharBox box;
    box.advance = 12.0f;
    box.height = 8.0f;
    box.scaleX = 0.5f;
    CharacterRecord record;
    record.line = 7;
    EXPECT_FALSE(TextElement::Emit(*run.element, &record));  // no box
    image.element->SetBox(&box, 0);
    color.element->SetBox(&box, 0);
    EXPECT_FALSE(TextElement::Emit(*image.element, &record));  // no image
    EXPECT_FALSE(TextElement::Emit(*color.element, &record));  // draws nothing
    EXPECT_EQ(record.line, 7u);                                 // untouched
    auto* picture = static_cast<ImageElement*>(image.element);
    picture->SetImage(2.0f, -1.0f, {12.0f, 8.0f});
    image.element->SetBox(&box, 3);
    ASSERT_TRUE(TextElement::Emit(*image.element, &record));
    EXPECT_EQ(record.line, 3u);
    EXPECT_EQ(record.element, image.element);
    EXPECT_EQ(record.flag, CharacterRecord::kImage);
    EXPECT_EQ(record.boxA.x, 2.0f);  // offsets scale with the box's height scale
    EXPECT_EQ(record.boxA.y, -1.0f);
    EXPECT_EQ(record.boxA.width, 6.0f);
    EXPECT_EQ(record.boxA.height, 8.0f);
    picture->ClearImage();
    EXPECT_FALSE(TextElement::Emit(*image.element, &record));
}

TEST(CharacterRecords, ParsedElementsBecomeTheirClassesWithTextsAlwaysTerminated) {
    test::CountingAllocator heap;
    const std::pair<TextElementKind, TextElementKind> kinds[] = {
        {TextElementKind::kTextRun, TextElementKind::kTextRun},   {TextElementKind::kRuby, TextElementKind::kRuby},
        {TextElementKind::kColor, TextElementKind::kColor},       {TextElementKind::kCharacterSize, TextElementKind::kCharacterSize},
        {TextElementKind::kInlineObject, TextElementKind::kInlineObject}, {TextElementKind::kTextVariable, TextElementKind::kTextVariable},
        {TextElementKind::kLetterSpacing, TextElementKind::kLetterSpacing}, {TextElementKind::kGap, TextElementKind::kGap},
    };
    for (const auto& [parsedKind, madeKind] : kinds) {
        TaggedElement parsed;
        parsed.kind = parsedKind;
        Made made(&heap, parsed);
        ASSERT_NE(made.element, nullptr);
        EXPECT_EQ(made.element->GetKind(), madeKind);
    }
    TextRunElement run(nullptr);
    EXPECT_EQ(std::u16string(run.GetText()), u"");
    run.SetText(u"ab");
    run.SetText(nullptr);
    EXPECT_EQ(run.GetText()[0], u'\0');
    RubyElement ruby(nullptr);
    EXPECT_EQ(ruby.GetBaseText()[0], u'\0');
    EXPECT_EQ(ruby.GetRubyText()[0], u'\0');
    ruby.SetRubyText(u"\u6f22", nullptr);
    EXPECT_EQ(std::u16string(ruby.GetBaseText()), u"\u6f22");
    EXPECT_EQ(ruby.GetRubyText()[0], u'\0');
}

TEST(CharacterRecords, ItalicRubyTextsLeanWithTheirBase) {
    TextCharBox box;
    box.advance = 20.0f;
    box.scaleX = 1.0f;
    box.scaleY = 2.0f;
    box.rubyOffsetX = 3.0f;
    for (const bool italic : {false, true}) {
        RubyElement ruby(nullptr);
        TextStyle style;
        style.oblique = italic ? 1 : 0;
        ruby.SetStyle(style);
        ruby.SetBaseSize(16.0f, 10.0f);
        ruby.SetRubySize(12.0f, 4.0f);
        ruby.SetRubyGap(1.0f);
        ruby.SetBox(&box, 0);
        CharacterRecord record;
        ASSERT_TRUE(TextElement::Emit(ruby, &record));
        EXPECT_EQ(record.style.oblique, style.oblique);
        EXPECT_FLOAT_EQ(record.boxA.x, 2.0f);  // (20 - 16) / 2
        EXPECT_FLOAT_EQ(record.boxA.height, 20.0f);
        const float shift = italic ? 10.0f * 2.0f * kItalicSlant : 0.0f;
        EXPECT_FLOAT_EQ(record.boxB.x, 3.0f + shift);
        EXPECT_FLOAT_EQ(record.boxB.y, -8.0f - 1.0f);
        EXPECT_FLOAT_EQ(record.boxB.width, 12.0f);
    }
}

}  // namespace
}  // namespace rk::font
