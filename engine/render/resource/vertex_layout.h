#pragma once
#include <cstdint>

#include "engine/render/resource/record_view.h"

namespace rk::vadrel {

// Vertex element semantics of a layout.
enum VertexSemantic : uint8_t {
    kVertexPosition = 0,
    kVertexBlendWeight = 1,
    kVertexBlendIndices = 2,
    kVertexNormal = 3,
    kVertexTangent = 4,
    kVertexBinormal = 5,
    kVertexColor = 6,
    kVertexTexcoord = 7,
    kVertexNoSemantic = 8,
};

// One native element of a layout.
struct VertexElementRecord {
    uint16_t offset;
    uint8_t semantic;
    uint8_t semanticIndex;
    uint8_t format;  // the engine's element format code
    uint8_t stream;
    uint8_t reserved[2];
};
static_assert(sizeof(VertexElementRecord) == 8);

// Rewrites one element of one vertex from the file's big-endian form into native form;
// blend indices pass through the palette when one is given (an index past it becomes 0).
using VertexElementConverter = void (*)(uint8_t* destination, const uint8_t* source, const uint16_t* palette,
                                        uint32_t paletteCount);

// The native layout of one mesh's vertices: the declared elements with their converters,
// then default elements for the shader inputs the mesh does not provide (no converter).
struct VertexLayout {
    static constexpr uint32_t kMaxElements = 32;

    VertexElementRecord elements[kMaxElements];
    VertexElementConverter converters[kMaxElements];
    uint32_t blendIndexMask;  // bit j for each declared blend-indices element j
    uint32_t elementCount;
    uint32_t declaredCount;
    uint32_t defaultCount;
    const uint8_t* vertexData;
    uint64_t stride;
    uint64_t vertexCount;
    const uint16_t* palette;
    uint32_t paletteCount;
};

// Builds the layout of the mesh record at `mesh` (vertex count at 12, stride at 16, vertex
// data and declaration through the offset fields at 20 and 24). False, with the view's
// reason, when the declaration or the vertices reach outside the data, an element does not
// fit its vertex, or the layout would need more than 32 elements. A type missing from the
// element table leaves a layout of default elements only.
[[nodiscard]] bool ParseVertexDeclaration(VertexLayout* out, const RecordView& view, uint64_t mesh,
                                          const uint16_t* palette, uint32_t paletteCount);

// Converts every declared element of every vertex into `destination` (vertexCount × stride
// bytes, the file's offsets and stride kept).
void ConvertVertices(const VertexLayout& layout, uint8_t* destination);

// The element converters.
void Swap32x1(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Swap32x2(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Swap32x3(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Swap32x4(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Swap16x2(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Swap16x4(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void ReverseIndices16(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void ReverseIndices8(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Packed10_10_10_2To8(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);
void Packed11_11_10To8(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount);

}  // namespace rk::vadrel
