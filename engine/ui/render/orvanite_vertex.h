#pragma once
#include <cstddef>
#include <cstdint>

namespace rk::ui {

// One corner of a layout quad as the 2D programs read it. Colours are R, G, B, A bytes in
// memory (the layout runtime's colour words as they stand); the second colour is added to
// the first, premultiplied by its own alpha.
struct OrvaniteVertex {
    float x;
    float y;
    float z;
    uint32_t color;
    uint32_t color2;
    float u0;
    float v0;
    float u1;
    float v1;
};
static_assert(sizeof(OrvaniteVertex) == 36);
static_assert(offsetof(OrvaniteVertex, color) == 12 && offsetof(OrvaniteVertex, color2) == 16 &&
              offsetof(OrvaniteVertex, u0) == 20 && offsetof(OrvaniteVertex, u1) == 28);

// Quads a renderer gathers in storage of its own, and the vertices they take.
inline constexpr uint32_t kOrvaniteQuadsPerDraw = 128;
inline constexpr uint32_t kOrvaniteVerticesPerDraw = kOrvaniteQuadsPerDraw * 4;
// The most quads one draw takes when the renderer has larger storage lent to it: a run of
// one state up to this many quads is one draw. Its vertices stay within 16-bit indices.
inline constexpr uint32_t kOrvaniteQuadsPerBatch = 4096;
inline constexpr uint32_t kOrvaniteVerticesPerBatch = kOrvaniteQuadsPerBatch * 4;
inline constexpr uint32_t kOrvaniteIndicesPerBatch = kOrvaniteQuadsPerBatch * 6;
static_assert(kOrvaniteVerticesPerBatch <= 65536);

}  // namespace rk::ui
