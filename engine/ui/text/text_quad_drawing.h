#pragma once
#include <array>
#include <cstdint>

#include "engine/text/text_quad_batch.h"
#include "engine/ui/render/orvanite_vertex.h"

namespace platform::gpu {
class ShaderResourceView;
}

namespace rk::ui {

class OrvaniteRenderer;

// How text quads go into a layout batch: which programs draw them, whether they stand in 2D
// (y down, depth 0) or in a 3D layer's space (y up from the origin, at its depth), and whose
// colour the first vertex colour is.
enum class TextQuadMode : uint32_t {
    kGlyphs2D = 0,      // the glyph program, the vertices' own colours
    kColored2D = 1,     // the plain program, colour A
    kColored3D = 2,     // the same in 3D
    kTexture3D = 3,     // a text's finished image in 3D, the vertices' own colours
    kKeepPrograms = 4,  // as mode 3 with the programs already set
};

// Vertex and pixel programs that tell SetBatchMode to keep the ones set.
inline constexpr uint32_t kKeepVertexProgram = 3;
inline constexpr uint32_t kKeepPixelProgram = 17;

// Sets the blend mode, linear filtering and clamped addressing for texture slot 0 and, unless
// told to keep them, the programs.
void SetBatchMode(OrvaniteRenderer& batch, uint32_t vertexProgram, uint32_t pixelProgram, uint32_t blendMode);

// The layout vertices of the quads of `count` text vertices (four a quad) placed at `origin`;
// colours A and B are 0xRRGGBBAA. Writes count / 4 quads to `out`.
void EmitTextQuads(TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
                   const std::array<float, 3>& origin, uint32_t colorA, uint32_t colorB, OrvaniteVertex* out);

// Sets the batch for the mode (texture in slot 0) and draws the quads.
void DrawTextQuads(OrvaniteRenderer& batch, TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
                   platform::gpu::ShaderResourceView* texture, const std::array<float, 3>& origin, uint32_t colorA,
                   uint32_t colorB, uint32_t blendMode);
// DrawTextQuads with the glyph mode's white and blend mode 4, or the other modes' opaque
// black and blend mode 0.
void DrawTextQuadsSimple(OrvaniteRenderer& batch, TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
                         platform::gpu::ShaderResourceView* texture, const std::array<float, 3>& origin,
                         uint32_t colorB);

// Draws a text layout's quads straight into a layout batch at an origin: glyph draws (kind 1)
// through the simple glyph mode, any other kind with the plain program and the vertices' own
// colours.
class TextDrawListener final : public font::PlainTextVertexSink {
public:
    static constexpr uint32_t kGlyphDraw = 1;

    TextDrawListener(OrvaniteRenderer& batch, const std::array<float, 3>& origin) : batch_(batch), origin_(origin) {}

    void Draw(const DrawCall& call) override;

private:
    OrvaniteRenderer& batch_;
    std::array<float, 3> origin_;
};

}  // namespace rk::ui
