#include "engine/ui/render/text_glyph_snapshot.h"

#include <cstring>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace rk::ui {

void TextGlyphSnapshot::BeginRecording() {
    recording_.vertices.clear();
    recording_.runs.clear();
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

}  // namespace rk::ui
