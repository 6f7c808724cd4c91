#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/text/glyph_texture_device.h"

namespace rk::font {

class GlyphTextureRef;

struct QuadPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The vertex the batch hands to the vertex sink; colour bytes are R, G, B, A in memory.
struct TextVertex {
    float x;
    float y;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(TextVertex) == 20);

// What the letter feed may change before a quad is written.
struct QuadSinkRecord {
    uint32_t quadIndex = 0;
    uint8_t alpha = 0;
    std::array<QuadPoint, 4> corners{};
    void SetCorners(const std::array<QuadPoint, 4>& points) { corners = points; }
};

class TextQuadSink {
public:
    virtual ~TextQuadSink() = default;
    virtual void OnQuad(QuadSinkRecord* record) = 0;
};

// Receives the batch's draw calls.
class TextVertexSink {
public:
    struct DrawCall {
        uint32_t drawState;
        uint64_t target;
        const GlyphTexture* texture;
        const uint8_t* vertices;
        uint32_t vertexCount;
        uint32_t stride;
        bool hasScissor;
        int32_t scissorX;
        int32_t scissorY;
    };
    virtual ~TextVertexSink() = default;
    virtual void Draw(const DrawCall& call) = 0;
    virtual void WriteVertices(const TextVertex* vertices, uint32_t count, uint8_t* destination) = 0;
    [[nodiscard]] virtual uint32_t GetVertexStride() const = 0;
};

// The writer's default sink: generic vertices copied as they are.
class PlainTextVertexSink : public TextVertexSink {
public:
    void WriteVertices(const TextVertex* vertices, uint32_t count, uint8_t* destination) override;
    [[nodiscard]] uint32_t GetVertexStride() const override { return sizeof(TextVertex); }
};

// Collects the quads of consecutive glyphs that share a page texture and hands each run to
// the vertex sink as one draw call. A batch that fills up flushes before the next quad.
class TextQuadBatch {
public:
    explicit TextQuadBatch(TextVertexSink* sink) : sink_(sink) {}

    void Reserve(uint32_t vertices);
    void Begin(uint64_t target);
    void SetPageTexture(GlyphTextureRef* page);
    void SetTexture(const GlyphTexture* texture);
    void SetQuadSink(TextQuadSink* quadSink) { quadSink_ = quadSink; }
    void SetCorner(int32_t index, QuadPoint point) { corners_[static_cast<size_t>(index & 3)] = point; }
    void SetTextureRect(float uMin, float vMin, float uMax, float vMax) { rect_ = {uMin, vMin, uMax, vMax}; }
    void SetColor(uint32_t argb) { color_ = argb; }
    void SetOffset(QuadPoint offset) { offset_ = offset; }
    void SetScissor(int32_t x, int32_t y) {
        scissorX_ = x;
        scissorY_ = y;
    }
    void SetDefaultDrawState(uint32_t state) { defaultDrawState_ = state; }
    // False (nothing written) when the batch has no room at all.
    bool EmitQuad();
    void Flush();
    void End();

    [[nodiscard]] uint32_t GetDrawCallCount() const { return drawCalls_; }
    [[nodiscard]] uint32_t GetQuadsEmitted() const { return quadsEmitted_; }
    // A character recorded without a quad (a space, a glyph the font lacks) still takes its
    // index, so that the quad sink's indices stay those of the text's characters.
    void SkipQuad() {
        if (quadSink_ != nullptr) ++quadsEmitted_;
    }
    [[nodiscard]] uint32_t GetPendingVertices() const { return pending_; }

private:
    static constexpr uint32_t kVerticesPerQuad = 4;
    void AddQuad(const std::array<QuadPoint, 4>& corners, uint32_t color);
    void Bind(const void* source, const GlyphTexture* texture);

    TextVertexSink* sink_;
    TextQuadSink* quadSink_ = nullptr;
    const GlyphTexture* texture_ = nullptr;
    const void* textureSource_ = nullptr;
    std::vector<uint8_t> buffer_;
    uint32_t pending_ = 0;
    uint32_t capacity_ = 0;
    uint32_t stride_ = 0;
    uint32_t drawCalls_ = 0;
    uint32_t quadsEmitted_ = 0;
    uint32_t defaultDrawState_ = 0;
    uint32_t drawState_ = 0;
    uint32_t color_ = 0xFFFFFFFFu;
    std::array<QuadPoint, 4> corners_{};
    std::array<float, 4> rect_{};
    QuadPoint offset_{};
    uint64_t target_ = 0;
    int32_t scissorX_ = -1;
    int32_t scissorY_ = -1;
};

// ARGB to the vertex byte order R, G, B, A.
[[nodiscard]] uint32_t ArgbToVertexColor(uint32_t argb);

}  // namespace rk::font
