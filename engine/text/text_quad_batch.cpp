#include "engine/text/text_quad_batch.h"

#include <algorithm>
#include <cstring>

#include "engine/text/glyph_atlas.h"

namespace rk::font {

uint32_t ArgbToVertexColor(uint32_t argb) {
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    return a << 24 | b << 16 | g << 8 | r;
}

void PlainTextVertexSink::WriteVertices(const TextVertex* vertices, uint32_t count, uint8_t* destination) {
    std::memcpy(destination, vertices, sizeof(TextVertex) * count);
}

void TextQuadBatch::Reserve(uint32_t vertices) {
    stride_ = sink_ != nullptr ? sink_->GetVertexStride() : static_cast<uint32_t>(sizeof(TextVertex));
    // Whole quads only, and never a stride narrower than the vertices the sink is given.
    capacity_ = vertices - vertices % kVerticesPerQuad;
    stride_ = std::max<uint32_t>(stride_, sizeof(TextVertex));
    buffer_.assign(static_cast<size_t>(capacity_) * stride_, 0);
    pending_ = 0;
}

void TextQuadBatch::Begin(uint64_t target) {
    target_ = target;
    drawCalls_ = 0;
    texture_ = nullptr;
    textureSource_ = nullptr;
    pending_ = 0;
}

void TextQuadBatch::Bind(const void* source, const GlyphTexture* texture) {
    if (source != textureSource_ && pending_ != 0) {
        Flush();
    }
    textureSource_ = source;
    texture_ = texture;
    drawState_ = defaultDrawState_;
}

void TextQuadBatch::SetPageTexture(GlyphTextureRef* page) {
    Bind(page, page != nullptr ? page->GetTexture().get() : nullptr);
}

void TextQuadBatch::SetTexture(const GlyphTexture* texture) { Bind(texture, texture); }

bool TextQuadBatch::EmitQuad() {
    if (capacity_ < kVerticesPerQuad) {
        return false;
    }
    if (pending_ + kVerticesPerQuad > capacity_) {
        Flush();
    }
    std::array<QuadPoint, 4> corners = corners_;
    uint32_t color = 0;
    if (quadSink_ != nullptr) {
        QuadSinkRecord record;
        record.quadIndex = quadsEmitted_;
        record.alpha = static_cast<uint8_t>(color_ >> 24);
        record.SetCorners(corners_);
        quadSink_->OnQuad(&record);
        ++quadsEmitted_;
        corners = record.corners;
        color = ArgbToVertexColor((color_ & 0x00FFFFFFu) | static_cast<uint32_t>(record.alpha) << 24);
    } else {
        color = ArgbToVertexColor(color_);
    }
    AddQuad(corners, color);
    return true;
}

void TextQuadBatch::AddQuad(const std::array<QuadPoint, 4>& c, uint32_t color) {
    const float u[4] = {rect_[0], rect_[2], rect_[0], rect_[2]};
    const float v[4] = {rect_[1], rect_[1], rect_[3], rect_[3]};
    TextVertex vertices[kVerticesPerQuad];
    for (uint32_t i = 0; i < kVerticesPerQuad; ++i) {
        vertices[i] = TextVertex{c[i].x + offset_.x, c[i].y + offset_.y, color, u[i], v[i]};
    }
    uint8_t* at = buffer_.data() + static_cast<size_t>(pending_) * stride_;
    if (sink_ != nullptr) {
        sink_->WriteVertices(vertices, kVerticesPerQuad, at);
    } else {
        std::memcpy(at, vertices, sizeof(vertices));
    }
    pending_ += kVerticesPerQuad;
}

void TextQuadBatch::Flush() {
    if (sink_ != nullptr) {
        const bool scissor = scissorX_ >= 0 && scissorY_ >= 0;
        sink_->Draw(TextVertexSink::DrawCall{drawState_, target_, texture_, buffer_.data(), pending_, stride_, scissor,
                                             scissorX_, scissorY_});
    }
    ++drawCalls_;
    pending_ = 0;
}

void TextQuadBatch::End() {
    if (textureSource_ != nullptr && pending_ != 0) {
        Flush();
    }
    target_ = 0;
}

}  // namespace rk::font
