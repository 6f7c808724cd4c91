#include "engine/ui/text/text_quad_drawing.h"

#include <algorithm>
#include <utility>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_shader_set.h"

namespace rk::ui {
namespace {

constexpr uint32_t kVertexProgram2D = 0;
constexpr uint32_t kVertexProgram3D = 1;
constexpr uint32_t kPixelProgramPlain = 0;
constexpr uint32_t kSimpleGlyphBlend = 4;
constexpr uint32_t kSimpleColorBlend = 0;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueBlack = 0x000000FFu;
constexpr uint32_t kVerticesPerQuad = 4;

// 0xRRGGBBAA into the layout's R, G, B, A bytes in memory.
uint32_t ToVertexColor(uint32_t rgba) {
    return (rgba >> 24) | ((rgba >> 8) & 0xFF00u) | ((rgba << 8) & 0xFF0000u) | (rgba << 24);
}

bool Is3D(TextQuadMode mode) { return mode != TextQuadMode::kGlyphs2D && mode != TextQuadMode::kColored2D; }

bool UsesOwnColors(TextQuadMode mode) {
    return mode == TextQuadMode::kGlyphs2D || mode == TextQuadMode::kTexture3D || mode == TextQuadMode::kKeepPrograms;
}

std::pair<uint32_t, uint32_t> ProgramsOf(TextQuadMode mode) {
    switch (mode) {
        case TextQuadMode::kGlyphs2D: return {kVertexProgram2D, OrvaniteShaderSet::kProgramText};
        case TextQuadMode::kColored2D: return {kVertexProgram2D, kPixelProgramPlain};
        case TextQuadMode::kColored3D: return {kVertexProgram3D, kPixelProgramPlain};
        case TextQuadMode::kTexture3D: return {kVertexProgram3D, OrvaniteShaderSet::kProgramTextDeco};
        case TextQuadMode::kKeepPrograms: break;
    }
    return {kKeepVertexProgram, kKeepPixelProgram};
}

// Quad by quad, so that no storage beyond one quad is needed.
void EmitInto(OrvaniteRenderer& batch, TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
              const std::array<float, 3>& origin, uint32_t colorA, uint32_t colorB) {
    OrvaniteVertex quad[kVerticesPerQuad];
    for (uint32_t first = 0; first + kVerticesPerQuad <= count; first += kVerticesPerQuad) {
        EmitTextQuads(mode, kVerticesPerQuad, vertices + first, origin, colorA, colorB, quad);
        batch.EmitQuad(quad);
    }
}

}  // namespace

void SetBatchMode(OrvaniteRenderer& batch, uint32_t vertexProgram, uint32_t pixelProgram, uint32_t blendMode) {
    batch.SetBlendMode(blendMode);
    batch.SetFilter(true);
    batch.SetSamplerAddress(0, 0);
    if (vertexProgram != kKeepVertexProgram && pixelProgram != kKeepPixelProgram) {
        batch.SetProgram(vertexProgram, pixelProgram);
    }
}

void EmitTextQuads(TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
                   const std::array<float, 3>& origin, uint32_t colorA, uint32_t colorB, OrvaniteVertex* out) {
    const bool is3D = Is3D(mode);
    const bool ownColors = UsesOwnColors(mode);
    // The 3D y flip reverses the winding of the textured modes' quads.
    const bool swapMiddle = mode == TextQuadMode::kTexture3D || mode == TextQuadMode::kKeepPrograms;
    for (uint32_t first = 0; first + kVerticesPerQuad <= count; first += kVerticesPerQuad) {
        OrvaniteVertex* quad = out + first;
        for (uint32_t n = 0; n < kVerticesPerQuad; ++n) {
            const font::TextVertex& from = vertices[first + n];
            quad[n] = {origin[0] + from.x, is3D ? origin[1] - from.y : origin[1] + from.y, is3D ? origin[2] : 0.0f,
                       ownColors ? from.color : ToVertexColor(colorA), ToVertexColor(colorB), from.u, from.v, 0.0f, 0.0f};
        }
        if (swapMiddle) std::swap(quad[1], quad[2]);
    }
}

void DrawTextQuads(OrvaniteRenderer& batch, TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
                   platform::gpu::ShaderResourceView* texture, const std::array<float, 3>& origin, uint32_t colorA,
                   uint32_t colorB, uint32_t blendMode) {
    if (vertices == nullptr || texture == nullptr) return;
    const auto [vertexProgram, pixelProgram] = ProgramsOf(mode);
    SetBatchMode(batch, vertexProgram, pixelProgram, blendMode);
    batch.SetTexture(0, texture);
    EmitInto(batch, mode, count, vertices, origin, colorA, colorB);
}

void DrawTextQuadsSimple(OrvaniteRenderer& batch, TextQuadMode mode, uint32_t count, const font::TextVertex* vertices,
                         platform::gpu::ShaderResourceView* texture, const std::array<float, 3>& origin,
                         uint32_t colorB) {
    const bool glyphs = mode == TextQuadMode::kGlyphs2D;
    DrawTextQuads(batch, mode, count, vertices, texture, origin, glyphs ? kWhite : kOpaqueBlack, colorB,
                  glyphs ? kSimpleGlyphBlend : kSimpleColorBlend);
}

void TextDrawListener::Draw(const DrawCall& call) {
    if (call.texture == nullptr || call.stride != sizeof(font::TextVertex)) return;
    const auto* vertices = reinterpret_cast<const font::TextVertex*>(call.vertices);
    if (call.drawState == kGlyphDraw) {
        DrawTextQuadsSimple(batch_, TextQuadMode::kGlyphs2D, call.vertexCount, vertices, call.texture->view, origin_,
                            kWhite);
        return;
    }
    // Other draws keep their own colours, drawn by the plain program in 2D.
    SetBatchMode(batch_, kVertexProgram2D, kPixelProgramPlain, kSimpleColorBlend);
    batch_.SetTexture(0, call.texture->view);
    EmitInto(batch_, TextQuadMode::kGlyphs2D, call.vertexCount, vertices, origin_, kWhite, kWhite);
}

}  // namespace rk::ui
