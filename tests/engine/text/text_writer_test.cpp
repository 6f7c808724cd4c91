#include "engine/text/text_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/text_layout_object.h"
#include "tests/engine/text/text_test_support.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"
#include "tests/engine/text/memory_glyph_texture_device.h"

namespace rk::font {
namespace {

class Counter final : public PlainTextVertexSink {
public:
    void Draw(const DrawCall& call) override {
        ++draws;
        vertices += call.vertexCount;
        last = call;
    }
    int draws = 0;
    uint32_t vertices = 0;
    DrawCall last{};
};

class TextWriterTest : public testing::Test {
protected:
    TextWriterTest() {
        ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 1;
        engine_ = std::make_unique<ScalableFontEngine>(setup, &device_);
        engine_->Initialize();
        const auto bytes = text_pack_writer::WriteFontSet({"latin", test::ReadFile(test::kLatinFontPath), {}});
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), "latin", &files_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
        font_ = new (&heap_) ScalableFont(&heap_, *engine_);
        font_->AddRef();
        font_->Setup(ScalableFontSetupInfo{set_, 80});
        GlyphSet glyphs = font_->CreateGlyphSet();
        for (const char16_t c : std::u16string(u"Hi there\u25a0")) {
            glyphs.Insert(16, c);
            font_->AddGlyph(16, c);
        }
        font_->BuildGlyphs(glyphs);
    }
    ~TextWriterTest() override {
        font_->Release();
        set_->Release();
    }

    test::CountingAllocator heap_;
    pactool::HeapAllocator files_;
    MemoryGlyphTextureDevice device_;
    std::unique_ptr<ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
    ScalableFont* font_ = nullptr;
};

TEST_F(TextWriterTest, RecordsOneQuadPerCharacterAndDrawsThemInOneCall) {
    TextWriter writer(font_);
    writer.PrintUtf16(u"Hi there");
    std::vector<CharacterQuad> quads;
    writer.GetCharacterQuads(&quads);
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[0].character, u'H');
    EXPECT_EQ(quads[2].character, 0);  // the space made no quad
    for (size_t i = 1; i < quads.size(); ++i) {
        if (quads[i].character != 0 && quads[i - 1].character != 0) {
            EXPECT_GT(quads[i].corners[0].x, quads[i - 1].corners[0].x) << i;
        }
    }
    EXPECT_EQ(quads[0].corners[0].x, std::floor(quads[0].corners[0].x));  // quads start on whole pixels
    Counter sink;
    TextQuadBatch batch(&sink);
    batch.Reserve(256);
    writer.Draw(batch, 0);
    EXPECT_EQ(sink.draws, 1);
    EXPECT_EQ(sink.vertices, 7u * 4u);
    const float width = writer.MeasureLine(u"Hi there");
    EXPECT_GT(width, quads[7].corners[1].x - 1.0f);
    int32_t index = -1;
    EXPECT_FALSE(writer.FindBreakIndex(u"Hi", 1000.0f, &index));
    ASSERT_TRUE(writer.FindBreakIndex(u"Hi there", width / 2.0f, &index));
    EXPECT_GT(index, 0);
    EXPECT_LT(index, 8);
}

TEST_F(TextWriterTest, ObliqueShearsTheTopCornersToTheRight) {
    TextWriter writer(font_);
    writer.SetOblique(true);
    writer.PrintUtf16(u"H");
    std::vector<CharacterQuad> quads;
    writer.GetCharacterQuads(&quads);
    ASSERT_EQ(quads.size(), 1u);
    const float height = quads[0].corners[2].y - quads[0].corners[0].y;
    EXPECT_NEAR(quads[0].corners[0].x - quads[0].corners[2].x, GetObliqueShear(height), 1e-3f);
    EXPECT_NEAR(GetObliqueShear(20.0f), 3.5265398f, 1e-5f);
}

TEST_F(TextWriterTest, CharactersTheFontLacksDrawItsDefaultGlyph) {
    TextWriter writer(font_);
    writer.PrintUtf16(u"H\u3042H");  // the Latin face has no kana; its default glyph stands in
    std::vector<CharacterQuad> quads;
    writer.GetCharacterQuads(&quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].character, 0x3042);
    EXPECT_GT(quads[1].corners[3].x, quads[1].corners[0].x);  // the black square's quad
}

TEST_F(TextWriterTest, GlyphEntriesDescribeEachRecordedCharacterAndItsOwnSinkDrawsThem) {
    TextWriter writer(font_);
    writer.PrintUtf16(u"Hi there");
    std::vector<CharacterQuad> quads;
    writer.GetCharacterQuads(&quads);
    ASSERT_EQ(writer.GetCharacterCount(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        GlyphDrawEntry entry;
        ASSERT_TRUE(writer.GetGlyphEntry(i, &entry)) << i;
        EXPECT_EQ(entry.character, quads[i].character) << i;
        if (quads[i].character == 0) {
            EXPECT_EQ(entry.page, nullptr);  // the space
            continue;
        }
        EXPECT_NE(entry.page, nullptr) << i;
        EXPECT_EQ(entry.color, 0xFFFFFFFFu);
        EXPECT_LT(entry.textureRect[0], entry.textureRect[2]);
        EXPECT_EQ(entry.corners[3].x, quads[i].corners[3].x);
    }
    GlyphDrawEntry past;
    EXPECT_FALSE(writer.GetGlyphEntry(8, &past));

    EXPECT_FALSE(writer.Draw(0));  // no sink yet
    Counter sink;
    writer.SetVertexSink(&sink);
    const int32_t scissor[2] = {3, 4};
    ASSERT_TRUE(writer.Draw(7, scissor));
    EXPECT_EQ(sink.draws, 1);
    EXPECT_EQ(sink.vertices, 7u * 4u);
    EXPECT_EQ(sink.last.target, 7u);
    EXPECT_TRUE(sink.last.hasScissor);
    EXPECT_EQ(sink.last.scissorY, 4);
    ASSERT_TRUE(writer.Draw(7));
    EXPECT_FALSE(sink.last.hasScissor);
    EXPECT_EQ(sink.vertices, 2u * 7u * 4u);
}

}  // namespace
}  // namespace rk::font

namespace rk::font {
namespace {

TEST_F(TextWriterTest, TheStyleSettersMoveAndStretchWhatIsPrinted) {
    TextWriter plain(font_);
    plain.PrintUtf16(u"ab");
    std::vector<CharacterQuad> base;
    plain.GetCharacterQuads(&base);
    ASSERT_EQ(base.size(), 2u);

    TextWriter moved(font_);
    moved.SetOrigin(10.0f, 20.0f);
    moved.SetWidthScale(2.0f);
    moved.SetLineSpacing(5.0f);
    moved.PrintUtf16(u"ab");
    std::vector<CharacterQuad> quads;
    moved.GetCharacterQuads(&quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].corners[0].y, base[0].corners[0].y + 20.0f);
    EXPECT_GT(quads[1].corners[0].x - quads[0].corners[0].x, base[1].corners[0].x - base[0].corners[0].x);
    EXPECT_EQ(moved.GetStyle().lineSpacing, 5.0f);
    EXPECT_EQ(moved.GetCommandList().GetCharacterCommandCount(), 2u);

    moved.SetFontIndex(-1);
    EXPECT_EQ(moved.GetStyle().font, nullptr);
    moved.SetFontIndex(3);  // past the list: nothing changes
    EXPECT_EQ(moved.GetStyle().font, nullptr);
    moved.SetFontIndex(0);
    EXPECT_EQ(moved.GetStyle().font, font_);
    moved.Clear();
    EXPECT_EQ(moved.GetCommandList().GetCharacterCommandCount(), 0u);
}

// The vertex alphas of each drawn quad, in drawing order.
class AlphaSink final : public PlainTextVertexSink {
public:
    void Draw(const DrawCall& call) override {
        constexpr uint32_t kVerticesPerQuad = 4;
        for (uint32_t v = 0; v < call.vertexCount; v += kVerticesPerQuad) {
            TextVertex vertex{};
            std::memcpy(&vertex, call.vertices + size_t{v} * call.stride, sizeof(vertex));
            alphas.push_back(static_cast<uint8_t>(vertex.color >> 24));
        }
    }
    std::vector<uint8_t> alphas;
};

// The letter feed shows every letter of a text in order, one a feed step, the letters after a
// space included: the drawn quads and the feed's characters keep in step across the spaces,
// which draw nothing.
TEST_F(TextWriterTest, TheLetterFeedShowsEveryLetterInOrderAtItsPace) {
    constexpr uint32_t kLetterFeed = 2;
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr float kPerCharacter = 2.0f * kFrame;
    constexpr float kFeedStart = 0.25f;
    constexpr uint32_t kFrameLimit = 200;
    const std::u16string text = u"Hi there Hi";
    const TextRect rect{0.0f, 0.0f, 400.0f, 60.0f};
    TextLayoutObject layout(font_);
    layout.SetBaseFontSize(16.0f);
    layout.SetColor(0xFFFFFFFFu);
    layout.SetLayoutRect(&rect);
    layout.SetFeed(kLetterFeed, 1, kPerCharacter);
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
    layout.StartFeed(kFeedStart);
    // The text position of each drawn letter.
    std::vector<size_t> letters;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u' ') letters.push_back(i);
    }
    std::vector<int32_t> firstShown(letters.size(), -1);
    AlphaSink sink;
    layout.SetVertexSink(&sink);
    for (uint32_t frame = 0; frame < kFrameLimit && layout.GetCharacterList().IsFeeding(); ++frame) {
        layout.UpdateFeed(kFrame);
        layout.RecordText();
        sink.alphas.clear();
        ASSERT_TRUE(layout.Draw(0));
        ASSERT_EQ(sink.alphas.size(), letters.size()) << "one quad a letter";
        for (size_t q = 0; q < letters.size(); ++q) {
            if (sink.alphas[q] != 0 && firstShown[q] < 0) firstShown[q] = static_cast<int32_t>(frame);
            if (q > 0 && sink.alphas[q] != 0) {
                EXPECT_NE(sink.alphas[q - 1], 0) << "letter " << q << " shown before the one ahead of it, frame " << frame;
            }
        }
    }
    layout.SetVertexSink(nullptr);
    EXPECT_FALSE(layout.GetCharacterList().IsFeeding()) << "the feed ends";
    constexpr int32_t kFramesPerCharacter = 2;
    constexpr int32_t kFirstLetterLatest = 4;
    ASSERT_GE(firstShown[0], 0);
    EXPECT_LE(firstShown[0], kFirstLetterLatest);
    for (size_t q = 0; q < letters.size(); ++q) {
        ASSERT_GE(firstShown[q], 0) << "letter " << q << " never shown";
        // A character is released every second frame of the feed, spaces taking their turn.
        EXPECT_EQ(firstShown[q] - firstShown[0], kFramesPerCharacter * static_cast<int32_t>(letters[q] - letters[0]))
            << "letter " << q;
    }
}

TEST(TextCommandList, ANegativeHintReservesItsMagnitude) {
    TextCommandList list(-40);
    EXPECT_GE(list.GetCapacity(), 40u);
    TextCommand character;
    character.code = TextCommand::kCharacter;
    list.Append(character);
    list.Append(TextCommand{});
    EXPECT_EQ(list.GetCharacterCommandCount(), 1u);
    EXPECT_EQ(list.GetCommands().size(), 2u);
}

}  // namespace
}  // namespace rk::font
