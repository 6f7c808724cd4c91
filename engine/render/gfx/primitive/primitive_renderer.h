#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace rk::vadrel {

// A vertex of the plain primitive program: position and a colour of four normalised bytes.
struct PrimitiveVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
};
static_assert(sizeof(PrimitiveVertex) == 16);
static_assert(offsetof(PrimitiveVertex, colour) == 12);

// A vertex of the textured primitive program.
struct PrimitiveTexturedVertex {
    PrimitiveVertex vertex;
    float u;
    float v;
};
static_assert(sizeof(PrimitiveTexturedVertex) == 24);
static_assert(offsetof(PrimitiveTexturedVertex, u) == 16);

// The built-in shapes of the primitive renderers: one vertex and one index array holding
// eight wire and solid shapes, white, drawn by kind with each kind's topology.
class PrimitiveRenderer {
public:
    enum ShapeKind : uint32_t {
        kParallelLines,
        kHalfCircle,
        kDoubleCone,
        kCircle,
        kSquare,
        kBoxEdges,
        kPyramid,
        kSolidBox,
        kShapeKindCount,
    };
    // Topology codes of the rendering context.
    static constexpr uint32_t kLineList = 1;
    static constexpr uint32_t kLineStrip = 2;
    static constexpr uint32_t kTriangleList = 3;

    static constexpr uint32_t kVertexCount = 77;
    static constexpr uint32_t kIndexCount = 126;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    struct ShapeTable {
        std::array<PrimitiveVertex, kVertexCount> vertices;
        std::array<uint16_t, kIndexCount> indices;
        std::array<uint32_t, kShapeKindCount> firstVertex;
        std::array<uint32_t, kShapeKindCount> firstIndex;
        std::array<uint32_t, kShapeKindCount> indexCount;
    };

    // Builders write into `out` when it is not null and return how many entries they
    // write (or would write).
    static uint32_t BuildHalfCircle(PrimitiveVertex* out, uint32_t pointCount);
    static uint32_t BuildBoxCorners(PrimitiveVertex* out);
    static uint32_t BuildCircle(PrimitiveVertex* out, uint32_t pointCount);
    static uint32_t BuildDoubleConeLines(PrimitiveVertex* out, uint32_t lineCount);
    static uint32_t BuildBoxTriangles(uint16_t* out);

    // Fills the vertex and index arrays of all eight kinds, in kind order.
    static void BuildShapeTable(ShapeTable* table);
    [[nodiscard]] static uint32_t ShapeTopology(ShapeKind kind);
};

}  // namespace rk::vadrel
