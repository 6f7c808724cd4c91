#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/text/glyph_texture_device.h"
#include "engine/text/text_block_layout.h"
#include "engine/text/text_quad_batch.h"

namespace platform::gpu {
class ShaderResourceView;
}

namespace rk::ui {

class OrvaniteRenderer;

// The glyph quads of a text as the render pass draws them. The main thread records a new
// text's quads (the layout's draw goes to this sink) and publishes them; the render pass
// draws only what was published last, under the lock, so a text set while a frame is being
// drawn never changes the quads that frame reads. Recording reuses its buffers: a text of
// the same size or shorter allocates nothing.
class TextGlyphSnapshot final : public font::PlainTextVertexSink {
public:
    // Starts a recording (the published quads stay drawable meanwhile).
    void BeginRecording();
    // Makes the recording the quads the render pass draws. `pixelsPerUnit` is the size the
    // glyphs were rasterised for: quads in those pixels are drawn back at the scene's units.
    void Publish(float pixelsPerUnit = 1.0f);

    void Draw(const DrawCall& call) override;
    // The rectangles a line-by-line decoration covers, in the recording's pixels; they are
    // published with the quads.
    void RecordBoxes(const std::vector<font::TextRect>& boxes);

    // Draws the published quads moved by (x, y), their alpha scaled by `alpha`; returns how
    // many quads were drawn.
    uint32_t DrawPublished(OrvaniteRenderer& renderer, float x, float y, uint8_t alpha = 255) const;
    // How many times quads were published: a text's quads are rebuilt only when it changes.
    [[nodiscard]] uint32_t GetPublishCount() const { return publishes_; }
    // The published rectangles in the scene's units, moved by (x, y).
    void CopyPublishedBoxes(float x, float y, std::vector<font::TextRect>* out) const;

private:
    struct Run {
        // The page's texture as the quads were recorded: the page may swap in a new upload
        // while these quads are still published.
        std::shared_ptr<const font::GlyphTexture> held;
        platform::gpu::ShaderResourceView* page = nullptr;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    struct Quads {
        std::vector<font::TextVertex> vertices;
        std::vector<Run> runs;
        std::vector<font::TextRect> boxes;
        float unitsPerPixel = 1.0f;
    };

    Quads recording_;
    Quads published_;
    mutable std::mutex lock_;
    uint32_t publishes_ = 0;
};

}  // namespace rk::ui
