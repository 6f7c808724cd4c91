#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/framework/font/font.h"
#include "engine/text/text_command_list.h"
#include "engine/text/text_quad_batch.h"

namespace rk::font {

class TextListener;

struct CharacterQuad {
    uint16_t character = 0;
    uint8_t alpha = 0;
    std::array<QuadPoint, 4> corners{};  // top-left, top-right, bottom-left, bottom-right
};

// What one recorded character draws: its glyph's atlas page and texture rectangle, its
// colour and its quad. A character without a glyph (a space) has no page.
struct GlyphDrawEntry {
    uint16_t character = 0;
    uint32_t color = 0;
    GlyphTextureRef* page = nullptr;
    std::array<float, 4> textureRect{};  // u and v minimum, u and v maximum
    std::array<QuadPoint, 4> corners{};
};

// The writer's running style.
struct WriterStyle {
    QuadPoint cursor;
    QuadPoint origin;
    QuadPoint penOffset;
    uint32_t color = 0xFFFFFFFFu;
    float widthScale = 1.0f;
    float baseSize = 16.0f;
    float characterSize = 16.0f;
    float lineSpacing = 0.0f;
    float letterSpacing = 0.0f;
    uint16_t sizeIndex = 0xFFFF;
    bool sizeDirty = true;
    bool oblique = false;
    bool kerning = false;
    uint8_t kerningMode = 1;
    Font* font = nullptr;
    Font* defaultFont = nullptr;
};

// Prints text with a list of fonts, recording glyph quads as commands; drawing replays the
// recording into the quad batch, so a text laid out once draws every frame without
// allocating.
class TextWriter {
public:
    enum class Step : uint8_t { kGlyph, kLineBreak, kNoGlyph, kSpace };

    explicit TextWriter(Font* firstFont = nullptr);

    void AddFont(Font* font);
    // Makes the font the writer's only one.
    void SetOnlyFont(Font* font) {
        fonts_.clear();
        style_.font = style_.defaultFont = nullptr;
        AddFont(font);
    }
    void SetFontChooser(TextListener* chooser) { chooser_ = chooser; }
    void Clear();
    void SetColor(uint32_t argb);
    void SetCharacterSize(float size) {
        style_.characterSize = size;
        style_.sizeDirty = true;
    }
    // -1 drops the current font; an index past the list changes nothing.
    void SetFontIndex(int32_t index);
    void SetOrigin(float x, float y) { style_.origin = {x, y}; }
    void SetWidthScale(float scale) { style_.widthScale = scale; }
    void SetLineSpacing(float spacing) { style_.lineSpacing = spacing; }
    void SetPenOffset(QuadPoint offset) { style_.penOffset = offset; }
    void SetLetterSpacing(float spacing) { style_.letterSpacing = spacing; }
    void SetOblique(bool on) { style_.oblique = on; }
    void SetKerning(bool on, uint8_t mode) {
        style_.kerning = on;
        style_.kerningMode = mode;
    }
    void PrintUtf16(std::u16string_view text);
    [[nodiscard]] float MeasureLine(std::u16string_view text);
    // The index of the first character past `maxWidth` on the first line; false when it fits.
    bool FindBreakIndex(std::u16string_view text, float maxWidth, int32_t* index);
    // Replays the recording into the batch (which must have room reserved).
    void Draw(TextQuadBatch& batch, uint64_t target);
    // Replays the recording through the writer's vertex sink, with room for every recorded
    // character; a scissor position (two values, null for none) clips the draw calls. False
    // without a sink.
    bool Draw(uint64_t target, const int32_t* scissor = nullptr);
    // The sink the writer's own batch hands its vertices to (not owned; null for none).
    void SetVertexSink(TextVertexSink* sink);
    [[nodiscard]] TextVertexSink* GetVertexSink() const { return sink_; }
    void GetCharacterQuads(std::vector<CharacterQuad>* out) const;
    // Recorded character `index` (characters without a glyph count too); false past the last.
    bool GetGlyphEntry(uint32_t index, GlyphDrawEntry* out) const;
    [[nodiscard]] uint32_t GetCharacterCount() const;

    [[nodiscard]] const std::vector<TextCommand>& GetCommands() const { return commands_.GetCommands(); }
    [[nodiscard]] const TextCommandList& GetCommandList() const { return commands_; }
    [[nodiscard]] WriterStyle& GetStyle() { return style_; }

private:
    struct Pen {
        float x = 0.0f;
        float right = 0.0f;
        float tallest = 0.0f;
        uint16_t previous = 0;
        float shear = 0.0f;
        float previousShear = 0.0f;
        float correction = 0.0f;
        KerningRecord kerning;
    };

    Step StepPen(Pen& pen, WriterStyle& style, uint16_t c);
    bool SelectFont(WriterStyle& style, uint16_t c);
    [[nodiscard]] float StyleScale(const WriterStyle& style) const;
    [[nodiscard]] float BaselineShift(const WriterStyle& style) const;
    void PlaceGlyph(uint16_t c, const Pen& pen);
    template <class T>
    void Record(uint16_t code, const T& value);
    void RecordPoint(uint16_t code, float x, float y);

    std::vector<Font*> fonts_;
    TextListener* chooser_ = nullptr;
    TextCommandList commands_;
    WriterStyle style_;
    TextVertexSink* sink_ = nullptr;
    std::unique_ptr<TextQuadBatch> batch_;
};

[[nodiscard]] inline float GetObliqueShear(float height) { return height * 0.17632699f; }

}  // namespace rk::font
