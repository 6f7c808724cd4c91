#include "engine/ui/render/text_glyph_snapshot.h"

#include <cstring>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace rk::ui {

void TextGlyphSnapshot::BeginRecording() {
    recording_.vertices.clear();
    recording_.runs.clear();
    recording_.boxes.clear();
}

void TextGlyphSnapshot::RecordBoxes(const std::vector<font::TextRect>& boxes) {
    recording_.boxes.assign(boxes.begin(), boxes.end());
}

void TextGlyphSnapshot::Draw(const DrawCall& call) {
    if (call.texture == nullptr || call.texture->view == nullptr || call.stride != sizeof(font::TextVertex)) {
        return;
    }
    const auto first = static_cast<uint32_t>(recording_.vertices.size());
    const auto* vertices = reinterpret_cast<const font::TextVertex*>(call.vertices);
    recording_.vertices.insert(recording_.vertices.end(), vertices, vertices + call.vertexCount);
    recording_.runs.push_back({call.texture->weak_from_this().lock(), call.texture->view, first, call.vertexCount});
}

void TextGlyphSnapshot::Publish(float pixelsPerUnit) {
    recording_.unitsPerPixel = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
    std::lock_guard guard(lock_);
    std::swap(recording_, published_);
    ++publishes_;
}

uint32_t TextGlyphSnapshot::DrawPublished(OrvaniteRenderer& renderer, float x, float y, uint8_t alpha) const {
    std::lock_guard guard(lock_);
    uint32_t quads = 0;
    for (const Run& run : published_.runs) {
        renderer.DrawTextQuads(&published_.vertices[run.first], run.count, run.page, x, y, alpha,
                               published_.unitsPerPixel);
        quads += run.count / 4;
    }
    return quads;
}

void TextGlyphSnapshot::CopyPublishedBoxes(float x, float y, std::vector<font::TextRect>* out) const {
    std::lock_guard guard(lock_);
    const float scale = published_.unitsPerPixel;
    out->clear();
    for (const font::TextRect& box : published_.boxes) {
        out->push_back({box.x * scale + x, box.y * scale + y, box.width * scale, box.height * scale});
    }
}

}  // namespace rk::ui
